// The page's replays: a replay file the player opened in the page (web/page.js writes it into the
// program's file system first) is watched in the game, in place of the screen on the stage. Export
// goes the other way, from the game (race/ZReplayExport), as a download.
#include <emscripten.h>

#include "ui/ZReplayWatch.h"

// 1 when the replay at `path` is on the stage; 0, with one log line, when it cannot be watched.
extern "C" EMSCRIPTEN_KEEPALIVE int brisavelWatchReplayFile(const char* path) {
    return ZReplayWatch::watchFile(path) ? 1 : 0;
}
