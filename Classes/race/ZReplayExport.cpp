/*
 * Gives a replay a file name and delivers it: the web build encodes it and offers the bytes to the
 * page, other builds write it into a folder under the user's data directory. On success the caller
 * gets the name or the path back through the second argument.
 */
#include "race/ZReplayExport.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/FileUtils.h"
#include "race/ZRaceClock.h"
#include "race/ZReplayCodec.h"
#include "race/ZReplayFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page makes a download of the bytes (web/page.js).
EM_JS(void, offerReplayDownload, (const char* name, const char* bytes, int size), {
    if (Module.onReplayExport) Module.onReplayExport(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
#endif

namespace {
constexpr int64_t kMicrosecondsPerHundredth = 10'000;
constexpr uint64_t kStateDigitsShift = 32;  // the name keeps the state hash's first eight hex digits
}  // namespace

std::string ZReplayExport::fileName(const ZReplay& replay) {
    std::string course;
    for (const char c : replay.courseName) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes. Each byte outside the accepted set becomes an underscore,
        // so a path separator in the course name cannot reach the file name.
        const auto byte = static_cast<unsigned char>(c);
        course += std::isalnum(byte) || c == '-' || c == '_' ? c : '_';
    }
    if (course.empty()) course = "course";
    // With steps of 40,000 microseconds, 1,630 steps make 6,520 hundredths, which the name shows
    // as 01.05.20: minutes, seconds, hundredths.
    const int64_t hundredths =
        replay.result.timeSteps * ZRaceClock::microsecondsPerStep() / kMicrosecondsPerHundredth;
    char name[256];
    std::snprintf(name, sizeof name, "%s-%d-%02lld.%02lld.%02lld-%08llx.replay", course.c_str(),
                  replay.level + 1, static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100),
                  static_cast<unsigned long long>(replay.result.stateHash >> kStateDigitsShift));
    return name;
}

bool ZReplayExport::exportReplay(const ZReplay& replay, std::string& where) {
#ifdef __EMSCRIPTEN__
    const std::string bytes = ZReplayCodec::encode(replay);
    where = fileName(replay);
    // The page's handler gets a copy, as slice copies the range out of the heap, so the local
    // string may go when this returns.
    offerReplayDownload(where.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    return true;
#else
    if (eng::FileUtils::userDataDirectory().empty()) {
        where = "the game has no data folder";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(eng::FileUtils::userDataDirectory()) / kFolder;
    // A folder that already exists is no error here, and the error code overload reports failures
    // without throwing.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        where = "cannot make the folder " + folder.string() + " (" + error.message() + ")";
        return false;
    }
    const std::string path = (folder / fileName(replay)).string();
    if (!ZReplayFile::write(path, replay, where)) return false;
    where = path;
    return true;
#endif
}
