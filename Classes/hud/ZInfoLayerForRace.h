// The race's head-up display: in the top-left corner the course minimap and, to its right, the level
// with its time limit, the race time, the wind strength and an arrow turning to the wind's direction;
// in the top-right corner the pause button, which answers after the dialogs and before the steering.
// Its owner calls its tick on every race tick. Needs the frames "Arrow.png", "PauseButton.png",
// "PauseButtonSelected.png", "PlayButton.png" and "PlayButtonSelected.png" besides the minimap's.
#pragma once

#include <sys/time.h>

#include <vector>

#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {
class Label;
class Menu;
class MenuItemImage;
class Sprite;
}  // namespace eng

class ZRace;
class ZSailingFieldLayer;
class ZMarkPointer;
class ZSailingFieldMapLayer;

class ZInfoLayerForRace : public eng::Layer {
public:
    static constexpr float kMargin = 7.f;
    static constexpr float kArrowLeftOfMap = 42.f;
    static constexpr float kArrowBelowWind = 28.f;
    static constexpr int kPauseTouchPriority = -90;
    static constexpr float kArrowTintDuration = 0.3f;
    static constexpr float kArrowTurnDuration = 0.7f;
    static constexpr eng::Color3B kArrowFlashColour{255, 193, 30};

    // The pause button calls `pauseCallback` on `pauseTarget` (not retained: it owns this layer) with
    // the button as the sender. Neither the race nor the field is owned.
    static ZInfoLayerForRace* create(ZRace* race, ZSailingFieldLayer* field, eng::Ref* pauseTarget,
                                     eng::CallbackFunction pauseCallback);
    bool init(ZRace* race, ZSailingFieldLayer* field, eng::Ref* pauseTarget,
              eng::CallbackFunction pauseCallback);

    // The race tick: race time, wind, the minimap, then the pointer to the next mark.
    void update(float dt) override;
    // Places the minimap, the lines, the wind arrow and the pause button from the window's top edge;
    // again whenever the window changes size.
    void layOut();
    // Shows `time` in the time line.
    void showRaceTime(timeval time);
    // Shows the wind's strength and, unless the arrow is still turning, turns it to the wind.
    void showWind(eng::Vec2 wind);

    // The height of the band at the top of the window that the minimap, the lines, the wind arrow and
    // the pause button cover, with a margin below them.
    float hudHeight() const;
    // What the minimap, the lines, the wind arrow and the pause button cover, window units.
    std::vector<eng::Rect> hudRects() const;

    // The pause button shows the play picture instead (a watched replay, paused), or the pause picture.
    void showPlayButton(bool play);

    // Pause and resume this layer's own timers and actions (not its children's).
    void pause();
    void resume();

    eng::Label* levelLabel() const { return m_levelLabel; }
    eng::Label* timeLabel() const { return m_timeLabel; }
    eng::Label* windLabel() const { return m_windLabel; }
    eng::Sprite* windArrow() const { return m_windArrow; }
    ZSailingFieldMapLayer* mapLayer() const { return m_mapLayer; }
    eng::Menu* pauseMenu() const { return m_pauseMenu; }
    ZMarkPointer* markPointer() const { return m_markPointer; }

private:
    ZInfoLayerForRace() = default;
    eng::Label* addInfoLine(const char* text);
    void addPauseButton();

    ZRace* m_race = nullptr;
    eng::Ref* m_pauseTarget = nullptr;
    eng::CallbackFunction m_pauseSelector = nullptr;
    ZSailingFieldMapLayer* m_mapLayer = nullptr;  // child
    eng::Label* m_timeLabel = nullptr;            // child
    eng::Sprite* m_windArrow = nullptr;           // child
    eng::Label* m_windLabel = nullptr;            // child
    eng::Label* m_levelLabel = nullptr;           // child
    eng::Menu* m_pauseMenu = nullptr;             // child
    eng::MenuItemImage* m_pauseButton = nullptr;  // child of m_pauseMenu
    ZMarkPointer* m_markPointer = nullptr;        // child
};
