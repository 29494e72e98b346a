#include "InputRouting.h"

#include "engine/Application.h"
#include "engine/Keyboard.h"
#include "engine/Touch.h"

namespace eng::host {
namespace {
bool s_inBackground = false;
}

void dispatchBackKey() {
    KeyDispatcher::instance().dispatchBackKey();
}

void enterBackground() {
    if (s_inBackground) return;
    s_inBackground = true;
    // A finger held down as the app leaves will never be lifted for us.
    TouchDispatcher::instance().cancelAllTouches();
    if (Application* app = Application::instance()) app->applicationDidEnterBackground();
}

void enterForeground() {
    if (!s_inBackground) return;
    s_inBackground = false;
    if (Application* app = Application::instance()) app->applicationWillEnterForeground();
}

void startInForeground() {
    s_inBackground = false;
}

}  // namespace eng::host
