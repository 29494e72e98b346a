// Where the players' course folder cannot be reached by hand (the browser), the course choice offers a
// button that asks the player for course files. The host says how it asks (the page's file chooser)
// and hands back what the player picked or dropped; the files are kept by ZCourseImport, and the
// course choice on the stage, which listens while it is there, shows the outcome.
#pragma once

#include <functional>
#include <vector>

#include "race/ZCourseImport.h"

class ZCoursePicker {
public:
    using Ask = std::function<void()>;
    using Listener = std::function<void(const ZCourseImport::Result&)>;

    ZCoursePicker() = delete;

    // How the host asks the player for course files; none (the default) offers no button.
    static void setAsk(Ask ask);
    static bool isOffered();
    static void ask();
    // The course choice on the stage; an empty one when it leaves.
    static void setListener(Listener listener);
    // The files the player handed over, kept in the players' course folder when they make a course.
    // True when a course choice on the stage showed the outcome.
    static bool filesPicked(const std::vector<ZCourseImport::File>& files, ZCourseImport::Result& result);
};
