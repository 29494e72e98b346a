// The log's priorities and categories: what the terminal shows at each threshold, what a sink
// receives, what the counts add up to, and the priority names of BRISAVEL_LOG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

using eng::LogCategory;
using eng::LogPriority;

// Checks where a log line goes and how it is counted, by sending lines at known priorities and
// reading back captured stderr, a sink's vector or the counters. The array lists the priorities
// from lowest to highest. Threshold, sink and counters are shared by the process: the fixture
// restores the threshold and removes the sink after each test, and the count test compares
// differences against values read at its start.
constexpr LogPriority kAll[] = {LogPriority::Verbose, LogPriority::Debug, LogPriority::Info,
                                LogPriority::Warning, LogPriority::Error};

// Keeps the threshold as the test found it.
class Log : public testing::Test {
protected:
    void SetUp() override { m_threshold = eng::logThreshold(); }
    void TearDown() override {
        // The sinks set by the tests may hold references to their local vectors, which are gone by
        // now, so the sink has to be dropped before anything else logs.
        eng::setLogSink(nullptr);
        eng::setLogThreshold(m_threshold);
    }

    // What the terminal shows of one line at each priority, "tag:priority" each.
    static std::string terminalAt(LogPriority threshold) {
        // The threshold stays changed on return; the fixture's teardown puts the original back.
        eng::setLogThreshold(threshold);
        testing::internal::CaptureStderr();
        for (LogPriority p : kAll) eng::log(p, LogCategory::Engine, "line %d", static_cast<int>(p));
        return testing::internal::GetCapturedStderr();
    }

private:
    LogPriority m_threshold = LogPriority::Info;
};

TEST_F(Log, TheTerminalShowsTheThresholdAndAbove) {
    struct Case {
        LogPriority threshold;
        const char* shown;
    };
    const Case cases[] = {
        {LogPriority::Verbose, "line 0\nline 1\nline 2\nline 3\nline 4\n"},
        {LogPriority::Debug, "line 1\nline 2\nline 3\nline 4\n"},
        {LogPriority::Info, "line 2\nline 3\nline 4\n"},
        {LogPriority::Warning, "line 3\nline 4\n"},
        {LogPriority::Error, "line 4\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminalAt(c.threshold), c.shown) << "threshold " << static_cast<int>(c.threshold);
    }
}

TEST_F(Log, ASinkReceivesEveryLineWithItsPriorityAndCategoryInsteadOfTheTerminal) {
    // On the terminal this threshold would let only the last of the five lines through. The sink
    // must still get all five.
    eng::setLogThreshold(LogPriority::Error);
    std::vector<eng::LogLine> lines;
    eng::setLogSink([&lines](const eng::LogLine& line) { lines.push_back(line); });
    testing::internal::CaptureStderr();
    eng::logVerbose(LogCategory::Engine, "a %s", "trace");
    eng::logDebug(LogCategory::Game, "Ok, in buoy zone");
    eng::logInfo(LogCategory::Game, "Race started");
    eng::logWarning(LogCategory::Content, "bad value %d", 7);
    eng::logError(LogCategory::Content, "Property list %s: file not found", "x.plist");
    // Even the error, which meets the threshold, stays off stderr while a sink is set.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The loop below indexes arrays of five by the number of lines received, so any other size has
    // to stop the test here.
    ASSERT_EQ(lines.size(), 5u);
    const LogPriority priorities[] = {LogPriority::Verbose, LogPriority::Debug, LogPriority::Info,
                                      LogPriority::Warning, LogPriority::Error};
    const LogCategory categories[] = {LogCategory::Engine, LogCategory::Game, LogCategory::Game,
                                      LogCategory::Content, LogCategory::Content};
    // A sink gets the finished text with its arguments filled in and no newline at the end; the
    // newline appears only in the terminal output checked further down.
    const char* texts[] = {"a trace", "Ok, in buoy zone", "Race started", "bad value 7",
                           "Property list x.plist: file not found"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].priority, priorities[i]) << i;
        EXPECT_EQ(lines[i].category, categories[i]) << i;
        EXPECT_EQ(lines[i].text, texts[i]);
    }

    // A null sink brings the terminal back. The threshold is still Error, so the line that proves
    // it has to be an error.
    eng::setLogSink(nullptr);
    testing::internal::CaptureStderr();
    eng::logError(LogCategory::Engine, "back on the terminal");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "back on the terminal\n");
}

TEST_F(Log, CountsGoByCategoryFromAPriorityUpShownOrNot) {
    eng::setLogSink([](const eng::LogLine&) {});
    // The counters already include what earlier tests logged, so these starting values are
    // subtracted in the checks.
    const int contentErrors = eng::logCount(LogCategory::Content, LogPriority::Error);
    const int contentWarnings = eng::logCount(LogCategory::Content, LogPriority::Warning);
    const int gameLines = eng::logCount(LogCategory::Game, LogPriority::Verbose);
    const int engineErrors = eng::logCount(LogCategory::Engine, LogPriority::Error);

    eng::logError(LogCategory::Content, "missing");
    eng::logError(LogCategory::Content, "missing too");
    eng::logWarning(LogCategory::Content, "odd");
    eng::logDebug(LogCategory::Content, "trace");
    eng::logVerbose(LogCategory::Game, "trace");
    eng::logInfo(LogCategory::Game, "message");

    EXPECT_EQ(eng::logCount(LogCategory::Content, LogPriority::Error) - contentErrors, 2);
    // Counting from Warning up takes in the two errors and the one warning, which makes 3; the
    // debug line is below the limit.
    EXPECT_EQ(eng::logCount(LogCategory::Content, LogPriority::Warning) - contentWarnings, 3);
    EXPECT_EQ(eng::logCount(LogCategory::Game, LogPriority::Verbose) - gameLines, 2);
    EXPECT_EQ(eng::logCount(LogCategory::Engine, LogPriority::Error) - engineErrors, 0);
}

TEST_F(Log, LongLinesAreWrittenWhole) {
    std::vector<std::string> lines;
    eng::setLogSink([&lines](const eng::LogLine& line) { lines.push_back(line.text); });
    // The finished line is 5009 characters long, 5 before the tail and 4 after it, so a small
    // fixed buffer would lose the closing " end".
    const std::string tail(5000, 'x');
    eng::logInfo(LogCategory::Engine, "head %s end", tail.c_str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "head " + tail + " end");
}

TEST(LogPriorityNames, AreTheLowerCaseNamesOnly) {
    struct Case {
        const char* name;
        bool known;
        LogPriority priority;
    };
    const Case cases[] = {
        {"verbose", true, LogPriority::Verbose}, {"debug", true, LogPriority::Debug},
        {"info", true, LogPriority::Info},       {"warning", true, LogPriority::Warning},
        {"error", true, LogPriority::Error},     {"Debug", false, LogPriority::Error},
        {"warn", false, LogPriority::Error},     {"", false, LogPriority::Error},
        {"debug ", false, LogPriority::Error},
    };
    for (const Case& c : cases) {
        // The rows with unknown names also expect Error, so a failed parse has to leave this
        // starting value alone. Matching is exact: a capital letter, a short form, a trailing
        // space or an empty name all fail.
        LogPriority out = LogPriority::Error;
        EXPECT_EQ(eng::parseLogPriority(c.name, out), c.known) << '"' << c.name << '"';
        EXPECT_EQ(out, c.priority) << '"' << c.name << '"';
    }
}

}  // namespace
