#include "WebProbe.h"

#include <emscripten.h>

#include <cstdio>

#include "ZRaceAgainstTime.h"
#include "ZRaceScene.h"
#include "ZSailingFieldLayer.h"

namespace {

EM_JS(void, tellPageOfFrame, (double workMilliseconds), {
    if (Module.onGameFrame) Module.onGameFrame(workMilliseconds);
});

}  // namespace

void WebProbe::frameDrawn(double workMilliseconds) { tellPageOfFrame(workMilliseconds); }

extern "C" EMSCRIPTEN_KEEPALIVE const char* brisavelProbe() {
    static char text[160];
    ZRaceScene* scene = ZRaceScene::getCurrentRaceScene();
    if (!scene || !scene->race() || !scene->fieldLayer()) {
        std::snprintf(text, sizeof text, "{\"scene\":\"other\"}");
        return text;
    }
    const timeval time = scene->race()->raceTime();
    std::snprintf(text, sizeof text, "{\"scene\":\"race\",\"paused\":%s,\"heading\":%.3f,\"raceTime\":%.3f}",
                  scene->race()->isPaused() ? "true" : "false", double(scene->fieldLayer()->getPlayerBoatAngle()),
                  double(time.tv_sec) + double(time.tv_usec) / 1e6);
    return text;
}
