// brisavel-server: the online leaderboard (see LeaderboardServer.h for its API, docs/online.md for
// running it). Usage: brisavel-server --program PATH [--port N] [--host ADDRESS] [--data DIR]
//   [--database postgresql://...] [--workers N] [--queue N] [--budget SECONDS]
//   [--address-rate REQUESTS_PER_SECOND]
// The records are in DIR/runs.db unless --database or BRISAVEL_DATABASE names a PostgreSQL database.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "server/LeaderboardServer.h"
#include "server/PostgresDatabase.h"

namespace {

struct Options {
    online::ServerSettings settings;
    std::string program;
    std::string data = "brisavel-server-data";
    std::string database;
    double budget = 20;
};

bool number(const char* text, long low, long high, long* value) {
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && *value >= low && *value <= high;
}

bool parse(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        if (!value) return false;
        if (option == "--port" && number(value, 0, 65535, &n)) {
            options->settings.port = static_cast<int>(n);
        } else if (option == "--workers" && number(value, 1, 256, &n)) {
            options->settings.workers = static_cast<int>(n);
        } else if (option == "--queue" && number(value, 1, 100000, &n)) {
            options->settings.queueBound = static_cast<size_t>(n);
        } else if (option == "--address-rate" && number(value, 1, 100000, &n)) {
            options->settings.addressPerSecond = static_cast<double>(n);
            options->settings.addressBurst = 3.0 * static_cast<double>(n);
        } else if (option == "--budget" && number(value, 1, 3600, &n)) {
            options->budget = static_cast<double>(n);
        } else if (option == "--host") {
            options->settings.host = value;
        } else if (option == "--data") {
            options->data = value;
        } else if (option == "--database") {
            options->database = value;
        } else if (option == "--program") {
            options->program = value;
        } else {
            return false;
        }
        ++i;
    }
    return !options->program.empty();
}

// Where the records are: a PostgreSQL URL from the option or the environment, or else the folder's file.
std::string storeLocation(const Options& options) {
    if (!options.database.empty()) {
        if (online::PostgresDatabase::redacted(options.database) != options.database) {
            std::fprintf(stderr,
                         "server: a password on the command line is visible to every user of this machine;"
                         " give it in BRISAVEL_DATABASE or PGPASSFILE instead\n");
        }
        return options.database;
    }
    const char* fromEnvironment = std::getenv("BRISAVEL_DATABASE");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return options.data + "/runs.db";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, &options)) {
        std::fprintf(
            stderr,
            "usage: brisavel-server --program PATH [--port N (0-65535, default 8470)] [--host ADDRESS]"
            " [--data DIR] [--database postgresql://...] [--workers 1-256] [--queue 1-100000] [--budget "
            "1-3600 s]"
            " [--address-rate 1-100000 requests a second]\n");
        return 2;
    }
    std::error_code error;
    const std::string work = options.data + "/verifying";
    std::filesystem::create_directories(work, error);
    if (error) {
        std::fprintf(stderr, "server: cannot use the folder %s: %s\n", options.data.c_str(),
                     error.message().c_str());
        return 1;
    }
    std::string why;
    const std::string location = storeLocation(options);
    auto store = online::RunStore::open(location, &why);
    if (!store) {
        std::fprintf(stderr, "server: %s\n", why.c_str());
        return 1;
    }
    // SIGINT and SIGTERM end the server from a thread of its own, outside any signal handler.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    auto verifier = std::make_unique<online::ProgramVerifier>(options.program, work, options.budget);
    online::LeaderboardServer server(options.settings, std::move(store), std::move(verifier));
    if (!server.bind()) {
        std::fprintf(stderr, "server: cannot listen on %s port %d\n", options.settings.host.c_str(),
                     options.settings.port);
        return 1;
    }
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&ending, &signal);
        server.stop();
    });
    std::printf("server: listening on http://%s:%d/, records in %s\n", options.settings.host.c_str(),
                server.port(), online::PostgresDatabase::redacted(location).c_str());
    std::fflush(stdout);
    server.serve();
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
