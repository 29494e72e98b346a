#include "race/ZQuadCourse.h"

#include "race/ZRaceLevel.h"
#include "race/ZRaceLevelConfig.h"

namespace {
constexpr const char* kCourseName = "Quad";
}

ZQuadCourse::ZQuadCourse()
    : ZAbstractCourse(new ZRaceLevel(kCourseName), kCourseName, "QuadrilateralCourseButton.png",
                      "QuadrilateralCourseButtonSelected.png", "TileMaps/sailingField_quadrilateral.tmx",
                      COURSE_COMING_SOON) {
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(120, 40.0f, 40));
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(110, 35.0f, 40));
}

// The path is sailed as read.
void ZQuadCourse::reviewBuoyPath() {}
