// The first course: two laps around two buoys.
#pragma once

#include "race/ZAbstractCourse.h"

class ZBasicCourse : public ZAbstractCourse {
public:
    ZBasicCourse();

protected:
    void reviewBuoyPath() override;
};
