// The plug-in loader and the analytics plug-in: events come back intact as JSON lines, a missing
// plug-in is reported once, and the application key is never written anywhere.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/WebSkip.h"
#include "engine/AnalyticsInterface.h"
#include "engine/Clock.h"
#include "engine/Config.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PluginManager.h"

namespace fs = std::filesystem;
using eng::AnalyticsInterface;
using eng::PluginManager;
using namespace std::string_literals;

namespace {

// Just enough JSON to read the plug-in's lines back, strictly: anything malformed fails the parse.
struct Json {
    // Loads the analytics plug-in through the plug-in manager, sends it events and reads back the
    // JSON lines it wrote. The reader turns each line into a small tree of values, and the fixture
    // collects those trees for the tests to compare. The fixture also supplies a temporary user
    // data folder, the folder of the built plug-in, a virtual clock and a log sink, all of them
    // process-wide and set before the plug-in loads. Other tests cover the manager itself: search
    // order, refused names, loading once and loading again.
    enum class Type { Null, Number, String, Object } type = Type::Null;
    double number = 0;
    std::string text;
    std::map<std::string, Json> members;

    // A missing key gives a shared null value instead of throwing, so a test fails with a readable
    // mismatch. An absent member and an explicit null therefore look the same to the caller.
    const Json& operator[](const std::string& key) const {
        static const Json missing;
        const auto found = members.find(key);
        return found == members.end() ? missing : found->second;
    }
};

class JsonReader {
public:
    // Succeeds only if one value, with optional spaces around it, fills the whole text; anything
    // left over gives nullopt.
    static std::optional<Json> parse(const std::string& text) {
        JsonReader reader(text);
        Json value;
        if (!reader.value(value)) return std::nullopt;
        reader.skipSpace();
        if (reader.m_at != text.size()) return std::nullopt;
        return value;
    }

private:
    explicit JsonReader(const std::string& text) : m_text(text) {}

    // Line breaks are not skipped, because each text parsed is a single line of the file.
    void skipSpace() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t')) ++m_at;
    }
    // Moves past c only if it comes next after any spaces. On false just the spaces are consumed,
    // so the caller can try something else.
    bool take(char c) {
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Chooses the rule by what comes next. Arrays, true and false have no rule: they fall through
    // to number(), where strtod converts nothing and the parse fails.
    bool value(Json& out) {
        skipSpace();
        // m_at never passes the end of the text, so compare does not throw there; it sees a
        // shorter piece and reports a difference.
        if (m_text.compare(m_at, 4, "null") == 0) {
            m_at += 4;
            out.type = Json::Type::Null;
            return true;
        }
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            out.type = Json::Type::String;
            return string(out.text);
        }
        if (m_at < m_text.size() && m_text[m_at] == '{') return object(out);
        return number(out);
    }
    // strtod stops at the first character that does not belong to the number, at the latest at the
    // terminating zero of c_str(). For "2.25," it moves m_at by 4 and leaves the comma to
    // object().
    bool number(Json& out) {
        const char* begin = m_text.c_str() + m_at;
        char* end = nullptr;
        out.number = std::strtod(begin, &end);
        if (end == begin) return false;
        m_at += size_t(end - begin);
        out.type = Json::Type::Number;
        return true;
    }
    bool object(Json& out) {
        out.type = Json::Type::Object;
        // value() has already seen the brace, so the result needs no check.
        take('{');
        if (take('}')) return true;
        do {
            std::string key;
            skipSpace();
            // The order of the checks does the parsing: key, colon, then the value straight into
            // its map entry, by recursion for nested objects. After a comma a key is required, so
            // a trailing comma fails.
            if (!string(key) || !take(':') || !value(out.members[key])) return false;
        } while (take(','));
        return take('}');
    }
    // Writes the code point as one to four bytes, with six bits in each byte after the first.
    // U+00E9 takes the second branch: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits, 0x29,
    // give 0xA9.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    // Reads exactly four hex digits, highest first, so 0041 gives 0x41. On false m_at may have
    // moved and code is not usable; callers then give up the whole parse.
    bool hex4(unsigned& code) {
        if (m_at + 4 > m_text.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            code = code * 16 + unsigned(isdigit(c) ? c - '0' : (tolower(c) - 'a' + 10));
            if (!isxdigit(c)) return false;
        }
        return true;
    }
    // Runs just after a backslash, and string() has checked that a character is left. The two
    // tables run in parallel: n is at index 5 in the first, and index 5 of the second is the line
    // feed.
    bool escape(std::string& out) {
        const char c = m_text[m_at++];
        const std::string simple = "\"\\/bfnrt";
        const std::string meaning = "\"\\/\b\f\n\r\t";
        if (const size_t i = simple.find(c); i != std::string::npos) {
            out += meaning[i];
            return true;
        }
        unsigned code = 0;
        if (c != 'u' || !hex4(code)) return false;
        // Characters above U+FFFF are escaped as two surrogates that make one code point. For D83D
        // DE42 the sum is 0x10000 + (0x3D << 10) + 0x242 = 0x1F642. A high half without a low half
        // after it is refused.
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (m_text.compare(m_at, 2, "\\u") != 0) return false;
            m_at += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }
    // Appends the decoded text to out and stops after the closing quote. Text that ends before
    // that quote is a failure.
    bool string(std::string& out) {
        if (m_at >= m_text.size() || m_text[m_at] != '"') return false;
        ++m_at;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') return true;
            // Without the cast, bytes of UTF-8 sequences could be negative chars and be taken for
            // control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;  // raw control characters are not JSON
            if (c != '\\') {
                out += c;
            } else if (m_at >= m_text.size() || !escape(out)) {
                return false;
            }
        }
        return false;
    }

    // A reference, not a copy: the reader may not outlive the text, which holds because parse()
    // keeps it as a local.
    const std::string& m_text;
    size_t m_at = 0;
};

