#include "race/ZTriangleCourse.h"

#include "race/ZRaceLevel.h"
#include "race/ZRaceLevelConfig.h"

namespace {
constexpr const char* kCourseName = "Triangle";
}

ZTriangleCourse::ZTriangleCourse()
    : ZAbstractCourse(new ZRaceLevel(kCourseName), kCourseName, "TriangeCourseButton.png",
                      "TriangeCourseButtonSelected.png", "TileMaps/sailingField_triangle.tmx",
                      COURSE_AVAILABLE) {
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(140, 40.0f, 35));
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(120, 40.0f, 40));
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(110, 40.0f, 45));
}

// The path is sailed as read.
void ZTriangleCourse::reviewBuoyPath() {}
