// The fourth course: a windward–leeward lap, then the triangle, round three buoys.
#pragma once

#include "race/ZAbstractCourse.h"

class ZOlympicCourse : public ZAbstractCourse {
public:
    // Made from the course registry's record "Olympic".
    ZOlympicCourse();
};
