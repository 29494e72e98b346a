/*
 * Takes the whole course from its shipped registry record, adding nothing.
 */
#include "race/ZOlympicCourse.h"

#include "race/ZCourseRegistry.h"

ZOlympicCourse::ZOlympicCourse() : ZAbstractCourse(ZCourseRegistry::shippedRecord("Olympic")) {}
