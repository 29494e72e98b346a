/*
 * Both call-backs live in function-local statics, built on first use, so the host and a dialog may
 * set them in either order. Picked files are imported first, and the listener then hears the
 * result.
 */
#include "ui/ZCoursePicker.h"

#include <utility>

#include "race/ZCourseRegistry.h"

namespace {

ZCoursePicker::Ask& theAsk() {
    static ZCoursePicker::Ask ask;
    return ask;
}

ZCoursePicker::Listener& theListener() {
    static ZCoursePicker::Listener listener;
    return listener;
}

}  // namespace

void ZCoursePicker::setAsk(Ask ask) {
    theAsk() = std::move(ask);
}

bool ZCoursePicker::isOffered() {
    return bool(theAsk());
}

void ZCoursePicker::ask() {
    if (theAsk()) {
        theAsk()();
    }
}

void ZCoursePicker::setListener(Listener listener) {
    theListener() = std::move(listener);
}

bool ZCoursePicker::filesPicked(const std::vector<ZCourseImport::File>& files,
                                ZCourseImport::Result& result) {
    result = ZCourseImport::import(files, ZCourseRegistry::playerCourseFolder());
    // A copy: the listener may lay its dialog out again, which sets a new one.
    const Listener listener = theListener();
    if (listener) {
        listener(result);
    }
    // False when nobody listened: the files have been through the import and `result` is filled
    // all the same.
    return bool(listener);
}
