// The third course: four buoys round a quadrilateral, in the order of their names.
#pragma once

#include "race/ZAbstractCourse.h"

class ZQuadCourse : public ZAbstractCourse {
public:
    // Made from the course registry's record "Quad".
    ZQuadCourse();
};
