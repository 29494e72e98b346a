#include "race/ZBasicCourse.h"

#include "engine/Log.h"
#include "race/ZRaceLevel.h"
#include "race/ZRaceLevelConfig.h"

namespace {
constexpr const char* kCourseName = "Basic";
}

ZBasicCourse::ZBasicCourse()
    : ZAbstractCourse(new ZRaceLevel(kCourseName), kCourseName, "BasicCourseButton.png",
                      "BasicCourseButtonSelected.png", "TileMaps/sailingField_basic.tmx", COURSE_AVAILABLE) {
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(160, 40.0f, 30));
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(140, 40.0f, 35));
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(120, 40.0f, 40));
}

void ZBasicCourse::reviewBuoyPath() {
    if (m_buoys.size() != 2) {
        eng::logWarning(eng::LogCategory::Content, "Stick buoy path should have two buoys");
        return;
    }
    m_buoys = {m_buoys[0], m_buoys[1], m_buoys[0], m_buoys[1]};
}
