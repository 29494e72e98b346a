// The one application object the hosts notify.
#include "engine/Application.h"

#include "engine/Log.h"

namespace eng {

namespace {
// Keeps a pointer to the application object built last, without owning it; it is null before the
// first one.
Application* s_instance = nullptr;
}

Application::Application() {
    if (s_instance)
        logWarning(LogCategory::Engine, "Application: a second application object replaces the first");
    s_instance = this;
}

Application::~Application() {
    // An object that has been replaced must not clear its successor's pointer.
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::instance() {
    return s_instance;
}

}  // namespace eng
