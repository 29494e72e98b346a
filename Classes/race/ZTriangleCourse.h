// The second course: the buoys of its map in the order of their names.
#pragma once

#include "race/ZAbstractCourse.h"

class ZTriangleCourse : public ZAbstractCourse {
public:
    ZTriangleCourse();

protected:
    void reviewBuoyPath() override;
};
