// Whether a course can be played once it is open, or is only announced.
#pragma once

enum ZCourseStatus : int {
    COURSE_AVAILABLE = 0,
    COURSE_COMING_SOON = 1,
};
