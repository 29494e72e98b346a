// The course check reads a map as the game does and names each mistake: every case below is one change
// to a course that can be raced, and the line that names it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/race_fixtures.h"
#include "race/ZCourseCheck.h"

namespace {

// A 96 × 64 map of 64-point tiles (6144 × 4096 points) with three buoys and both lines, in TMX's
// coordinates (y down from the top edge); the start line's lower edge is 384 points above the map's.
const char* const kGoodCourse = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="96" height="64" tilewidth="64" tileheight="64">
 <properties>
  <property name="name" value="Slalom"/>
  <property name="levels" value="150 130"/>
 </properties>
 <objectgroup id="2" name="Buoy path">
  <object id="1" name="0" type="buoy" x="3048" y="744" width="48" height="48">
   <properties><property name="passingSide" value="top"/></properties>
  </object>
  <object id="2" name="1" type="buoy" x="936" y="2536" width="48" height="48">
   <properties><property name="passingSide" value="left"/></properties>
  </object>
  <object id="3" name="2" type="buoy" x="5160" y="2984" width="48" height="48">
   <properties><property name="passingSide" value="right"/><property name="rounding" value="port"/></properties>
  </object>
 </objectgroup>
 <objectgroup id="3" name="Lines">
  <object id="4" name="start" x="2560" y="3648" width="1024" height="64">
   <properties><property name="startLine" type="int" value="1"/><property name="enteringSide" value="bottom"/></properties>
  </object>
  <object id="5" name="finish" x="4480" y="1920" width="1152" height="64">
   <properties><property name="arrivalLine" type="int" value="1"/><property name="enteringSide" value="bottom"/></properties>
  </object>
 </objectgroup>
</map>
)";

// The first occurrence of `from` in the good course gives way to `to`; the check must then print a
// line holding `said` and report the course as blocked. `from` must therefore match kGoodCourse to
// the letter, spaces and quotes included.
struct Mistake {
    const char* what;
    const char* from;  // text of the good course
    const char* to;    // what it becomes
    const char* said;  // the problem's line contains this
};

// Places are worked out from an object's corner. A buoy at x 6040 has its centre at 6040 + 24 =
// 6064, 80 points from the right edge at 6144; at 6300 the centre is 6324, past it. The start line
// at y 3780 has its middle at 3812, so a boat 200 points lower starts at 4012, 84 points from the
// bottom edge at 4096; in the good course it starts at 3880, 216 points from it. The finish line
// at x 5480 ends at 6632, past the right edge.
const Mistake kMistakes[] = {
    {"a buoy's type in capitals", R"(name="1" type="buoy")", R"(name="1" type="Buoy")",
     "object 2 \"1\": its type (class) is \"Buoy\", so the game does not see it as a buoy: make it \"buoy\""},
    {"a buoy without a type", R"(name="1" type="buoy")", R"(name="1")",
     "object 2 \"1\": its type (class) is \"\""},
    {"the buoys' group renamed", R"(name="Buoy path")", R"(name="Buoys")", "no object layer \"Buoy path\""},
    {"the lines' group renamed", R"(name="Lines")", R"(name="lines")", "no object layer \"Lines\""},
    {"a passing side in capitals", R"(value="top")", R"(value="Top")",
     "object 1 \"0\": passingSide is \"Top\": give right, left, top or bottom"},
    {"no passing side", R"(<property name="passingSide" value="left"/>)", "",
     "object 2 \"1\": passingSide is \"\""},
    {"a rounding that is no side", R"(value="port")", R"(value="sideways")",
     "object 3 \"2\": rounding is \"sideways\""},
    {"a gap in the buoys' names", R"(name="1" type="buoy")", R"(name="3" type="buoy")",
     "no buoy is named \"1\""},
    {"two buoys of one name", R"(name="1" type="buoy")", R"(name="0" type="buoy")",
     "object 2 \"0\": object 1 \"0\" has the same name"},
    {"a buoy named by a word", R"(name="1" type="buoy")", R"(name="one" type="buoy")",
     "object 2 \"one\": a buoy's name is its number"},
    {"a buoy off the map", R"(x="5160" y="2984")", R"(x="6300" y="2984")",
     "object 3 \"2\": its centre lies outside the map"},
    {"a buoy at the map's edge", R"(x="5160" y="2984")", R"(x="6040" y="2984")",
     "object 3 \"2\": its centre lies 80 points from the map's edge"},
    {"a rotated buoy", R"(x="936" y="2536" width="48" height="48")",
     R"(x="936" y="2536" width="48" height="48" rotation="45")", "object 2 \"1\": it is rotated"},
    {"a start line too low to start from", R"(x="2560" y="3648")", R"(x="2560" y="3780")",
     "object 4 \"start\": the boat starts 200 points below the middle of the start line"},
    {"no arrival line", R"(name="arrivalLine")", R"(name="finishLine")", "no arrival line"},
    {"no start line", R"(name="startLine")", R"(name="start")", "no start line"},
    {"a line entered from the top",
     R"(<property name="arrivalLine" type="int" value="1"/><property name="enteringSide" value="bottom"/>)",
     R"(<property name="arrivalLine" type="int" value="1"/><property name="enteringSide" value="top"/>)",
     "object 5 \"finish\": enteringSide is \"top\""},
    {"a rotated arrival line", R"(x="4480" y="1920" width="1152" height="64")",
     R"(x="4480" y="1920" width="1152" height="64" rotation="90")",
     "object 5 \"finish\": it is rotated, and the game lays lines out unrotated"},
    {"a line off the map", R"(x="4480" y="1920")", R"(x="5480" y="1920")",
     "object 5 \"finish\": it lies outside the map"},
    {"a route past the buoys drawn", R"(<property name="levels" value="150 130"/>)",
     R"(<property name="levels" value="150 130"/><property name="route" value="0 1 2 3"/>)",
     "map property \"route\" names buoy 3, and the map has 3 buoys"},
    {"levels that are no time limits", R"(value="150 130")", R"(value="fast")",
     "map property \"levels\" is \"fast\""},
};

