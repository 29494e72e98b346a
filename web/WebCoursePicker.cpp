#include "web/WebCoursePicker.h"

#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "race/ZCourseImport.h"
#include "ui/ZCoursePicker.h"

namespace {

constexpr const char* kPickedFile = "/tmp/brisavel-picked-course-file";

std::vector<ZCourseImport::File>& picked() {
    static std::vector<ZCourseImport::File> files;
    return files;
}

EM_JS(void, openPagesFileChooser, (), {
    if (Module.onPickCourseFiles) Module.onPickCourseFiles();
});

// The first `most` bytes of the file at `path`.
std::string firstBytes(const char* path, size_t most) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(most, '\0');
    in.read(bytes.data(), std::streamsize(most));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

}  // namespace

void WebCoursePicker::install() {
    ZCoursePicker::setAsk([] { openPagesFileChooser(); });
}

extern "C" EMSCRIPTEN_KEEPALIVE int brisavelCourseFilesBegin() {
    picked().clear();
    return int(ZCourseImport::kMostBytesPerFile + 1);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* brisavelCourseFilePath() {
    return kPickedFile;
}

extern "C" EMSCRIPTEN_KEEPALIVE int brisavelCourseFileAdd(const char* name) {
    if (picked().size() > ZCourseImport::kMostFiles) return 0;  // already refused for their number
    picked().push_back({name ? name : "", firstBytes(kPickedFile, ZCourseImport::kMostBytesPerFile + 1)});
    std::remove(kPickedFile);
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* brisavelCourseFilesDone() {
    static std::string outcome;
    ZCourseImport::Result result;
    const bool shown = ZCoursePicker::filesPicked(picked(), result);
    picked().clear();
    outcome = shown          ? ""
              : result.added ? "\"" + result.courseName + "\" is one of your courses now"
                             : "Not added: " + result.problem;
    return outcome.c_str();
}
