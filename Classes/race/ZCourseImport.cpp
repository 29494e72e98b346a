/*
 * Takes a player's picked files through three steps: names, number and sizes are judged in memory,
 * the files are written to a staging folder where the map is checked, and only then are they moved
 * into the course folder. The steps report by a problem text, and import goes on only while that
 * text is empty. A pick that gets as far as staging has its staging folder removed at the end,
 * whether it was kept or not.
 */
#include "race/ZCourseImport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/Texture.h"
#include "race/ZCourseCheck.h"
#include "race/ZCourseFile.h"
#include "race/ZCourseRegistry.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kLongestName = 100;
const char* const kMapAndPictures = "pick one course map (.tmx) and the tileset pictures it uses";

bool writeWhole(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only then, as on a full
    // disk, still shows in the stream's state.
    out.close();
    return bool(out);
}

// Gives the first map among the files. import dereferences the result without a test, which holds
// only because problemOfThePick has already insisted on exactly one map. The pointer leads into
// the vector, so it lasts only while that is unchanged.
const ZCourseImport::File* theMap(const std::vector<ZCourseImport::File>& files) {
    const auto map = std::find_if(files.begin(), files.end(), [](const ZCourseImport::File& f) {
        return ZCourseFile::isMapFile(f.name);
    });
    return map == files.end() ? nullptr : &*map;
}

// A course kept from a pick must draw as well: the problem of a picture it lacks, or "".
std::string firstMissingPicture(const std::string& map) {
    // readPlayerCourse passes on only blocking problems, so a missing picture that does not block
    // has to be looked for here.
    for (const ZCourseCheck::Problem& problem : ZCourseCheck::check(map)) {
        if (problem.missingPicture) {
            return problem.text;
        }
    }
    return "";
}

}  // namespace

bool ZCourseImport::isCourseFileName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName || name.front() == '.') {
        return false;
    }
    for (const char c : name) {
        // With no slash allowed and no dot in front, a name cannot lead out of the folder it is
        // joined to. Letters outside ASCII are refused as well, since their bytes fall in none of
        // these ranges.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == ' ' || c == '.' || c == '-' || c == '_';
        if (!plain) {
            return false;
        }
    }
    // Only the last dot counts, and case matters: "bay.tmx.png" is taken as a picture, "bay.PNG"
    // is refused.
    const std::string extension = fs::path(name).extension().string();
    return extension == ".tmx" || extension == ".tsx" || extension == ".tx" || extension == ".png";
}

std::string ZCourseImport::problemOfThePick(const std::vector<File>& files) {
    if (files.empty()) {
        return "no file was picked: " + std::string(kMapAndPictures);
    }
    if (files.size() > kMostFiles) {
        return std::to_string(files.size()) +
               " files were picked, more than a course has: " + kMapAndPictures;
    }
    std::set<std::string> names;
    size_t maps = 0;
    for (const File& file : files) {
        if (!isCourseFileName(file.name)) {
            // The name is cut because a refused one can be of any length.
            return "\"" + file.name.substr(0, kLongestName) +
                   "\" is not a course file: name it with letters, digits, spaces, dots, dashes and "
                   "underscores, ending in .tmx, .tsx, .tx or .png";
        }
        // The limit is 4 << 20 = 4194304 bytes, and a file of exactly that size passes; shifting
        // back by 20 gives the 4 in the message.
        if (file.bytes.size() > kMostBytesPerFile) {
            return file.name + " is larger than " + std::to_string(kMostBytesPerFile >> 20) +
                   " MB, more than a course needs";
        }
        // Two files of one name would overwrite each other in staging, and keep would then find
        // nothing left to move for the second.
        if (!names.insert(file.name).second) {
            return file.name + " was picked twice";
        }
        maps += ZCourseFile::isMapFile(file.name) ? 1 : 0;
    }
    if (maps != 1) {
        return std::string(maps == 0 ? "no map was picked: " : "several maps were picked: ") +
               kMapAndPictures;
    }
    return "";
}

