/*
 * Talks to the leaderboard server over HTTP and turns its answers into result structs, with lines
 * or reasons fit to show the player. Boards and replays are fetched through boundedGet; submit
 * builds its own POST, but collects the answer under a byte limit in the same way. JSON is parsed
 * with exceptions off and read through small field helpers, so a broken answer becomes missing
 * fields rather than a throw. Each call makes its own client and keeps nothing for the next.
 */
#include "server/RunClient.h"

#include <httplib.h>
#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "server/Base64.h"
#include "server/PlayerName.h"

namespace online {
namespace {

using Json = nlohmann::json;

// 1538 steps are 6152 hundredths, shown as "01:01.52". Minutes do not roll over into hours, so a
// long race just shows more of them.
std::string stepsAsTime(int64_t steps) {
    // Race steps are 0.04 s: 25 a second.
    const int64_t hundredths = steps * 4;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                  static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
    return text;
}

// The fields of an answer, read without trusting their types: a server may send anything.
std::string textField(const Json& said, const char* name) {
    // Text that failed to parse is no object either, so callers may pass a parse result on
    // unchecked.
    if (!said.is_object()) return {};
    const auto field = said.find(name);
    return field != said.end() && field->is_string() ? field->get<std::string>() : std::string();
}

// Negative counts read as 0, the same as a missing field.
int64_t countField(const Json& said, const char* name) {
    if (!said.is_object()) return 0;
    const auto field = said.find(name);
    return field != said.end() && field->is_number_integer() ? std::max<int64_t>(0, field->get<int64_t>())
                                                             : 0;
}

// Only a JSON true counts; 1 or "true" reads as false.
bool flagField(const Json& said, const char* name) {
    if (!said.is_object()) return false;
    const auto field = said.find(name);
    return field != said.end() && field->is_boolean() && field->get<bool>();
}

// A reason the server gave, as one short line of text: control characters become spaces, and it is cut
// (at a character's start) past 80 bytes.
std::string shownReason(std::string reason) {
    constexpr size_t kLongest = 80;
    for (char& c : reason) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    if (reason.size() <= kLongest) return reason;
    // Steps back while the first byte to be dropped continues a character. With a two-byte
    // character at bytes 79 and 80 the cut moves to 79, and the whole character goes.
    size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(reason[cut]) & 0xC0) == 0x80) --cut;
    return reason.substr(0, cut) + "...";
}

RunAnswer answerOf(RunAnswer::Kind kind, std::string line) {
    RunAnswer answer;
    answer.kind = kind;
    answer.line = std::move(line);
    return answer;
}

// `line` is the full sentence to print, `reason` the bare cause for callers that word it
// themselves.
RunAnswer refusedFor(const std::string& reason) {
    RunAnswer answer = answerOf(RunAnswer::Kind::Refused, "online: refused: " + reason);
    answer.reason = reason;
    return answer;
}

RunAnswer verified(const Json& said) {
    // A player's course's board is named by its content hash; the player knows it by its name.
    const std::string named = textField(said, "course_name");
    const std::string course = named.empty() ? textField(said, "course") : named;
    // The course's name comes from the server, so it is flattened and shortened like a reason
    // before it goes into the line.
    const std::string board =
        shownReason(course.empty() ? "?" : course) + " level " + std::to_string(countField(said, "level"));
    RunAnswer answer;
    answer.kind = RunAnswer::Kind::Verified;
    // A rank too large for int is held at the largest int instead of wrapping; a missing one shows
    // as 0.
    answer.rank =
        static_cast<int>(std::min<int64_t>(countField(said, "rank"), std::numeric_limits<int>::max()));
    answer.timeSteps = countField(said, "time_steps");
    answer.improved = flagField(said, "improved");
    const std::string time = stepsAsTime(answer.timeSteps);
    const std::string rank = "rank " + std::to_string(answer.rank);
    // Without an improvement, the time and rank in the answer are told as those of the record that
    // stays listed.
    answer.line = answer.improved ? "online: verified on " + board + ", " + rank + " in " + time
                                  : "online: verified; your listed time on " + board + " stays " + time +
                                        " (" + rank + ")";
    return answer;
}