// Distinctive text, so that a search through files and log lines finds it if it leaks.
constexpr const char* kAppKey = "K3UZ7RL2G2910096762C";

class AnalyticsPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temporary.made());
        eng::FileUtils::setUserDataDirectory(m_folder.string() + "/");
        setenv("BRISAVEL_PLUGIN_DIR", BRISAVEL_PLUGIN_BUILD_DIR, 1);
        // Time now moves only through Clock::advance, which makes times and durations exact. The
        // half second makes the milliseconds visible.
        eng::Clock::useVirtual(1'700'000'000.5);
        eng::setLogSink([this](const eng::LogLine& line) { m_log.push_back(line.text); });
    }
    void TearDown() override {
        // Unloads first, while the folder, clock and log sink of the test are still in place for
        // anything the plug-in does as it goes.
        PluginManager::instance().unloadAll();
        eng::setLogSink(nullptr);
        eng::Clock::useReal();
        unsetenv("BRISAVEL_PLUGIN_DIR");
    }

    // Null if the plug-in does not load or offers no analytics, so callers must check. The pointer
    // belongs to the plug-in and ends with its unloading.
    AnalyticsInterface* loadAnalytics() {
        eng::Plugin* plugin = PluginManager::instance().loadPlugin("AnalyticsFlurry");
        return plugin ? plugin->analytics() : nullptr;
    }
    // A missing file gives an empty string, which lines() turns into an empty list.
    std::string logFileBytes() const {
        std::ifstream in(m_folder / "analytics.jsonl", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Every line of the analytics file, parsed; a line that is not JSON fails the test.
    std::vector<Json> lines() const {
        // Tests call this with the plug-in still loaded, so events have to reach the file as they
        // happen, not at unloading.
        std::vector<Json> parsed;
        std::istringstream in(logFileBytes());
        for (std::string line; std::getline(in, line);) {
            auto json = JsonReader::parse(line);
            EXPECT_TRUE(json.has_value()) << "not JSON: " << line;
            if (json) parsed.push_back(*json);
        }
        return parsed;
    }

    TemporaryFolder m_temporary{"brisavel-plugins"};
    const fs::path m_folder = m_temporary.folder();
    std::vector<std::string> m_log;
};

TEST_F(AnalyticsPluginTest, EventsWithAwkwardTextComeBackIntact) {
    struct Case {
        std::string sent;
        // Differs from what was sent only for invalid UTF-8, where each bad byte comes back as
        // U+FFFD, the bytes EF BF BD. The two bytes of the cut sequence thus give two of them.
        std::string readBack;
    };
    // The s suffix keeps the length of the literal; as a plain C string the control character case
    // would end at its zero byte.
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"say \"hi\"", "say \"hi\""},
        {"back\\slash \\n \\u0041", "back\\slash \\n \\u0041"},
        {"line\nfeed\r\ttab\b\f", "line\nfeed\r\ttab\b\f"},
        {"\x01\x1f\x7f nul\0end"s, "\x01\x1f\x7f nul\0end"s},
        {"Zoë ⛵ 日本 🙂", "Zoë ⛵ 日本 🙂"},
        {"%s %n %%", "%s %n %%"},
        {"\xff\xfe ok", "\xEF\xBF\xBD\xEF\xBF\xBD ok"},                      // bytes that are never UTF-8
        {"cut \xe2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},                    // a sequence cut short
        {"long \xc0\xaf", "long \xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong slash
        {"half \xed\xa0\x80", "half \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a UTF-16 surrogate
    };
    AnalyticsInterface* analytics = loadAnalytics();
    ASSERT_NE(analytics, nullptr);
    analytics->startSession(kAppKey);
    for (const Case& c : cases) {
        // The text serves as event name, parameter name and parameter value, so all three places
        // are tested for escaping.
        const AnalyticsInterface::Parameters parameters = {{c.sent, c.sent}, {"course", "Basic"}};
        analytics->logEvent(c.sent, &parameters);
    }
    analytics->logEvent("app launch", nullptr);
    analytics->stopSession();

    const std::vector<Json> read = lines();
    // The three further lines are the session start, the app launch and the session stop.
    ASSERT_EQ(read.size(), cases.size() + 3);
    EXPECT_EQ(read.front()["kind"].text, "session start");
    EXPECT_EQ(read.back()["kind"].text, "session stop");
    for (size_t i = 0; i < cases.size(); ++i) {
        const Json& line = read[i + 1];
        EXPECT_EQ(line["kind"].text, "event");
        EXPECT_EQ(line["name"].text, cases[i].readBack) << i;
        const auto& parameters = line["parameters"].members;
        ASSERT_EQ(parameters.size(), 2u) << i;
        EXPECT_EQ(parameters.at(cases[i].readBack).text, cases[i].readBack) << i;
        EXPECT_EQ(parameters.at("course").text, "Basic");
        EXPECT_EQ(line["session"].number, 1);
    }
    const Json& launch = read[cases.size() + 1];
    EXPECT_EQ(launch["name"].text, "app launch");
    // An event sent without parameters still has the member, as an empty object.
    EXPECT_EQ(launch["parameters"].type, Json::Type::Object);
    EXPECT_TRUE(launch["parameters"].members.empty());
}

TEST_F(AnalyticsPluginTest, TimesComeFromTheEngineClockAndSessionsContinueWithinTheirTime) {
    AnalyticsInterface* analytics = loadAnalytics();
    ASSERT_NE(analytics, nullptr);
    analytics->logEvent("before any session", nullptr);
    analytics->startSession(kAppKey);
    analytics->setSessionContinueMillis(10000);
    analytics->logTimedEventBegin("race");
    eng::Clock::advance(2.25);
    analytics->logTimedEventEnd("race");
    analytics->logTimedEventEnd("never begun");
    analytics->stopSession();
    // The limit counts from the stop: 9 s have passed since then, although 11.25 s have passed
    // since the session started. Later 10.5 s after a stop is over the limit and begins session 2.
    eng::Clock::advance(9.0);
    analytics->startSession(kAppKey);  // back within 10 s: the same session
    analytics->startSession(kAppKey);  // already open: nothing
    analytics->stopSession();
    eng::Clock::advance(10.5);
    analytics->startSession(kAppKey);  // too late: a new session

    const std::vector<Json> read = lines();
    // Nine lines for ten calls that could write one, because starting an open session writes
    // nothing. Ending an event that never began does write a line, and an event before any session
    // has a null session.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"event", "null"},         {"session start", "1"},   {"timed event begin", "1"},
        {"timed event end", "1"},  {"timed event end", "1"}, {"session stop", "1"},
        {"session continue", "1"}, {"session stop", "1"},    {"session start", "2"},
    };
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(read[i]["kind"].text, expected[i].first) << i;
        const Json& session = read[i]["session"];
        EXPECT_EQ(session.type == Json::Type::Null ? "null" : std::to_string(int(session.number)),
                  expected[i].second)
            << i;
    }
    EXPECT_EQ(read[0]["time"].text, "2023-11-14T22:13:20.500Z");
    // The start time of 20.500 s plus the 2.25 s the clock was advanced.
    EXPECT_EQ(read[3]["time"].text, "2023-11-14T22:13:22.750Z");
    EXPECT_DOUBLE_EQ(read[3]["duration"].number, 2.25);
    EXPECT_EQ(read[4]["duration"].type, Json::Type::Null) << "no begin, no duration";
}

