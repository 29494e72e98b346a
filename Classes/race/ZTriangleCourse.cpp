/*
 * Takes everything about the course from the registry's shipped "Triangle" record.
 */
#include "race/ZTriangleCourse.h"

#include "race/ZCourseRegistry.h"

ZTriangleCourse::ZTriangleCourse() : ZAbstractCourse(ZCourseRegistry::shippedRecord("Triangle")) {}
