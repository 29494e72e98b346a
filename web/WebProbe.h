// What the page test can ask the running game, built only into the test's page (site-test/): a JSON
// text with the scene on the stage, the race's state and the boat's heading, where a button is,
// whether a text is shown, and the race runner's autopilot to sail a race.
#pragma once

class WebProbe {
public:
    WebProbe() = delete;

    // After each drawn frame: the autopilot, when the test engaged it, helms the race.
    static void frameDrawn();
};

// For the page: {"scene":"race"|"other","sliding":bool,"paused":bool,"heading":degrees,"raceTime":s}, the
// race's fields only in a race; sliding while a dialog slides in or out (its buttons take no tap).
extern "C" const char* brisavelProbe();
// For the page: {"x":..,"y":..}, the canvas pixel at the centre of the enabled button shown with that
// caption or sprite frame name (or of the text box with that placeholder; or, named "Row: Caption", of
// the button with that caption on the row of the text "Row", as "Music: Off" in the settings), or
// "null".
extern "C" const char* brisavelFind(const char* name);
// For the page test: 1 when a label whose text starts with `text` is shown.
extern "C" int brisavelShows(const char* text);
// For the page test: the race runner's autopilot takes the helm of the running race until it ends; 0
// when no race runs.
extern "C" int brisavelEngageAutopilot();