TEST_F(AnalyticsPluginTest, TheApplicationKeyIsNeverWrittenAnywhere) {
    setenv("BRISAVEL_ANALYTICS_APP_KEY", kAppKey, 1);
    AnalyticsInterface* analytics = loadAnalytics();
    ASSERT_NE(analytics, nullptr);
    analytics->setDebugMode(true);  // debug mode echoes every line to the engine log
    // The key takes the route of a real setting, from the environment through Config to the
    // plug-in.
    analytics->startSession(eng::Config::value("analytics_app_key").value_or(""));
    const AnalyticsInterface::Parameters parameters = {{"course", "Basic"}};
    analytics->logEvent("new race", &parameters);
    analytics->stopSession();
    unsetenv("BRISAVEL_ANALYTICS_APP_KEY");

    // Proves that there was something to search; the key would also be absent from an empty file.
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_EQ(logFileBytes().find(kAppKey), std::string::npos);
    ASSERT_FALSE(m_log.empty()) << "debug mode writes to the log";
    for (const std::string& line : m_log) EXPECT_EQ(line.find(kAppKey), std::string::npos) << line;
    // Looks at all that was created in the folder, in case the key ended up in a file other than
    // the event file.
    for (const auto& entry : fs::recursive_directory_iterator(m_folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str().find(kAppKey), std::string::npos) << entry.path();
    }
}

