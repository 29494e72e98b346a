// Fuzz target: what the leaderboard server reads from outside. The input is read as the body of a
// submission (JSON with the name, the device token, the replay and a player's course file in base64)
// and as what the game's program printed about a re-sailed replay, whose course name and reason come
// from the uploaded replay. An accepted request keeps every rule; a refusal says why with a client
// error; a verdict lists only a run with a course, a level and a time. The seeds are bodies the game
// sends and verdict lines the program prints.
#include <cstdint>
#include <string>

#include "fuzz/FuzzLog.h"
#include "server/DeviceToken.h"
#include "server/PlayerName.h"
#include "server/ReplayVerifier.h"
#include "server/SubmissionRequest.h"

namespace {

// Small, so that the fuzzer reaches the size refusals.
constexpr online::SubmissionLimits kLimits{96, 160};

void checkRequest(const std::string& body) {
    online::RequestRefusal refusal;
    const auto request = online::SubmissionRequest::read(body, kLimits, &refusal);
    if (!request) {
        fuzz::FuzzLog::require(refusal.status == 400 || refusal.status == 413, "a refusal is a client error");
        fuzz::FuzzLog::require(!refusal.reason.empty(), "a refusal says why");
        return;
    }
    fuzz::FuzzLog::require(online::wellFormedToken(request->token), "an accepted token is well formed");
    fuzz::FuzzLog::require(online::boardName(request->name) == request->name,
                           "an accepted name is as listed");
    fuzz::FuzzLog::require(!request->replay.empty() && request->replay.size() <= kLimits.maxReplayBytes,
                           "an accepted replay is within its limit");
    fuzz::FuzzLog::require(request->course.size() <= kLimits.maxCourseBytes,
                           "a course file is within its limit");
}

void checkVerdict(const online::Verdict& verdict, bool exitedWell) {
    if (!verdict.verified) {
        fuzz::FuzzLog::require(!verdict.reason.empty(), "a refused replay says why");
        return;
    }
    fuzz::FuzzLog::require(exitedWell, "a failed re-sail is never verified");
    fuzz::FuzzLog::require(!verdict.course.empty() && verdict.level >= 0 && verdict.timeSteps > 0,
                           "a verified run has a course, a level and a time");
    fuzz::FuzzLog::require(verdict.courseHash.empty() || online::wellFormedCourseHash(verdict.courseHash),
                           "a verified run's course hash is well formed");
}

void checkVerdicts(const std::string& output) {
    for (const int exitStatus : {0, 1, 2}) {
        for (const bool playersCourse : {false, true}) {
            checkVerdict(online::ProgramVerifier::readVerdict(exitStatus, output, playersCourse),
                         exitStatus == 0 || (playersCourse && exitStatus == 1));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzLog::start();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    checkRequest(bytes);
    checkVerdicts(bytes);
    return 0;
}
