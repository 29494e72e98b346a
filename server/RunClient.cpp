#include "server/RunClient.h"

#include <httplib.h>
#include <sys/random.h>

#include <nlohmann/json.hpp>

#include "server/Base64.h"

namespace online {
namespace {

using Json = nlohmann::json;

std::string stepsAsTime(int64_t steps) {
    // Race steps are 0.04 s: 25 a second.
    const int64_t hundredths = steps * 4;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return text;
}

RunAnswer verified(const Json& said) {
    // A player's course's board is named by its content hash; the player knows it by its name.
    const std::string course =
        said.contains("course_name") ? said.value("course_name", "?") : said.value("course", "?");
    const std::string board = course + " level " + std::to_string(said.value("level", 0));
    const std::string time = stepsAsTime(said.value("time_steps", int64_t{0}));
    const std::string rank = "rank " + std::to_string(said.value("rank", 0));
    return {RunAnswer::Kind::Verified,
            said.value("improved", false)
                ? "online: verified on " + board + ", " + rank + " in " + time
                : "online: verified; your listed time on " + board + " stays " + time + " (" + rank + ")"};
}

}  // namespace

RunAnswer RunClient::submit(const std::string& serverUrl, const std::string& replay, const std::string& name,
                            const std::string& deviceToken, const std::string& courseMap) {
    httplib::Client client(serverUrl);
    if (!client.is_valid())
        return {RunAnswer::Kind::Unreachable, "online: \"" + serverUrl + "\" is not a server address"};
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    Json body = {{"name", name}, {"token", deviceToken}, {"replay", base64Encode(replay)}};
    if (!courseMap.empty()) body["course"] = base64Encode(courseMap);
    const auto result = client.Post("/v1/runs", body.dump(), "application/json");
    if (!result) {
        return {RunAnswer::Kind::Unreachable, "online: the server at " + serverUrl +
                                                  " could not be reached (" +
                                                  httplib::to_string(result.error()) + ")"};
    }
    const Json said = Json::parse(result->body, nullptr, false);
    const std::string status = said.is_object() ? said.value("status", "") : "";
    const std::string reason = said.is_object() ? said.value("reason", "") : "";
    if (result->status == 201 && status == "verified") return verified(said);
    if (result->status == 202 && status == "queued") {
        return {RunAnswer::Kind::Queued,
                "online: the run waits for the server to sail it again (submission " +
                    std::to_string(said.value("submission", 0)) + ")"};
    }
    if (result->status == 503 || result->status == 429) {
        return {RunAnswer::Kind::Busy, "online: the server is busy; try again later" +
                                           (reason.empty() ? std::string() : " (" + reason + ")")};
    }
    return {RunAnswer::Kind::Refused,
            "online: refused: " + (reason.empty() ? "HTTP " + std::to_string(result->status) : reason)};
}

std::string RunClient::newDeviceToken() {
    std::string bytes(32, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
    }
    std::string token = base64Encode(bytes);
    token.erase(token.find_last_not_of('=') + 1);
    for (char& c : token) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return token;
}

}  // namespace online
