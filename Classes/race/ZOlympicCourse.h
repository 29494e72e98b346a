// A course announced as coming soon: three buoys sailed 0, 1, 0, 2, 1.
#pragma once

#include "race/ZAbstractCourse.h"

class ZOlympicCourse : public ZAbstractCourse {
public:
    ZOlympicCourse();

protected:
    void reviewBuoyPath() override;
};