TEST_F(AnalyticsPluginTest, AnUncaughtExceptionIsRecordedBeforeTheProgramEnds) {
    BRISAVEL_SKIP_WITHOUT_PROCESSES();
    // std::terminate ends the process, so it happens in a child. The child writes into the same
    // temporary folder, where the parent reads the result.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AnalyticsInterface* analytics = loadAnalytics();
        // _exit skips the exit handlers the child inherited from the test program. The codes 3 and
        // 4 tell the failed steps apart in the message below.
        if (!analytics) _exit(3);
        analytics->startSession(kAppKey);
        analytics->setCaptureUncaughtException(true);
        if (!freopen("/dev/null", "w", stderr)) _exit(4);  // the standard handler's complaint is expected
        std::terminate();
    }
    int status = 0;
    // Waits for the child to end, so that the file is complete before it is read.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    // Recording the exception does not swallow it: the process still ends by abort.
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    const std::vector<Json> read = lines();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]["kind"].text, "uncaught exception");
    EXPECT_EQ(read[1]["session"].number, 1);
}

TEST_F(AnalyticsPluginTest, WithoutAUserDataFolderEventsAreNotKeptInTheStartFolder) {
    const fs::path startFolder = fs::current_path();
    // With the temporary folder as the current one, a file written to a relative path would show
    // up in the emptiness check.
    fs::current_path(m_folder);
    eng::FileUtils::setUserDataDirectory("");
    AnalyticsInterface* analytics = loadAnalytics();
    ASSERT_NE(analytics, nullptr);
    analytics->startSession(kAppKey);
    analytics->logEvent("app launch", nullptr);
    fs::current_path(startFolder);
    EXPECT_TRUE(fs::is_empty(m_folder));
    // Both the session start and the event had nowhere to go, yet the log has one line.
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("no user data folder"), std::string::npos) << m_log[0];
}

