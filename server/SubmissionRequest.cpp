/*
 * Turns a request body into checked fields or into a status and a reason. The checks run in order,
 * JSON shape, token, name, replay, then the optional course, and the first to fail decides the
 * answer.
 */
#include "server/SubmissionRequest.h"

#include <nlohmann/json.hpp>

#include "server/Base64.h"
#include "server/DeviceToken.h"
#include "server/PlayerName.h"

namespace online {
namespace {

using Json = nlohmann::json;

// A missing field and one of another type, such as a number, both come back as an empty string.
std::string stringField(const Json& body, const char* name) {
    const auto field = body.find(name);
    return field != body.end() && field->is_string() ? field->get<std::string>() : std::string();
}

std::optional<SubmissionRequest> refused(RequestRefusal* refusal, int status, const char* reason) {
    *refusal = {status, reason};
    return std::nullopt;
}

}  // namespace

std::optional<SubmissionRequest> SubmissionRequest::read(const std::string& body,
                                                         const SubmissionLimits& limits,
                                                         RequestRefusal* refusal) {
    // With exceptions turned off, malformed JSON yields a discarded value, which the object check
    // below refuses.
    const Json json = Json::parse(body, nullptr, false);
    if (!json.is_object()) return refused(refusal, 400, "the body is not a JSON object");
    SubmissionRequest request;
    request.token = stringField(json, "token");
    if (!wellFormedToken(request.token))
        return refused(refusal, 400, "the device token is missing or malformed");
    const auto name = boardName(stringField(json, "name"));
    if (!name) return refused(refusal, 400, "a name is 1 to 15 characters, without control characters");
    request.name = *name;
    const auto replay = base64Decode(stringField(json, "replay"));
    if (!replay || replay->empty()) return refused(refusal, 400, "the replay is missing or not base64");
    // The limit counts decoded bytes: by default 65536 pass and 65537 get a 413.
    if (replay->size() > limits.maxReplayBytes) return refused(refusal, 413, "the replay is too large");
    request.replay = *replay;
    // Only leaving the key out means a shipped course; an empty file under it is refused.
    if (json.contains("course")) {
        const auto course = base64Decode(stringField(json, "course"));
        if (!course || course->empty()) return refused(refusal, 400, "the course file is not base64");
        if (course->size() > limits.maxCourseBytes)
            return refused(refusal, 413, "the course file is too large");
        request.course = *course;
    }
    return request;
}

}  // namespace online
