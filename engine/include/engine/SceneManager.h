// Runs scenes and the frame loop: the running scene, replacement on the next frame (no transition), pause and
// resume, end, stop/start of the frame animation, window and frame size, design resolution with the
// show-all policy (the whole design area is visible, letterboxed), and the frame interval.
// A host drives it: one drawFrame() per display frame.
#pragma once

#include <functional>

#include "engine/Types.h"

namespace eng {

class Renderer;
class Scene;

class SceneManager {
public:
    static SceneManager& instance();

    void runWithScene(Scene* scene);
    // The new scene becomes the running one at the start of the next frame (never in the middle of the
    // call-back that asked for it); the old one exits, is cleaned up and released, then the new one enters.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const;
    // Paused: schedules and actions stop, drawing goes on.
    void pause();
    void resume();
    bool isPaused() const;
    // Asks the host to quit after this frame.
    void end();
    bool hasEnded() const;
    // Stopped: the host delivers no frames until startAnimation().
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const;

    // Frame size in pixels (the output surface); set by the host.
    void setFrameSize(const Size& pixels);
    Size getFrameSize() const;
    // Design resolution with the show-all policy.
    void setDesignResolutionSize(float width, float height);
    // Window size in design units (equal to the design resolution once set, else the frame size).
    Size getWinSize() const;
    // Where the design area lands inside the frame, in pixels.
    Rect getViewportInPixels() const;
    // Frame pixels (origin at the top-left corner, y down) → scene coordinates (y up), for hosts
    // converting mouse and touch positions. Points in the letterbox bars map outside the window.
    Vec2 convertFramePointToScene(Vec2 framePixel) const;

    // Makes a pending replacement scene the running one, advances schedules and then actions by dt
    // (unless paused), draws the running scene between the renderer's beginFrame and endFrame (the host
    // presents), and drains the release pool.
    void drawFrame(Renderer& renderer, float dt);
    // The same frame without drawing: headless runs that only need the simulation (races, flows)
    // skip the software rasteriser and draw only when a picture is asked for.
    void updateFrame(float dt);
    // Draws the running scene as it stands, advancing nothing.
    void drawCurrentScene(Renderer& renderer);
    int drawCallsLastFrame() const;

    void setDisplayStats(bool) {}

    // Drops the running scene and all scheduled work, and forgets the design resolution and frame
    // interval the game set (used by tests and at shutdown).
    void reset();

private:
    SceneManager() = default;
    void applyPendingScene();
    void advance(float dt);
    float designScale() const;

    Scene* m_runningScene = nullptr;  // retained
    Scene* m_nextScene = nullptr;     // retained until it runs
    bool m_paused = false;
    bool m_ended = false;
    bool m_animating = true;
    double m_animationInterval = 1.0 / 60.0;
    Size m_frameSize;
    Size m_designSize;  // zero until a design resolution is set
    int m_drawCalls = 0;
};

}  // namespace eng
