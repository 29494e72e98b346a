// The second course: three buoys rounded once each, in the order of their names.
#pragma once

#include "race/ZAbstractCourse.h"

class ZTriangleCourse : public ZAbstractCourse {
public:
    // Made from the course registry's record "Triangle".
    ZTriangleCourse();
};
