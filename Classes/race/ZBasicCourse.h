// The first course: two laps around two buoys.
#pragma once

#include "race/ZAbstractCourse.h"

class ZBasicCourse : public ZAbstractCourse {
public:
    // Made from the course registry's record "Basic".
    ZBasicCourse();

protected:
    void logWrongBuoyCount() const override;
};
