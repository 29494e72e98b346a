/*
 * Lets the page look into the running game and sail it. Each query walks the running scene's node
 * tree afresh and answers with a short JSON text or a 0/1 flag, keeping no node between calls. The
 * one lasting state is the pilot: brisavelEngageAutopilot fills it, and helmPilot, called after
 * each drawn frame, lets it act or drops it. Finding a button passes through three stages: match
 * the name, take the node's centre in the scene, and map that point back to frame pixels.
 */
#include "web/WebProbe.h"

#include <emscripten.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "engine/Label.h"
#include "engine/MenuItemLabel.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextBox.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/Autopilot.h"
#include "racerunner/AutopilotHelm.h"
#include "racerunner/SceneTree.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZRaceScene.h"

namespace {

using SceneTree::shown;
using SceneTree::walk;

// The page test's stand-in sailor: the race runner's autopilot at the helm of one race, acting once
// per race step, as in a headless race; dropped when that race is no longer on the stage or has ended.
struct Pilot {
    // Not owned. helmPilot compares it with the current race scene and does not read through it,
    // so a scene that has gone is harmless here.
    ZRaceScene* scene = nullptr;
    std::unique_ptr<Autopilot> autopilot;
    std::unique_ptr<AutopilotHelm> helm;
    // The race's step count when the helm last acted; -1 differs from a count of 0, so a fresh
    // pilot acts even before the first step.
    long steps = -1;
};
Pilot s_pilot;

// A race that has not yet started counts too, so the autopilot can be engaged ahead of the start.
// The scene and its race must not be null.
bool raceGoesOn(const ZRaceScene* scene) {
    const int status = scene->race()->getRaceStatus();
    return status == RACE_NOT_YET_STARTED || status == RACE_IN_EXECUTION;
}

void helmPilot() {
    if (!s_pilot.helm) return;
    ZRaceScene* scene = ZRaceScene::getCurrentRaceScene();
    // The comparison comes first on purpose: an engaged pilot has a non-null scene, so a null
    // current scene already differs and raceGoesOn never receives it.
    if (scene != s_pilot.scene || !raceGoesOn(scene)) {
        s_pilot = Pilot();
        return;
    }
    // Frames can be drawn without a new race step in between; those must not make the helm act
    // again.
    if (scene->steps() == s_pilot.steps) return;
    s_pilot.steps = scene->steps();
    s_pilot.helm->act();
}

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
}

// A button named "Row: Caption" (the settings' "Music: Off", whose captions repeat from row to row): the
// button with that caption on the row of the shown text "Row".
bool isRowChoice(eng::Node* node, const std::string& name) {
    // The first ": " splits the name: in "Music: Off" it is found at 5, so the caption starts at 7
    // ("Off") and the row is "Music". The caption is compared before the scene is walked, which
    // spares that walk for most buttons.
    const size_t colon = name.find(": ");
    auto* item = dynamic_cast<eng::MenuItemLabel*>(node);
    if (colon == std::string::npos || !item || !item->getLabel() ||
        item->getLabel()->getString() != name.substr(colon + 2))
        return false;
    const std::string row = name.substr(0, colon);
    const float y = centreOf(item).y;
    // Tolerance for being on the same row: with a button 40 high, the row's text must have its
    // centre less than 20 above or below the button's.
    const float halfHeight = item->getContentSize().height / 2.f;
    bool onRow = false;
    walk(eng::SceneManager::instance().getRunningScene(), [&](eng::Node* other) {
        auto* label = dynamic_cast<eng::Label*>(other);
        if (label && label->getString() == row && shown(label) &&
            std::abs(centreOf(label).y - y) < halfHeight)
            onRow = true;
    });
    return onRow;
}

// The row form is tried first, but failing it decides nothing: a caption that itself contains ": "
// can still match whole below. Text boxes and label buttons return their own verdict, so only
// other nodes reach the sprite frame test.
bool isNamed(eng::Node* node, const std::string& name) {
    if (isRowChoice(node, name)) return true;
    if (auto* box = dynamic_cast<eng::TextBox*>(node)) return box->getPlaceholder() == name;
    if (auto* item = dynamic_cast<eng::MenuItemLabel*>(node))
        return item->getLabel() && item->getLabel()->getString() == name;
    // A caption is no frame's name: asking the cache for it would log an error.
    const eng::SpriteFrameCache& frames = eng::SpriteFrameCache::instance();
    const eng::SpriteFrame* frame = frames.hasSpriteFrame(name) ? frames.spriteFrameByName(name) : nullptr;
    auto* item = dynamic_cast<eng::MenuItemSprite*>(node);
    auto* picture = item ? dynamic_cast<eng::Sprite*>(item->getNormalImage()) : nullptr;
    return frame && picture && picture->isFrameDisplayed(frame);
}

