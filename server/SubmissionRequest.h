// The body of a POST /v1/runs, read and checked before anything is queued: a JSON object with the
// player's name, the device token and the replay file in base64, and for a run on a player's own course
// that course's map file in base64 ("course"). What breaks a rule is refused with the HTTP status and
// a reason for the player; nothing of it is kept.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace online {

struct SubmissionLimits {
    size_t maxReplayBytes = 64 * 1024;
    size_t maxCourseBytes = 256 * 1024;
};

struct RequestRefusal {
    int status = 400;
    std::string reason;
};

struct SubmissionRequest {
    std::string name;    // as listed: trimmed, by the name dialog's rules
    std::string token;   // well formed
    std::string replay;  // the replay file's bytes, not empty
    std::string course;  // the map file's bytes; empty for a course the game ships

    // The request, or nothing with `refusal` saying why.
    static std::optional<SubmissionRequest> read(const std::string& body, const SubmissionLimits& limits,
                                                 RequestRefusal* refusal);
};

}  // namespace online
