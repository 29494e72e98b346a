/*
 * Counts a course's buoys from its rounding order: {0, 1, 0, 2, 1} gives 3.
 */
#include "race/ZCourseRecord.h"

#include <algorithm>

int ZCourseRecord::buoysInRoute() const {
    // max_element returns end() for an empty route, which must not be dereferenced.
    return route.empty() ? 0 : *std::max_element(route.begin(), route.end()) + 1;
}
