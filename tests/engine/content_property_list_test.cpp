/*
 * Checks how property-list XML turns into a tree of Value objects, and how those values convert
 * when asked for another type. Input comes from files under the test data folder or from strings
 * inside the tests, and both go through PropertyList, which returns a bool and fills the Value
 * passed to it. The tests that expect silence or a complaint create a LogCapture before reading,
 * since they judge the reader by the lines it logs as well as by its result. The conversion test
 * needs no XML: it builds values directly and passes fallbacks that reveal when a conversion was
 * refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/PropertyList.h"
#include "engine/content_support.h"

using content_test::dataPath;
using content_test::LogCapture;
using eng::PropertyList;
using eng::Value;

TEST(PropertyList, ReadsEveryElementType) {
    LogCapture log;
    Value root;
    ASSERT_TRUE(PropertyList::readFile(dataPath("plist/all-types.plist"), root));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(root["name"].asString(), "Brisa & vela");
    EXPECT_EQ(root["count"].type(), Value::Type::Integer);
    EXPECT_EQ(root["count"].asInteger(), -42);
    EXPECT_EQ(root["ratio"].type(), Value::Type::Real);
    EXPECT_DOUBLE_EQ(root["ratio"].asReal(), 150.0);
    EXPECT_EQ(root["on"].type(), Value::Type::Bool);
    EXPECT_TRUE(root["on"].asBool());
    // The fallback is the opposite of the expected answer, so false can only come from the stored
    // value.
    EXPECT_FALSE(root["off"].asBool(true));
    EXPECT_EQ(root["when"].asString(), "2026-12-23T09:30:00Z");
    EXPECT_EQ(root["blob"].asString(), "AAEC");
    EXPECT_TRUE(root["empty"].isString());
    // An empty string counts as a value: it is returned as it is and does not trigger the
    // fallback.
    EXPECT_EQ(root["empty"].asString("fallback"), "");
    const auto& list = root["list"].asArray();
    // Stops the test here on a wrong size, because the lines below index the list up to element 2.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asInteger(), 1);
    EXPECT_DOUBLE_EQ(list[1]["inner"].asReal(), 0.25);
    EXPECT_TRUE(list[2].isArray());
    EXPECT_TRUE(root["nested"].isDictionary());
    EXPECT_EQ(root.asDictionary().size(), 10u);
}

TEST(PropertyList, ConversionsBetweenTypes) {
    struct Case {
        Value value;
        bool asBool;
        int64_t asInteger;
        double asReal;
        std::string asString;
    };
    // Fractions are cut toward zero (1.5 gives 1, -2.5 gives -2). 1e300 and "9e19" lie beyond the
    // int64_t limit of about 9.22e18, so the integer request yields the fallback -7 while the real
    // one still works. The text "true" is a bool but not a number, and a null value returns every
    // fallback.
    const Case cases[] = {
        {Value("12"), true, 12, 12.0, "12"},     {Value("1.5"), true, 1, 1.5, "1.5"},
        {Value("true"), true, -7, -7.0, "true"}, {Value("junk"), false, -7, -7.0, "junk"},
        {Value(0.1), true, 0, 0.1, "0.1"},       {Value(1e300), true, -7, 1e300, "1e+300"},
        {Value(int64_t{3}), true, 3, 3.0, "3"},  {Value(false), false, 0, 0.0, "false"},
        {Value("9e19"), true, -7, 9e19, "9e19"}, {Value("-2.5"), true, -2, -2.5, "-2.5"},
        {Value(), false, -7, -7.0, "fb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asBool(false), c.asBool);
        EXPECT_EQ(c.value.asInteger(-7), c.asInteger);
        EXPECT_DOUBLE_EQ(c.value.asReal(-7.0), c.asReal);
        EXPECT_EQ(c.value.asString("fb"), c.asString);
    }
    // Indexing a number gives a null value and a text gives an empty dictionary, so a lookup on
    // the wrong type does not fail.
    EXPECT_TRUE(Value(5)["key"].isNull());
    EXPECT_TRUE(Value("text").asDictionary().empty());
}

TEST(PropertyList, MalformedInputGivesOneLineAndLeavesTheOutputAlone) {
    // Opening and closing tags balance, so only the nesting limit can reject this text.
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    struct Case {
        const char* name;
        std::string xml;
        // A piece of text that the logged line must contain.
        const char* fault;
    };
    const Case cases[] = {
        {"empty", "", "malformed XML"},
        {"unclosed", "<plist><dict><key>a</key><string>x</string>", "malformed XML"},
        {"garbage", "\x01\x02 not xml at all", "malformed XML"},
        {"no plist root", "<dict><key>a</key><string>x</string></dict>", "no <plist>"},
        {"empty plist", "<plist version=\"1.0\"></plist>", "empty"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
        {"value without key", "<plist><dict><string>x</string></dict></plist>", "<key> was expected"},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>",
         "unknown element <float>"},
        {"integer with letters", "<plist><integer>12abc</integer></plist>", "bad integer"},
        {"integer as real", "<plist><integer>1.5</integer></plist>", "bad integer"},
        {"integer overflow", "<plist><integer>99999999999999999999</integer></plist>", "bad integer"},
        {"empty integer", "<plist><integer> </integer></plist>", "bad integer"},
        {"real with letters", "<plist><real>abc</real></plist>", "bad real"},
        {"real NaN", "<plist><real>nan</real></plist>", "bad real"},
        {"real infinity", "<plist><real>1e999</real></plist>", "bad real"},
        {"nested fault", "<plist><array><dict><key>k</key><integer>x</integer></dict></array></plist>",
         "bad integer"},
        {"too deep", "<plist>" + deep + "</plist>", "nesting deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A known value that must survive, even in the "nested fault" case, where the error
        // appears only inside an array and a dictionary already begun.
        Value out("untouched");
        EXPECT_FALSE(PropertyList::readString(c.xml, out, "case.plist"));
        EXPECT_EQ(out.asString(), "untouched");
        // One failure gives exactly one line, and the check also guards the lines()[0] below.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("case.plist"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.fault), std::string::npos) << log.lines()[0];
    }
}

TEST(PropertyList, MissingFileIsNamedInTheLog) {
    LogCapture log;
    Value out;
    EXPECT_FALSE(PropertyList::readFile(dataPath("plist/does-not-exist.plist"), out));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("does-not-exist.plist"));
}

TEST(PropertyList, LaterDuplicateKeyWins) {
    Value out;
    ASSERT_TRUE(PropertyList::readString(
        "<plist><dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict></plist>", out));
    EXPECT_EQ(out["a"].asInteger(), 2);
}