// A path segment: everything but the unreserved characters percent-encoded.
std::string pathSegment(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // isalnum needs a non-negative value, and the shift below a byte without its sign. A slash
        // becomes "%2F", so a course name holding one stays a single segment.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

struct Fetched {
    bool ok = false;
    std::string body;
    std::string reason;  // why not, when not ok
};

// GET `path`, the body cut off (and refused) past `maxBytes`: a server may send anything.
Fetched boundedGet(const std::string& serverUrl, const std::string& path, const httplib::Headers& headers,
                   size_t maxBytes) {
    Fetched fetched;
    httplib::Client client(serverUrl);
    // An address that cannot be parsed is answered here, before anything is sent.
    if (!client.is_valid()) {
        fetched.reason = "\"" + serverUrl + "\" is not a server address";
        return fetched;
    }
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    bool tooLarge = false;
    const auto result = client.Get(path, headers, [&](const char* data, size_t length) {
        // Tested before the block is added, so the body does not grow past maxBytes; exactly
        // maxBytes is accepted. Returning false stops the transfer.
        tooLarge = fetched.body.size() + length > maxBytes;
        if (!tooLarge) fetched.body.append(data, length);
        return !tooLarge;
    });
    // A stopped transfer also comes back as a failed result, so this must be tested first or it
    // would be told as an unreachable server. The status may be read only once the result is known
    // to be there.
    if (tooLarge) {
        fetched.reason = "the server's answer is too large";
    } else if (!result) {
        fetched.reason = "the server could not be reached";
    } else if (result->status != 200) {
        // A refusal's body is expected to carry a JSON reason; without one the player sees the
        // status, such as "HTTP 404".
        const std::string reason =
            shownReason(textField(Json::parse(fetched.body, nullptr, false), "reason"));
        fetched.reason = reason.empty() ? "HTTP " + std::to_string(result->status) : reason;
    } else {
        fetched.ok = true;
    }
    return fetched;
}

// Zero and negative numbers fail, so ids, ranks and times all start at 1.
bool isCount(const Json& row, const char* field) {
    const auto value = row.find(field);
    return value != row.end() && value->is_number_integer() && value->get<int64_t>() > 0;
}

// A row as the server sent it, or nothing when it breaks the boards' rules.
std::optional<BoardRow> boardRow(const Json& row) {
    if (!row.is_object() || !isCount(row, "id") || !isCount(row, "rank") || !isCount(row, "time_steps"))
        return std::nullopt;
    const auto name = row.find("name");
    if (name == row.end() || !name->is_string()) return std::nullopt;
    // The name goes through the same rules as on the server, so a control character or an overlong
    // name does not reach the player's screen.
    const auto listed = boardName(name->get<std::string>());
    if (!listed) return std::nullopt;
    // Indexing a const object needs the key to exist, which the isCount tests above have made sure
    // of.
    const int64_t rank = row["rank"].get<int64_t>();
    // The row is dropped here, where `verified` would hold the rank at the largest int: a listed
    // row must be exact.
    if (rank > std::numeric_limits<int>::max()) return std::nullopt;
    return BoardRow{row["id"].get<int64_t>(), static_cast<int>(rank), *listed,
                    row["time_steps"].get<int64_t>()};
}

}  // namespace

BoardAnswer RunClient::board(const std::string& serverUrl, const std::string& course, int level,
                             const std::string& deviceToken, int limit) {
    BoardAnswer answer;
    const std::string path =
        "/v1/boards/" + pathSegment(course) + "/" + std::to_string(level) + "?limit=" + std::to_string(limit);
    const Fetched fetched = boundedGet(serverUrl, path, {{"Device-Token", deviceToken}}, kMaxBoardBytes);
    if (!fetched.ok) {
        answer.reason = fetched.reason;
        return answer;
    }
    const Json said = Json::parse(fetched.body, nullptr, false);
    // `runs` is looked at only after the tests below have shown that the answer is an object and
    // has the field.
    const auto runs = said.is_object() ? said.find("runs") : said.end();
    if (!said.is_object() || runs == said.end() || !runs->is_array()) {
        answer.reason = "the server's board cannot be read";
        return answer;
    }
    for (const Json& row : *runs) {
        // The server may send more rows than asked for. A row that breaks the rules is left out
        // without failing the board and does not count towards the limit.
        if (static_cast<int>(answer.runs.size()) == limit) break;
        if (auto read = boardRow(row)) answer.runs.push_back(std::move(*read));
    }
    // A null or malformed "yours" leaves the player's own record empty; the board is still good.
    if (const auto yours = said.find("yours"); yours != said.end()) answer.yours = boardRow(*yours);
    answer.ok = true;
    return answer;
}

