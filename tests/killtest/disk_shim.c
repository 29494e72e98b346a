// A stand-in for the C library's fsync and fdatasync, loaded with LD_PRELOAD into the game:
// - BRISAVEL_SYNC_DELAY_MS=N makes each sync take N ms longer (a slow or busy disk);
// - BRISAVEL_SNAPSHOT_DIR=D and BRISAVEL_SNAPSHOT_LOG=L record power-loss points: after each sync of a
//   file it copies the file as it now stands to D/<n>.<file name> and appends "sync <n> <file name>"
//   to L. A folder rebuilt from the copies up to sync n is what a disk that keeps only synced data
//   would hold after a power loss just after that sync (scripts/kill-test --power-loss).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef int (*SyncFunction)(int);

static pthread_mutex_t s_lock = PTHREAD_MUTEX_INITIALIZER;
static int s_next = 1;

static void delay(void) {
    const char* text = getenv("BRISAVEL_SYNC_DELAY_MS");
    const long ms = text ? strtol(text, NULL, 10) : 0;
    if (ms <= 0) return;
    struct timespec wait = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

static int copyFile(int from, const char* to) {
    const int out = open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0) return -1;
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = pread(from, buffer, sizeof buffer, at);
        if (n < 0) {
            close(out);
            return -1;
        }
        if (n == 0) break;
        if (write(out, buffer, (size_t)n) != n) {
            close(out);
            return -1;
        }
        at += n;
    }
    return close(out);
}

static void snapshot(int fd) {
    const char* folder = getenv("BRISAVEL_SNAPSHOT_DIR");
    const char* logPath = getenv("BRISAVEL_SNAPSHOT_LOG");
    if (!folder || !logPath) return;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0) return;
    path[length] = '\0';
    const char* name = strrchr(path, '/');
    name = name ? name + 1 : path;
    // Only the files of the data folder's store; a sync of the folder itself makes no copy.
    if (strncmp(name, "settings.db", 11) != 0) return;
    const int readable = open(path, O_RDONLY);
    if (readable < 0) return;
    pthread_mutex_lock(&s_lock);
    const int n = s_next++;
    char copy[2 * PATH_MAX];
    snprintf(copy, sizeof copy, "%s/%d.%s", folder, n, name);
    if (copyFile(readable, copy) == 0) {
        const int log = open(logPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            char line[PATH_MAX + 64];
            const int size = snprintf(line, sizeof line, "sync %d %s\n", n, name);
            if (write(log, line, (size_t)size) != size) abort();
            close(log);
        }
    }
    pthread_mutex_unlock(&s_lock);
    close(readable);
}

static int forward(const char* name, int fd) {
    const SyncFunction real = (SyncFunction)dlsym(RTLD_NEXT, name);
    const int rc = real ? real(fd) : 0;
    delay();
    if (rc == 0) snapshot(fd);
    return rc;
}

int fsync(int fd) {
    return forward("fsync", fd);
}

int fdatasync(int fd) {
    return forward("fdatasync", fd);
}