std::string ZCourseImport::stage(const std::vector<File>& files, const std::string& courseFolder,
                                 const std::string& staging) {
    std::error_code error;
    // Folder numbers begin again at 1 in each run, so a folder left by an interrupted run may
    // stand here. It must go first, because create_directories returns false for a folder that
    // already exists, and that counts as a failure below.
    fs::remove_all(staging, error);
    if (!fs::create_directories(staging, error)) {
        return "the course could not be kept: no folder " + staging + " (" + error.message() + ")";
    }
    // What the courses kept before use may serve this one too (the sea's picture picked once).
    for (const auto& entry : fs::directory_iterator(courseFolder, error)) {
        const std::string name = entry.path().filename().string();
        // Other maps are left behind, as only the picked one is to be checked. A copy that fails
        // does not stop the staging, and a course folder that does not exist yet simply gives no
        // entries.
        if (entry.is_regular_file(error) && isCourseFileName(name) && !ZCourseFile::isMapFile(name)) {
            fs::copy_file(entry.path(), fs::path(staging) / name, fs::copy_options::overwrite_existing,
                          error);
        }
    }
    for (const File& file : files) {
        if (!writeWhole(fs::path(staging) / file.name, file.bytes)) {
            return "the course could not be kept: " + file.name + " could not be written";
        }
    }
    return "";
}

std::string ZCourseImport::keep(const std::vector<File>& files, const std::string& staging,
                                const std::string& courseFolder) {
    std::error_code error;
    // An error here is not reported by itself: without the folder the first rename below fails and
    // gives the message.
    fs::create_directories(courseFolder, error);
    // The map last, so that a course listed has every file it names.
    std::vector<const File*> order;
    for (const File& file : files) {
        order.push_back(&file);
    }
    std::stable_partition(order.begin(), order.end(),
                          [](const File* f) { return !ZCourseFile::isMapFile(f->name); });
    for (const File* file : order) {
        // A rename replaces a file of the same name but does not copy between file systems, so the
        // staging folder has to lie on the same one as the course folder. The first failure ends
        // the loop with the map, being last, still unmoved.
        fs::rename(fs::path(staging) / file->name, fs::path(courseFolder) / file->name, error);
        if (error) {
            return "the course could not be kept: " + file->name + " (" + error.message() + ")";
        }
    }
    return "";
}

ZCourseImport::Result ZCourseImport::import(const std::vector<File>& files, const std::string& courseFolder) {
    Result result;
    result.problem = problemOfThePick(files);
    if (!result.problem.empty()) {
        return result;
    }
    std::string folder = fs::absolute(courseFolder).lexically_normal().string();
    // The trailing slash must go before parent_path is taken: the parent of "/data/courses/" is
    // "/data/courses", which would put staging inside the course folder, while that of
    // "/data/courses" is "/data", giving "/data/courses-being-added-1".
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    // A folder of its own for each pick: the pictures read from an earlier one may still be cached
    // under its name until the frame ends, and must not stand for this pick's.
    static int picks = 0;
    const std::string stagingPrefix = fs::path(folder).parent_path().string() + "/courses-being-added-";
    eng::TextureCache::removeUnusedTexturesIn(stagingPrefix);
    const std::string staging = stagingPrefix + std::to_string(++picks);
    const File& map = *theMap(files);
    result.problem = stage(files, folder, staging);
    if (result.problem.empty()) {
        const std::string stagedMap = (fs::path(staging) / map.name).string();
        const std::string missingPicture = firstMissingPicture(stagedMap);
        const ZCourseRegistry::PlayerCourse course = ZCourseRegistry::readPlayerCourse(stagedMap);
        if (!course.record || !missingPicture.empty()) {
            // A course that gives no record is explained by its own problem; the missing picture
            // is named only when the course could otherwise be raced.
            result.problem = map.name + ": " + (course.record ? missingPicture : course.problem);
        } else {
            result.problem = keep(files, staging, folder);
            // The record was read in staging, so its tileMapFile points into a folder about to be
            // removed. Only the name is taken from it; mapFile is built from the course folder
            // below.
            result.courseName = course.record->name;
        }
    }
    std::error_code error;
    // After a successful keep this still has work to do, as the copies of earlier courses' files
    // were not moved.
    fs::remove_all(staging, error);
    result.added = result.problem.empty();
    result.mapFile = result.added ? (fs::path(folder) / map.name).string() : "";
    return result;
}
