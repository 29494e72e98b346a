#include "InputRouting.h"

#include "engine/Application.h"
#include "engine/Keyboard.h"

namespace eng::host {
namespace {
bool s_inBackground = false;
}

void dispatchBackKey() { KeyDispatcher::instance().dispatchBackKey(); }

void enterBackground() {
    if (s_inBackground) return;
    s_inBackground = true;
    if (Application* app = Application::instance()) app->applicationDidEnterBackground();
}

void enterForeground() {
    if (!s_inBackground) return;
    s_inBackground = false;
    if (Application* app = Application::instance()) app->applicationWillEnterForeground();
}

}  // namespace eng::host
