// One run of the game, from launch to quit: what the command line chose for every race, the name last
// saved, which the name dialog offers again, and the online board's side when the program named a
// server. The application makes it from its options and hands it to its first scene; each scene hands
// it on to the scene that replaces it. Nothing of a run outlives the run, as a class-wide variable
// would (from one test to the next).
#pragma once

#include <optional>
#include <string>

#include "app/ZOnline.h"
#include "engine/Ref.h"

struct ZSession {
    bool physicsDebug = false;       // every race draws the physics bodies over its field
    std::optional<bool> sailingAid;  // the sailing aid in every race or in none; absent: by progress
    std::string lastUserName;        // the text last saved under a best time, untrimmed; empty before
    eng::RefPtr<ZOnline> online;     // the online board's side while a server is named; null: offline
};