// Scene points to frame pixels: the inverse of the scene manager's affine frame-to-scene mapping.
eng::Vec2 frameFromScene(eng::Vec2 scene) {
    // Two probe points suffice because each axis is scaled and shifted by itself. If frame (0,0)
    // maps to (-10,480) and (1,1) to (-9.5,479.5), unit is (0.5,-0.5), and scene point (90,380)
    // gives pixel (200,200); the sign of unit takes care of a flipped y axis.
    const eng::SceneManager& scenes = eng::SceneManager::instance();
    const eng::Vec2 origin = scenes.convertFramePointToScene(eng::Vec2(0, 0));
    const eng::Vec2 unit = scenes.convertFramePointToScene(eng::Vec2(1, 1)) - origin;
    return eng::Vec2((scene.x - origin.x) / unit.x, (scene.y - origin.y) / unit.y);
}

// Whether a dialog of the running scene slides, when its buttons take no tap.
bool dialogSlides() {
    bool sliding = false;
    if (eng::Node* scene = eng::SceneManager::instance().getRunningScene())
        walk(scene, [&](eng::Node* node) {
            auto* layer = dynamic_cast<ZAbstractSceneLayer*>(node);
            if (layer && layer->isSliding()) sliding = true;
        });
    return sliding;
}

}  // namespace

void WebProbe::frameDrawn() {
    helmPilot();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* brisavelProbe() {
    // Static so that the pointer outlives the call; the next call overwrites the text, so the
    // caller has to copy it before asking again.
    static char text[192];
    const char* sliding = dialogSlides() ? "true" : "false";
    ZRaceScene* scene = ZRaceScene::getCurrentRaceScene();
    if (!scene || !scene->race() || !scene->fieldLayer()) {
        std::snprintf(text, sizeof text, "{\"scene\":\"other\",\"sliding\":%s}", sliding);
        return text;
    }
    const timeval time = scene->race()->raceTime();
    // The angle is turned from radians into degrees, and seconds and microseconds are joined: 12 s
    // and 345678 us print as 12.346.
    std::snprintf(text, sizeof text,
                  "{\"scene\":\"race\",\"sliding\":%s,\"paused\":%s,\"heading\":%.3f,\"raceTime\":%.3f}",
                  sliding, scene->race()->isPaused() ? "true" : "false",
                  double(scene->fieldLayer()->getPlayerBoatAngle()) * 180.0 / std::numbers::pi,
                  double(time.tv_sec) + double(time.tv_usec) / 1e6);
    return text;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* brisavelFind(const char* name) {
    static char text[96];
    eng::Node* found = nullptr;
    if (eng::Node* scene = eng::SceneManager::instance().getRunningScene())
        walk(scene, [&](eng::Node* node) {
            auto* item = dynamic_cast<eng::MenuItem*>(node);
            const bool usable = item ? item->isEnabled() : dynamic_cast<eng::TextBox*>(node) != nullptr;
            // The first match in walk order wins; the walk still runs to its end, and later
            // matches are ignored.
            if (!found && usable && shown(node) && isNamed(node, name)) found = node;
        });
    if (!found) return "null";
    const eng::Vec2 pixel = frameFromScene(centreOf(found));
    std::snprintf(text, sizeof text, "{\"x\":%.1f,\"y\":%.1f}", double(pixel.x), double(pixel.y));
    return text;
}

// Matches by prefix, so a label whose ending changes can still be found by its fixed beginning.
extern "C" EMSCRIPTEN_KEEPALIVE int brisavelShows(const char* text) {
    const std::string wanted = text;
    bool seen = false;
    if (eng::Node* scene = eng::SceneManager::instance().getRunningScene())
        walk(scene, [&](eng::Node* node) {
            auto* label = dynamic_cast<eng::Label*>(node);
            if (label && shown(label) && label->getString().starts_with(wanted)) seen = true;
        });
    return seen ? 1 : 0;
}

// A refusal leaves any earlier pilot in place, while success replaces it. Nothing is steered here:
// the first action comes with the next drawn frame.
extern "C" EMSCRIPTEN_KEEPALIVE int brisavelEngageAutopilot() {
    ZRaceScene* scene = ZRaceScene::getCurrentRaceScene();
    if (!scene || !scene->race() || !scene->fieldLayer() || !raceGoesOn(scene)) return 0;
    s_pilot = Pilot();
    s_pilot.scene = scene;
    s_pilot.autopilot = std::make_unique<Autopilot>(scene->race(), scene->fieldLayer());
    s_pilot.helm = std::make_unique<AutopilotHelm>(*s_pilot.autopilot, *scene, AutopilotHelm::Hands::Direct,
                                                   eng::Vec2());
    return 1;
}