class CourseCheck : public FreshStoreTest {
protected:
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the check opens it by its path. A second call in one test writes over the first
    // map.
    std::vector<ZCourseCheck::Problem> check(const std::string& text) {
        const std::string path = m_folder + "/course.tmx";
        std::ofstream(path) << text;
        return ZCourseCheck::check(path);
    }
    // Puts "note: " before the problems that do not block and keeps their order. No problems give
    // an empty string, so an exact comparison also catches an unexpected note, and a failure
    // prints the lines themselves.
    static std::string lines(const std::vector<ZCourseCheck::Problem>& problems) {
        std::string all;
        for (const ZCourseCheck::Problem& problem : problems) {
            all += (problem.blocking ? "" : "note: ") + problem.text + "\n";
        }
        return all;
    }
};

// The baseline for the table of mistakes: if this course were blocked by itself, a blocked result
// there would prove nothing.
TEST_F(CourseCheck, ACourseThatCanBeRacedHasNoProblem) {
    EXPECT_EQ(lines(check(kGoodCourse)), "");
}

TEST_F(CourseCheck, EveryMistakeIsNamedInALineThatStopsTheRace) {
    for (const Mistake& mistake : kMistakes) {
        SCOPED_TRACE(mistake.what);
        std::string text = kGoodCourse;
        const size_t at = text.find(mistake.from);
        // A row whose `from` is not in the good course would change nothing. The assertion ends
        // the whole test, so the rows after it are not tried.
        ASSERT_NE(at, std::string::npos) << mistake.from;
        text.replace(at, std::string(mistake.from).size(), mistake.to);
        const std::vector<ZCourseCheck::Problem> problems = check(text);
        // The text is looked for among all the lines, as one change may bring further problems.
        // blocks() is asked as well because a note could hold the same text and still let the race
        // go on.
        EXPECT_NE(lines(problems).find(mistake.said), std::string::npos) << lines(problems);
        EXPECT_TRUE(ZCourseCheck::blocks(problems)) << lines(problems);
    }
}

TEST_F(CourseCheck, WhatTheGameIgnoresIsANoteThatLetsTheRaceBe) {
    std::string text = kGoodCourse;
    // 20 is the length of the replaced text, so object 3 keeps its id and place. Buoys 0 and 1
    // remain, still numbered without a gap.
    text.replace(text.find(R"(name="2" type="buoy")"), 20, R"(name="rock" type="rock")");
    // The first closing tag is that of the map's own properties, which stand before the object
    // layers. The route returns to buoy 0 and names none above 1, so it adds no line to the exact
    // comparison below.
    text.insert(text.find("</properties>"), R"(<property name="route" value="0 1 0"/>)");
    const std::vector<ZCourseCheck::Problem> problems = check(text);
    EXPECT_EQ(lines(problems), "note: object 3 \"rock\": its type is \"rock\": not a buoy, ignored\n");
    EXPECT_FALSE(ZCourseCheck::blocks(problems));
}

// A course can be raced (and its replays verified) without its tiles' picture, which is then not drawn.
TEST_F(CourseCheck, ATilesetPictureNotBesideTheMapIsANote) {
    std::string text = kGoodCourse;
    // The tileset goes in before the first object layer. Its picture is not written to m_folder,
    // so nothing can be read beside the map.
    text.insert(
        text.find(R"( <objectgroup id="2")"),
        R"(<tileset firstgid="1" name="sea" tilewidth="64" tileheight="64" tilecount="16" columns="4">)"
        R"(<image source="sea_tiles.png" width="256" height="256"/></tileset>)");
    const std::vector<ZCourseCheck::Problem> problems = check(text);
    EXPECT_EQ(lines(problems),
              "note: tileset \"sea\": its picture sea_tiles.png cannot be read, so its tiles are not drawn: "
              "keep it beside the map, as Tiled names it\n");
    ASSERT_EQ(problems.size(), 1u);
    // The flag tells this note from others without reading its text. ZCourseImport is expected to
    // refuse a map for the same problem, although it does not block a race.
    EXPECT_TRUE(problems[0].missingPicture);
    EXPECT_FALSE(ZCourseCheck::blocks(problems));
}

TEST_F(CourseCheck, AMapThatCannotBeReadCannotBeRaced) {
    // JSON in a file named .tmx: the failed parse must give one blocking problem, not a line for
    // each layer and buoy that is absent.
    const std::vector<ZCourseCheck::Problem> problems = check("{\"type\": \"map\"}");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(ZCourseCheck::blocks(problems));
}

}  // namespace
