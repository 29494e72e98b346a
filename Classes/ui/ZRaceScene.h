// The scene in which one race runs: it builds the sailing field, the zoom and steering layer and the
// race information, plays the music, ticks the race in fixed steps of ZConfig::updateFrequency()
// whatever the frame rate (every frame runs as many steps as the time since the last one holds), ends
// the race three seconds of steps after a successful arrival (at once on a timeout) with the race end
// dialog, and pauses and resumes the race with the pause dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "race/ZGhostTrack.h"
#include "ui/ZAbstractSceneLayer.h"

namespace eng {
class SettingsStore;
}

class ZGhostLayer;
class ZHudFade;
class ZInfoLayerForRace;
class ZRaceAgainstTime;
class ZSailingAidLayer;
class ZSailingFieldLayer;
class ZWatchControls;
class ZZoomLayer;

class ZRaceScene : public ZAbstractSceneLayer {
public:
    static constexpr float kDelayAfterSuccess = 3.0f;
    // At most this many fixed steps per scheduled call, so a stall does not make the race run ahead.
    static constexpr int kMaxStepsPerCall = 5;

    // Takes ownership of `race`; the layers are made when the scene is initialised and enters.
    explicit ZRaceScene(ZRaceAgainstTime* race);
    // Unschedules the tick and destroys the race.
    ~ZRaceScene() override;

    // The race sails against `ghost` (another player's record) instead of the player's own stored
    // ghost; before the scene enters the stage.
    void setGhost(ZGhostTrack ghost) { m_givenGhost = std::move(ghost); }

    // Builds the sailing field; false (with one log line) when the course's map cannot be laid out.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The HUD and the sailing aid's hint are laid out again for the new window, and the dialog on the
    // stage built again; the field's view follows the window at every step.
    void windowDidResize() override;

    // The race scene on the stage, or null.
    static ZRaceScene* getCurrentRaceScene();
    // Loads the race's sprite sheets and physics shapes.
    static void loadGraphics();

    // The tick of every frame: runs as many fixed race steps as the elapsed time holds, none while a
    // dialog is open.
    void updateIfNecessary(float dt);
    // One race step of `dt` seconds: field, camera, information, then the race's status.
    void update(float dt) override;

    // Pauses the race and everything of the scene that moves; false when the race refuses to pause.
    bool pause();
    // pause(), then the pause dialog when it succeeded; the pause button's call-back.
    void pauseRace(eng::Ref* sender = nullptr);
    // Closes the pause dialog and resumes the scene; the race's stopwatch runs again with the field,
    // once the dialog has left, so a pause costs no race time. The pause dialog's play call-back.
    void resumeRace(eng::Ref* sender = nullptr);

    ZRaceAgainstTime* race() const { return m_race; }
    ZSailingFieldLayer* fieldLayer() const { return m_fieldLayer; }
    ZZoomLayer* zoomLayer() const { return m_zoomLayer; }
    ZInfoLayerForRace* infoLayer() const { return m_infoLayer; }
    ZGhostLayer* ghostLayer() const { return m_ghostLayer; }
    // The write that stores this race's run as the ghost if it beats the stored one (ZGhostLayer).
    std::function<void(eng::SettingsStore&)> ghostWrite() const;
    // Null when the sailing aid is off for this race.
    ZSailingAidLayer* sailingAidLayer() const { return m_sailingAidLayer; }
    // Race steps run since the scene entered the stage.
    long steps() const { return m_steps; }

    // Before the scene is shown: its race is a replay watched, not raced (the race follows the replay
    // it was given). The field takes no steering, the pause button pauses and plays in place, the
    // watch controls sail at 1, 2 or 4 times, and their back button, or the race's end (three seconds
    // of steps after an arrival, at once on a timeout), calls `leave` once instead of the end dialog.
    void watch(const std::string& title, std::function<void()> leave);
    bool isWatching() const { return static_cast<bool>(m_leaveWatch); }
    // Race steps per step's time: 1, 2 or 4.
    void setPlaybackSpeed(int speed);
    int playbackSpeed() const { return m_playbackSpeed; }
    // The pause button's call-back while watching: the steps stop where they are, or go on.
    void toggleWatchPause(eng::Ref* sender = nullptr);
    bool isWatchPaused() const { return m_watchPaused; }
    // Null unless watching.
    ZWatchControls* watchControls() const { return m_watchControls; }
    // The watch controls' "Export": the watched replay as a file (the data folder's "replays/", or a
    // download in the page), said where in the controls.
    void exportWatched();

    // How much of the HUD (the race information, the pointer, the helm, the sailing aid) shows: none
    // while a dialog covers the race, coming back when the race does; 0 to 255.
    uint8_t hudOpacity() const;

private:
    void buildLayers();
    // After a step: the poses the field is drawn between from now on.
    void keepStepPoses();
    void buildWatchControls();
    void leaveWatch();
    void sayWhetherWatchedAsRecorded();

    ZRaceAgainstTime* m_race;
    ZZoomLayer* m_zoomLayer = nullptr;              // child
    ZSailingFieldLayer* m_fieldLayer = nullptr;     // retained from init until destruction
    ZInfoLayerForRace* m_infoLayer = nullptr;       // child of the zoom layer
    ZGhostLayer* m_ghostLayer = nullptr;            // child of the field
    ZSailingAidLayer* m_sailingAidLayer = nullptr;  // child of the field
    ZHudFade* m_hudFade = nullptr;                  // child
    std::optional<ZGhostTrack> m_givenGhost;
    long m_stepsAfterSuccess = 0;
    double m_unsteppedTime = 0.;
    bool m_resumePending = false;  // play was pressed; the race resumes when the pause dialog has gone
    bool m_pauseAgain = false;     // a pause was asked while the pause dialog was leaving
    long m_steps = 0;
    std::function<void()> m_leaveWatch;  // set while watching a replay
    std::string m_watchTitle;
    ZWatchControls* m_watchControls = nullptr;  // child, while watching
    int m_playbackSpeed = 1;
    bool m_watchPaused = false;
    bool m_watchLeft = false;

    static ZRaceScene* s_currentRaceScene;
};
