// The root layer of every screen: it keeps the stack of modal dialogs (only the top one is on the
// stage; pushes and pops slide them horizontally in 0.75 s), changes scenes at once, purges unused
// sprite frames when it enters or leaves the stage, and quits the game on the back key.
#pragma once

#include <memory>
#include <vector>

#include "app/ZSession.h"
#include "engine/Layer.h"

class ZAbstractDialog;

class ZAbstractSceneLayer : public eng::Layer {
public:
    static constexpr float kSlideDistance = 1636.f;
    static constexpr float kSlideDuration = 0.75f;
    static constexpr float kSlideEaseRate = 1.5f;

    ZAbstractSceneLayer();
    // Removes the dialog on the stage and releases every stacked dialog.
    ~ZAbstractSceneLayer() override;

    void onEnter() override;
    void onExit() override;
    // Quits the game, from every scene, with or without a dialog open.
    void keyBackClicked() override;

    // Puts `dialog` (made with this layer as its scene) on top of the stack and shows it. False, and
    // nothing changes, for a null dialog or while a slide runs.
    bool pushDialog(ZAbstractDialog* dialog);
    // Slides the top dialog out and brings the one below back. False, and nothing changes, on an empty
    // stack or while a slide runs.
    bool popDialog();
    // The dialog just below the top, or null with fewer than two.
    ZAbstractDialog* parentDialog() const;
    // The top dialog (still the top while it slides out after a pop), or null.
    ZAbstractDialog* topDialog() const;
    // True while the stack holds a dialog, a dialog sliding out included.
    bool isDialogOpen() const;
    // True while a push or pop slide runs; pushes and pops asked meanwhile are ignored.
    bool isSliding() const;

    // The window changed size and the design resolution followed it: the layer takes the window's size
    // and the dialog on the stage is built again. Scenes with more to lay out extend it.
    virtual void windowDidResize();
    // The scene layer of the scene on the stage, or null.
    static ZAbstractSceneLayer* running();

    // The run this scene belongs to; shared with the scenes before and after it (a new run's for a layer
    // that was given none).
    ZSession& session();
    // Before the layer is initialised: the application hands its run to the first scene.
    void setSession(std::shared_ptr<ZSession> session) { m_session = std::move(session); }

    // Initialises `layer` (just made with new; its reference is taken over) and makes a new scene of
    // it replace the running one; when it fails to initialise it is destroyed and the running scene
    // stays. Returns whether the scene changes. A scene layer given no session takes the running scene
    // layer's, or a new one when none runs.
    static bool setNewScene(eng::Layer* layer);
    // A button call-back: replaces the running scene by a new home scene.
    void setHomeScene(eng::Ref* sender = nullptr);
    // The same, for callers that have no scene layer at hand.
    static void showHomeScene();

protected:
    std::vector<ZAbstractDialog*> m_dialogs;  // bottom first; each retained

private:
    // Starts the leaving slide of `dialog` towards x = `toX`; `ended` runs on the scene layer with the
    // dialog as the sender when the slide ends.
    void slideOut(ZAbstractDialog* dialog, float toX, void (ZAbstractSceneLayer::*ended)(eng::Ref*));
    // Starts the arriving slide of `dialog` from x = `fromX` to the origin.
    void slideIn(ZAbstractDialog* dialog, float fromX, void (ZAbstractSceneLayer::*ended)(eng::Ref*));
    // Ends of slides; each sender is the dialog that slid.
    void coverEnded(eng::Ref* sender);
    void popEnded(eng::Ref* sender);
    void pushArrived(eng::Ref* sender);
    void popArrived(eng::Ref* sender);

    int m_runningSlides = 0;
    std::shared_ptr<ZSession> m_session;
};
