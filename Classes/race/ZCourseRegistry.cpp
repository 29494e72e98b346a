#include "race/ZCourseRegistry.h"

#include "race/ZBasicCourse.h"
#include "race/ZOlympicCourse.h"
#include "race/ZQuadCourse.h"
#include "race/ZTriangleCourse.h"

const std::vector<std::string>& ZCourseRegistry::courseNames() {
    static const std::vector<std::string> names{"Basic", "Triangle", "Quad", "Olympic"};
    return names;
}

ZAbstractCourse* ZCourseRegistry::makeCourse(const std::string& name) {
    if (name == "Basic") {
        return new ZBasicCourse();
    }
    if (name == "Triangle") {
        return new ZTriangleCourse();
    }
    if (name == "Quad") {
        return new ZQuadCourse();
    }
    if (name == "Olympic") {
        return new ZOlympicCourse();
    }
    return nullptr;
}