ReplayDownload RunClient::replay(const std::string& serverUrl, int64_t id, size_t maxBytes) {
    ReplayDownload download;
    Fetched fetched = boundedGet(serverUrl, "/v1/runs/" + std::to_string(id) + "/replay", {}, maxBytes);
    download.ok = fetched.ok;
    download.reason = std::move(fetched.reason);
    download.replay = std::move(fetched.body);
    // After a failure the body is an error answer or part of a replay, and must not pass for one.
    if (!download.ok) download.replay.clear();
    return download;
}

RunAnswer RunClient::submit(const std::string& serverUrl, const std::string& replay, const std::string& name,
                            const std::string& deviceToken, const std::string& courseMap) {
    httplib::Client client(serverUrl);
    if (!client.is_valid())
        return answerOf(RunAnswer::Kind::Unreachable,
                        "online: \"" + serverUrl + "\" is not a server address");
    client.set_connection_timeout(10);
    // This must stay above the time the server holds a submission's answer for its verdict
    // (answerWaitSeconds, 2 by default), or a run it took would be told as unreachable.
    client.set_read_timeout(30);
    httplib::Request request;
    request.method = "POST";
    request.path = "/v1/runs";
    request.set_header("Content-Type", "application/json");
    // The replay and the map are raw bytes, which a JSON string cannot carry, hence the Base64.
    Json body = {{"name", name}, {"token", deviceToken}, {"replay", base64Encode(replay)}};
    // The field is left out for a course the game ships; its presence is what marks a player's
    // course.
    if (!courseMap.empty()) body["course"] = base64Encode(courseMap);
    request.body = body.dump();
    std::string answered;
    bool tooLarge = false;
    // The same bound as in boundedGet, set on the request itself because the POST goes through
    // send.
    request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
        tooLarge = answered.size() + length > kMaxAnswerBytes;
        if (!tooLarge) answered.append(data, length);
        return !tooLarge;
    };
    const auto result = client.send(request);
    // Comes before the test of the result for the reason given in boundedGet. The run may have
    // been taken all the same, as only the answer was cut short.
    if (tooLarge) return refusedFor("the server's answer is too large");
    if (!result) {
        return answerOf(RunAnswer::Kind::Unreachable, "online: the server at " + serverUrl +
                                                          " could not be reached (" +
                                                          httplib::to_string(result.error()) + ")");
    }
    const Json said = Json::parse(answered, nullptr, false);
    const std::string status = textField(said, "status");
    const std::string reason = shownReason(textField(said, "reason"));
    // The HTTP status and the "status" text must agree. A 201 that says anything else falls
    // through to the refusal at the end.
    if (result->status == 201 && status == "verified") return verified(said);
    if (result->status == 202 && status == "queued") {
        return answerOf(RunAnswer::Kind::Queued,
                        "online: the run waits for the server to sail it again (submission " +
                            std::to_string(countField(said, "submission")) + ")");
    }
    // A full queue or a rate limit says nothing about the run itself, so it is told apart from a
    // refusal and may be sent again.
    if (result->status == 503 || result->status == 429) {
        return answerOf(RunAnswer::Kind::Busy, "online: the server is busy; try again later" +
                                                   (reason.empty() ? std::string() : " (" + reason + ")"));
    }
    // Takes every answer not matched above, even a 200 without a reason, which is shown as "HTTP
    // 200".
    return refusedFor(reason.empty() ? "HTTP " + std::to_string(result->status) : reason);
}

std::string RunClient::newDeviceToken() {
    std::string bytes(32, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        // getrandom may give fewer bytes than asked or be interrupted, so the loop goes on from
        // `got` until all 32 are filled.
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
    }
    std::string token = base64Encode(bytes);
    // 32 bytes make 43 characters once the padding is gone. With '+' and '/' exchanged below, the
    // token holds only letters, digits, '-' and '_', which need no escaping in JSON or a header.
    token.erase(token.find_last_not_of('=') + 1);
    for (char& c : token) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return token;
}

}  // namespace online
