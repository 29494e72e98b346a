// Course files handed to the game (the page's course picker) are kept in the players' course folder
// only when their map can be raced; anything else changes nothing there and says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/race_fixtures.h"
#include "race/ZCourseImport.h"
#include "race/ZCourseRegistry.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the comparisons exact, line ends and picture data included. A file that cannot
// be opened gives an empty string and no error, so a kept file that vanished shows as a difference
// from its earlier bytes.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The template that players start from: its map and its sea's picture.
ZCourseImport::File templateFile(const std::string& name) {
    return {name, bytesOf(fs::path(BRISAVEL_DEFAULT_ASSET_DIR) / "CourseTemplate" / name)};
}

class CourseImport : public FreshStoreTest {
protected:
    std::string folder() const { return ZCourseRegistry::playerCourseFolder(); }
    // The files of the course folder, by name.
    std::vector<std::string> kept() const {
        std::vector<std::string> names;
        std::error_code error;
        // With an error code, a folder that does not exist gives an empty walk instead of an
        // exception, so kept() also works when nothing was ever added. The order of a directory is
        // unspecified, hence the sort before comparing.
        for (const auto& entry : fs::directory_iterator(folder(), error)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(CourseImport, TheTemplatePickedWithItsPictureIsKeptAndListed) {
    const ZCourseImport::Result result =
        ZCourseImport::import({templateFile("my-course.tmx"), templateFile("sea_tiles.png")}, folder());
    ASSERT_TRUE(result.added) << result.problem;
    // The name comes from inside the map and not from the file name my-course.tmx.
    EXPECT_EQ(result.courseName, "My course");
    EXPECT_EQ(kept(), (std::vector<std::string>{"my-course.tmx", "sea_tiles.png"}));
    const std::vector<ZCourseRegistry::PlayerCourse> courses = ZCourseRegistry::playerCourses();
    ASSERT_EQ(courses.size(), 1u);
    ASSERT_TRUE(courses[0].record);
    EXPECT_EQ(courses[0].record->name, "My course");
    EXPECT_EQ(courses[0].file, result.mapFile);
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        EXPECT_EQ(entry.path().filename().string().find("courses-being-added"), std::string::npos)
            << "the staging folder is removed";
    }
}

TEST_F(CourseImport, AMapAloneUsesThePicturesOfCoursesKeptBefore) {
    ASSERT_TRUE(
        ZCourseImport::import({templateFile("my-course.tmx"), templateFile("sea_tiles.png")}, folder())
            .added);
    ZCourseImport::File second = templateFile("my-course.tmx");
    second.name = "second.tmx";
    // 9 is the length of "My course". With another file name and another course name, the picture
    // is all that this pick needs from the course kept before.
    second.bytes.replace(second.bytes.find("My course"), 9, "Second");
    const ZCourseImport::Result result = ZCourseImport::import({second}, folder());
    ASSERT_TRUE(result.added) << result.problem;
    EXPECT_EQ(kept(), (std::vector<std::string>{"my-course.tmx", "sea_tiles.png", "second.tmx"}));
}

// A pick that cannot be a course leaves the course folder as it was: the course kept before stays,
// with its picture, whatever the refused pick held of the same names.
TEST_F(CourseImport, ARefusedPickChangesNothingAndSaysWhy) {
    ASSERT_TRUE(
        ZCourseImport::import({templateFile("my-course.tmx"), templateFile("sea_tiles.png")}, folder())
            .added);
    const std::string mapBefore = bytesOf(fs::path(folder()) / "my-course.tmx");
    const std::string pictureBefore = bytesOf(fs::path(folder()) / "sea_tiles.png");
    // Keeps the name my-course.tmx, as `blank` takes that of the kept picture: a refused pick that
    // was written would land on a kept file and fail the byte comparisons. 11 is the length of the
    // replaced text.
    ZCourseImport::File unraceable = templateFile("my-course.tmx");
    unraceable.bytes.replace(unraceable.bytes.find("type=\"buoy\""), 11, "type=\"Buoy\"");
    const ZCourseImport::File blank{"sea_tiles.png", "not a picture"};
    struct Case {
        const char* what;
        std::vector<ZCourseImport::File> files;
        const char* said;
    };
    // Some picks break several rules, and the expected text fixes which one is named. The 17
    // copies of `blank` also repeat a name and hold no map, yet their number is told, which puts
    // kMostFiles at 16; one map picked twice is told as a repeated name. For second.tmx the
    // unreadable picture picked with it counts, although a readable one of that name is already
    // kept.
    const std::vector<Case> cases = {
        {"nothing", {}, "no file was picked"},
        {"a map that cannot be raced", {unraceable}, "my-course.tmx: object "},
        {"a good map with a picture that is none, read just after the good one",
         {{"second.tmx", mapBefore}, blank},
         "second.tmx: tileset \"sea\": its picture sea_tiles.png cannot be read"},
        {"a map that is no map",
         {{"my-course.tmx", "{\"type\": \"map\"}"}},
         "my-course.tmx: the map cannot be read"},
        {"a name that climbs out of the folder",
         {{"../my-course.tmx", mapBefore}},
         "\"../my-course.tmx\" is not a course file"},
        {"a name with a folder", {{"maps/my-course.tmx", mapBefore}}, "is not a course file"},
        {"a hidden file", {{".my-course.tmx", mapBefore}}, "is not a course file"},
        {"another kind of file",
         {{"my-course.tmx", mapBefore}, {"run.sh", "x"}},
         "\"run.sh\" is not a course file"},
        {"a file too large",
         {{"my-course.tmx", std::string(ZCourseImport::kMostBytesPerFile + 1, ' ')}},
         "my-course.tmx is larger than 4 MB"},
        {"no map", {blank}, "no map was picked"},
        {"two maps", {{"a.tmx", mapBefore}, {"b.tmx", mapBefore}}, "several maps were picked"},
        {"one name twice", {{"my-course.tmx", mapBefore}, {"my-course.tmx", mapBefore}}, "was picked twice"},
        {"too many files", std::vector<ZCourseImport::File>(ZCourseImport::kMostFiles + 1, blank),
         "17 files were picked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZCourseImport::Result result = ZCourseImport::import(c.files, folder());
        EXPECT_FALSE(result.added);
        EXPECT_NE(result.problem.find(c.said), std::string::npos) << result.problem;
        // Compared after each pick and not once at the end, so the trace names the pick that
        // changed the folder.
        EXPECT_EQ(kept(), (std::vector<std::string>{"my-course.tmx", "sea_tiles.png"}));
        EXPECT_EQ(bytesOf(fs::path(folder()) / "my-course.tmx"), mapBefore);
        EXPECT_EQ(bytesOf(fs::path(folder()) / "sea_tiles.png"), pictureBefore);
        EXPECT_FALSE(fs::exists(fs::path(m_folder) / "my-course.tmx")) << "nothing outside the course folder";
    }
}

// The map's picture must come with it, or have come before: a course drawn without its sea is refused.
TEST_F(CourseImport, AMapWithoutItsPictureIsRefusedNamingThePicture) {
    // Nothing was kept before, so no earlier picture can serve this map. The course check calls a
    // missing picture a note; the import refuses the map for it and puts the map's file name in
    // front.
    const ZCourseImport::Result result = ZCourseImport::import({templateFile("my-course.tmx")}, folder());
    EXPECT_FALSE(result.added);
    EXPECT_NE(result.problem.find("my-course.tmx: tileset \"sea\": its picture sea_tiles.png cannot be read"),
              std::string::npos)
        << result.problem;
    EXPECT_TRUE(kept().empty());
}

TEST_F(CourseImport, OnlyPlainCourseFileNamesAreTaken) {
    // Capitals, digits, spaces, hyphens and underscores may stand in a name, and the four endings
    // cover maps, pictures, object templates and tilesets.
    for (const char* name : {"my-course.tmx", "Sea tiles_2.png", "buoy.tx", "sea.tsx"}) {
        EXPECT_TRUE(ZCourseImport::isCourseFileName(name)) << name;
    }
    // The ending must be in lower case and come last, so a.TMX and a.tmx.sh fail, and something
    // must stand before it. Slashes of either kind, a line break and a letter outside ASCII are
    // refused.
    for (const char* name : {"", ".tmx", "../a.tmx", "a/b.tmx", "a\\b.tmx", "/etc/a.tmx", "a.TMX", "a.tmx.sh",
                             "café.tmx", "a\n.tmx", "a.json"}) {
        EXPECT_FALSE(ZCourseImport::isCourseFileName(name)) << name;
    }
    // 101 letters and the ending make 105 characters; as the letters are plain, the name fails by
    // its length.
    EXPECT_FALSE(ZCourseImport::isCourseFileName(std::string(101, 'a') + ".tmx"));
}

}  // namespace
