// Course files that a player hands the game (in the browser: picked with the course choice's button or
// dropped on the page), kept in the players' course folder only when their map can be raced. They are
// outside input: their number and sizes are bounded, each is named by a plain file name (never a
// path), and the map is read and checked by the same reader and rules as a map of the course folder,
// in a staging folder beside it that also holds the pictures of the courses kept before, so the course
// folder changes only once the course is known to be good. A picked file replaces a kept one of its
// name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class ZCourseImport {
public:
    struct File {
        std::string name;  // as the player's system names it; only a plain file name is taken
        std::string bytes;
    };
    struct Result {
        bool added = false;
        std::string courseName;  // the course kept
        std::string mapFile;     // its map, in the course folder
        std::string problem;     // why nothing was kept
    };

    static constexpr size_t kMostFiles = 16;
    static constexpr size_t kMostBytesPerFile = size_t(4) << 20;

    ZCourseImport() = delete;

    // Keeps `files` (one map and the tilesets, pictures and templates it names) in `courseFolder` when
    // the map can be raced; otherwise changes nothing and says why.
    static Result import(const std::vector<File>& files, const std::string& courseFolder);
    // A plain file name of a kind a course is made of: letters, digits, spaces, dots, dashes and
    // underscores, not starting with a dot, ending in .tmx, .tsx, .tx or .png.
    static bool isCourseFileName(const std::string& name);

private:
    // Why `files` cannot be a course before any is written, or "".
    static std::string problemOfThePick(const std::vector<File>& files);
    // The staging folder: the course folder's pictures and tilesets, then the picked files over them.
    static std::string stage(const std::vector<File>& files, const std::string& courseFolder,
                             const std::string& staging);
    // Moves the picked files from `staging` into `courseFolder`.
    static std::string keep(const std::vector<File>& files, const std::string& staging,
                            const std::string& courseFolder);
};