TEST_F(AnalyticsPluginTest, EventsFollowAMovedUserDataFolder) {
    AnalyticsInterface* analytics = loadAnalytics();
    ASSERT_NE(analytics, nullptr);
    analytics->logEvent("first folder", nullptr);
    const fs::path moved = m_folder / "moved";
    // The test does not create this folder and gives it without a closing slash; the event must
    // arrive all the same.
    eng::FileUtils::setUserDataDirectory(moved.string());
    analytics->logEvent("second folder", nullptr);
    // lines() still reads the first folder, which must not have received the second event.
    const std::vector<Json> first = lines();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]["name"].text, "first folder");
    std::ifstream second(moved / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(second, line));
    EXPECT_EQ(JsonReader::parse(line).value_or(Json{})["name"].text, "second folder");
    EXPECT_FALSE(std::getline(second, line));
}

TEST_F(AnalyticsPluginTest, LoadingIsByNameOnceAndUnloadingReleasesTheModule) {
    BRISAVEL_SKIP_WITHOUT_MODULES();
    eng::Plugin* first = PluginManager::instance().loadPlugin("AnalyticsFlurry");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PluginManager::instance().loadPlugin("AnalyticsFlurry"), first);
    EXPECT_FALSE(first->analytics()->getSdkVersion().empty());
    // The plug-in is deleted here, so first must not be used from now on.
    PluginManager::instance().unloadPlugin("AnalyticsFlurry");
    AnalyticsInterface* again = loadAnalytics();
    ASSERT_NE(again, nullptr);
    again->logEvent("after reload", nullptr);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

TEST_F(AnalyticsPluginTest, TheConfiguredFolderComesFirstThenTheProgramsFoldersThenTheInstalledOne) {
    BRISAVEL_SKIP_WITHOUT_MODULES();
    const std::vector<std::string> folders = PluginManager::instance().searchFolders();
    ASSERT_EQ(folders.size(), 4u);
    EXPECT_EQ(folders[0], std::string(BRISAVEL_PLUGIN_BUILD_DIR) + "/");
    EXPECT_EQ(fs::path(folders[1]).parent_path().filename(), "plugins");
    // The entry ends in a slash, so the first parent_path() only drops that slash and the second
    // drops plugins, leaving the program's folder.
    const std::string programFolder = fs::path(folders[1]).parent_path().parent_path().string();
    EXPECT_EQ(folders[2], programFolder + "/../plugins/");
    EXPECT_EQ(folders[3], programFolder + "/../lib/brisavel/plugins/");
}

TEST_F(AnalyticsPluginTest, AMissingOrUnsafeNameLoadsNothingWithOneLogLine) {
    const char* names[] = {"NoSuchPlugin", "../AnalyticsFlurry", "AnalyticsFlurry/../AnalyticsFlurry", "",
                           "a b"};
    for (const char* name : names) {
        // Cleared for each name, so a count of 1 is that name's own report.
        m_log.clear();
        EXPECT_EQ(PluginManager::instance().loadPlugin(name), nullptr) << name;
        EXPECT_EQ(m_log.size(), 1u) << name;
    }
    // No plug-in was started under another spelling, or it could have left its event file.
    EXPECT_FALSE(fs::exists(m_folder / "analytics.jsonl"));
}

}  // namespace
