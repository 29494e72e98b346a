// The whole game in the headless host, driven as a player drives it: taps on what the screen shows
// (a button found by its caption or its picture), drags, typed text, the back key and app events.
// It reads what a player sees (the scene, the dialog on top, the texts shown) and never calls into
// the game's objects to move it along. A driver made again on the same data folder is a restart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace eng {
class HeadlessHost;
class MenuItem;
class Node;
}  // namespace eng

class ZAbstractDialog;
class ZAbstractSceneLayer;
class ZApplication;
class ZOnlineTransport;

class GameDriver {
public:
    // Launches the game on `dataDirectory` (kept after the driver goes) at `pixelWidth` × `pixelHeight`,
    // online through `online` when given.
    GameDriver(const std::string& dataDirectory, int pixelWidth = 1280, int pixelHeight = 800, long seed = 7,
               std::shared_ptr<ZOnlineTransport> online = nullptr);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    bool launched() const { return m_launched; }
    eng::HeadlessHost& host() const { return *m_host; }

    // The scene layer on the stage and the dialog on top of its stack (null without one).
    ZAbstractSceneLayer* sceneLayer() const;
    ZAbstractDialog* topDialog() const;
    template <class T>
    T* top() const {
        return dynamic_cast<T*>(topDialog());
    }
    template <class T>
    T* scene() const {
        return dynamic_cast<T*>(sceneLayer());
    }

    // Every text shown on the stage (labels that are visible), in drawing order.
    std::vector<std::string> textsOnScreen() const;
    bool showsText(const std::string& text) const;
    // Whether any shown text contains `part`.
    bool showsTextContaining(const std::string& part) const;

    // Taps the enabled, visible button with this caption, or whose picture is this sprite frame, then
    // lets the screen settle (slides and scene changes). False when no such button is shown.
    bool tapButton(const std::string& caption);
    bool tapPicture(const std::string& frameName);
    // Whether the button is shown and enabled.
    bool buttonEnabled(const std::string& caption) const;
    bool pictureEnabled(const std::string& frameName) const;
    void tapAt(eng::Vec2 point);
    // Taps the middle of the text box on the stage (to start typing); false when none is shown.
    bool tapTextBox();
    // Sails the race on the stage with the autopilot helming by touch drags until the race end
    // dialog is up; false when no race runs or it is not over within `maxSeconds`.
    bool sailRace(double maxSeconds = 400.);
    // Runs frames for `seconds` of virtual time; settle() lasts long enough for any slide.
    void run(double seconds);
    void settle();

private:
    eng::MenuItem* findButton(const std::string& caption) const;
    eng::MenuItem* findPicture(const std::string& frameName) const;
    bool tapItem(eng::MenuItem* item);

    std::unique_ptr<ZApplication> m_app;
    std::unique_ptr<eng::HeadlessHost> m_host;
    bool m_launched = false;
};
