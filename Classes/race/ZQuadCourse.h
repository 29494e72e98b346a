// A course announced as coming soon: the buoys of its map in the order of their names.
#pragma once

#include "race/ZAbstractCourse.h"

class ZQuadCourse : public ZAbstractCourse {
public:
    ZQuadCourse();

protected:
    void reviewBuoyPath() override;
};
