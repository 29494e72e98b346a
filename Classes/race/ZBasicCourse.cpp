/*
 * Builds a course from the registry's shipped record and words its own buoy-count warning.
 */
#include "race/ZBasicCourse.h"

#include "engine/Log.h"
#include "race/ZCourseRegistry.h"

ZBasicCourse::ZBasicCourse() : ZAbstractCourse(ZCourseRegistry::shippedRecord("Basic")) {}

void ZBasicCourse::logWrongBuoyCount() const {
    eng::logWarning(eng::LogCategory::Content, "Stick buoy path should have two buoys");
}
