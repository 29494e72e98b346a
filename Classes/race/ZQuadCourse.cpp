/*
 * Takes the whole course from its shipped registry record, adding nothing.
 */
#include "race/ZQuadCourse.h"

#include "race/ZCourseRegistry.h"

ZQuadCourse::ZQuadCourse() : ZAbstractCourse(ZCourseRegistry::shippedRecord("Quad")) {}
