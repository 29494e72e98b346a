// A course that needs nothing beyond its record: one without a class of its own, such as a player's
// course, whose record comes from its map.
#pragma once

#include "race/ZAbstractCourse.h"

class ZRecordCourse : public ZAbstractCourse {
public:
    explicit ZRecordCourse(const ZCourseRecord& record) : ZAbstractCourse(record) {}
};
