/*
 * Encodes a replay with ZReplayCodec and puts it on disk by way of a temporary file, so the
 * target's name points to the old bytes or to all the new ones. The order matters: data synced,
 * file closed, renamed, folder synced. Reading checks the size first, then loads and decodes the
 * bytes.
 */
#include "race/ZReplayFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "race/ZReplayCodec.h"

namespace {

bool writeAll(int fd, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A signal may interrupt the call before a byte is written; that is no failure, so the
        // same stretch is tried again. A short write goes on from `written`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// The folder's entry of the renamed file reaches the disk too.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool ZReplayFile::write(const std::string& path, const ZReplay& replay, std::string& error) {
    const std::string bytes = ZReplayCodec::encode(replay);
    const std::filesystem::path target(path);
    // In the target's own folder, because rename cannot cross file systems. mkstemp overwrites the
    // six X's in place, so the string must be writable: "replays/a.replay" starts as
    // "replays/.a.replay.XXXXXX".
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = std::string("cannot make a file beside it: ") + std::strerror(errno);
        return false;
    }
    // Readable as any file the user makes (mkstemp's are the owner's alone).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 the mode becomes 0644.
    const bool whole = ::fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept now because close() may change errno before the message is made.
    const int writeErrno = errno;
    const bool closed = ::close(fd) == 0;
    if (!whole || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::string("cannot write it: ") + std::strerror(whole && closed ? errno : writeErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

std::optional<ZReplay> ZReplayFile::read(const std::string& path, std::string& error) {
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        error = "cannot read it: " + sizeError.message();
        return std::nullopt;
    }
    // Checked before loading, so an oversized file never fills memory; exactly 16 MiB still
    // passes.
    if (size > kMaxFileSize) {
        error = "it is too large to be a replay";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end bit, and is caught
    // here.
    if (!in.good() && !in.eof()) {
        error = "cannot read it";
        return std::nullopt;
    }
    return ZReplayCodec::decode(bytes, error);
}
