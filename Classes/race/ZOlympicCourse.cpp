#include "race/ZOlympicCourse.h"

#include "engine/Log.h"
#include "race/ZRaceLevel.h"
#include "race/ZRaceLevelConfig.h"

namespace {
constexpr const char* kCourseName = "Olympic";
}

ZOlympicCourse::ZOlympicCourse()
    : ZAbstractCourse(new ZRaceLevel(kCourseName), kCourseName, "OlympicCourseButton.png",
                      "OlympicCourseButtonSelected.png", "TileMaps/sailingField_olympic.tmx",
                      COURSE_COMING_SOON) {
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(160, 40.0f, 40));
    getRaceLevel()->addLevelConfig(ZRaceLevelConfig(150, 35.0f, 40));
}

void ZOlympicCourse::reviewBuoyPath() {
    if (m_buoys.size() != 3) {
        eng::logWarning(eng::LogCategory::Content, "Olympic buoy path should have three buoys, found %zu",
                        m_buoys.size());
        return;
    }
    m_buoys = {m_buoys[0], m_buoys[1], m_buoys[0], m_buoys[2], m_buoys[1]};
}
