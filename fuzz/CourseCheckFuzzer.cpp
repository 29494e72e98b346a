// Fuzz target: a player's course as the leaderboard server receives it, one map file alone (its
// pictures stay with the player), read and checked by the game's course checks (ZCourseCheck, what
// `brisavel --check-course` runs on the server before a run on that course is re-sailed). Every problem
// says what it is; a map that cannot be read is also named in the log. The seeds are the shipped
// courses and the course template.
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/FuzzLog.h"
#include "fuzz/FuzzScreen.h"
#include "race/ZCourseCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLog::start();
    fuzz::FuzzScreen::instance();  // video and picture loading started, as in the game's program
    const std::string path = fuzz::FuzzFolder::instance().write(
        "course.tmx", std::string(reinterpret_cast<const char*>(data), size));
    const size_t linesBefore = fuzz::FuzzLog::lineCount();
    const std::vector<ZCourseCheck::Problem> problems = ZCourseCheck::check(path);
    for (const ZCourseCheck::Problem& problem : problems)
        fuzz::FuzzLog::require(!problem.text.empty(), "a problem says what it is");
    if (!problems.empty() && problems.front().text.rfind("the map cannot be read", 0) == 0)
        fuzz::FuzzLog::requireLineSince(linesBefore, "a map that cannot be read is named in the log");
    eng::ReleasePool::drain();
    return 0;
}
