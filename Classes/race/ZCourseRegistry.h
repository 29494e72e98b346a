// The game's courses by name, in play order: the one place that knows which course classes exist.
// The course sequence, the headless race runner, the tests and the benchmarks all make courses here.
#pragma once

#include <string>
#include <vector>

class ZAbstractCourse;

class ZCourseRegistry {
public:
    ZCourseRegistry() = delete;

    // "Basic", "Triangle", "Quad", "Olympic".
    static const std::vector<std::string>& courseNames();
    // A new course of that name, owned by the caller; null for a name that is not a course.
    static ZAbstractCourse* makeCourse(const std::string& name);
};
