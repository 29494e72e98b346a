/*
 * Drives the whole game in a headless host the way a player would: it finds what is on screen,
 * taps it and lets game time pass. Lookups start at the scene the scene manager is running and
 * walk its node tree afresh on each call, so nothing found is kept between calls. Taps on menu
 * items go through one path: find the item, tap its centre, then settle until slides and
 * background writes are done. The application and the host live as long as the driver, and the
 * host runs the application by reference.
 */
#include "flows/support/GameDriver.h"

#include <algorithm>
#include <functional>

#include "app/ZApplication.h"
#include "app/ZConfig.h"
#include "engine/HeadlessHost.h"
#include "engine/Label.h"
#include "engine/MenuItemLabel.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextBox.h"
#include "racerunner/RaceRunner.h"
#include "racerunner/SceneTree.h"
#include "ui/ZAbstractDialog.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZRaceScene.h"

namespace {

// Longer than a dialog's slide, so that a tap lands on a screen standing still.
constexpr double kSettleSeconds = 0.9;

using SceneTree::shown;
using SceneTree::walk;

eng::Node* runningScene() {
    return eng::SceneManager::instance().getRunningScene();
}

}  // namespace

// Launches the game and settles it on its first screen. A failed launch skips the settling and is
// kept in m_launched, so callers check that before they tap anything.
GameDriver::GameDriver(const std::string& dataDirectory, int pixelWidth, int pixelHeight, long seed,
                       std::shared_ptr<ZOnlineTransport> online) {
    ZApplication::Options appOptions;
    appOptions.seed = seed;
    appOptions.onlineTransport = std::move(online);
    m_app = std::make_unique<ZApplication>(appOptions);
    eng::HeadlessHost::Options options;
    // The game's folders and content also in the programs built on this driver (the monkey, the
    // journey), which have no test program's start to make the product current.
    options.product = ZApplication::product();
    options.pixelWidth = pixelWidth;
    options.pixelHeight = pixelHeight;
    // Room for the window to be resized to a wide phone's.
    options.maxPixelWidth = 2400;
    options.maxPixelHeight = 1080;
    options.userDataDirectory = dataDirectory;
    options.drawEveryFrame = false;
    m_host = std::make_unique<eng::HeadlessHost>(options);
    m_launched = m_host->launch(*m_app);
    if (m_launched) settle();
}

// The host was launched on a reference to the application, so it goes first; the other order would
// leave it holding a destroyed object.
GameDriver::~GameDriver() {
    m_host.reset();
    m_app.reset();
}

// The layer is taken to be the running scene's first child. The result is null without a scene,
// with an empty one, or when that child is of another type.
ZAbstractSceneLayer* GameDriver::sceneLayer() const {
    eng::Node* scene = runningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<ZAbstractSceneLayer*>(scene->getChildren().front());
}

ZAbstractDialog* GameDriver::topDialog() const {
    ZAbstractSceneLayer* layer = sceneLayer();
    return layer ? layer->topDialog() : nullptr;
}

// Collects the strings of shown labels in walk order, duplicates included.
std::vector<std::string> GameDriver::textsOnScreen() const {
    std::vector<std::string> texts;
    if (eng::Node* scene = runningScene()) {
        walk(scene, [&texts](eng::Node* node) {
            if (auto* label = dynamic_cast<eng::Label*>(node); label && shown(label)) {
                texts.push_back(label->getString());
            }
        });
    }
    return texts;
}

// Matches a label's whole string; showsTextContaining takes a part of one.
bool GameDriver::showsText(const std::string& text) const {
    const std::vector<std::string> texts = textsOnScreen();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool GameDriver::showsTextContaining(const std::string& part) const {
    const std::vector<std::string> texts = textsOnScreen();
    return std::any_of(texts.begin(), texts.end(),
                       [&part](const std::string& t) { return t.find(part) != std::string::npos; });
}

eng::MenuItem* GameDriver::findButton(const std::string& caption) const {
    eng::MenuItem* found = nullptr;
    if (eng::Node* scene = runningScene()) {
        walk(scene, [&](eng::Node* node) {
            auto* item = dynamic_cast<eng::MenuItemLabel*>(node);
            // The walk goes on after a match, so the test on found keeps the first of several
            // buttons with the same caption.
            if (!found && item && shown(item) && item->getLabel() &&
                item->getLabel()->getString() == caption) {
                found = item;
            }
        });
    }
    return found;
}

// Recognises a picture button by the frame its normal image displays. A frame name the cache
// doesn't know gives null, just as a button that isn't shown does.
eng::MenuItem* GameDriver::findPicture(const std::string& frameName) const {
    const eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().spriteFrameByName(frameName);
    eng::MenuItem* found = nullptr;
    if (!frame) return nullptr;
    if (eng::Node* scene = runningScene()) {
        walk(scene, [&](eng::Node* node) {
            auto* item = dynamic_cast<eng::MenuItemSprite*>(node);
            if (found || !item || !shown(item)) return;
            if (auto* picture = dynamic_cast<eng::Sprite*>(item->getNormalImage());
                picture && picture->isFrameDisplayed(frame)) {
                found = item;
            }
        });
    }
    return found;
}

// False means either disabled or not found; findButton tells the two apart.
bool GameDriver::buttonEnabled(const std::string& caption) const {
    const eng::MenuItem* item = findButton(caption);
    return item && item->isEnabled();
}

bool GameDriver::pictureEnabled(const std::string& frameName) const {
    const eng::MenuItem* item = findPicture(frameName);
    return item && item->isEnabled();
}

bool GameDriver::tapItem(eng::MenuItem* item) {
    // A missing or disabled item gets no tap and no game time passes. True says only that the tap
    // was sent, not that the game reacted to it.
    if (!item || !item->isEnabled()) return false;
    const eng::Size size = item->getContentSize();
    // The centre is in the item's own coordinates, (100, 40) for a 200 by 80 item, and is
    // converted to world space for the tap.
    tapAt(item->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f)));
    settle();
    return true;
}

bool GameDriver::tapButton(const std::string& caption) {
    return tapItem(findButton(caption));
}

bool GameDriver::tapPicture(const std::string& frameName) {
    return tapItem(findPicture(frameName));
}

// Sends the tap without settling, so a caller that expects a new screen must call settle itself.
void GameDriver::tapAt(eng::Vec2 point) {
    m_host->tap(point);
}

// Taps the first shown text box, and unlike tapItem returns without settling.
bool GameDriver::tapTextBox() {
    eng::TextBox* box = nullptr;
    if (eng::Node* scene = runningScene()) {
        walk(scene, [&box](eng::Node* node) {
            if (auto* b = dynamic_cast<eng::TextBox*>(node); !box && b && shown(b)) box = b;
        });
    }
    if (!box) return false;
    const eng::Size size = box->getContentSize();
    tapAt(box->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f)));
    return true;
}

bool GameDriver::sailRace(double maxSeconds) {
    ZRaceScene* race = ZRaceScene::getCurrentRaceScene();
    if (!race) return false;
    // Dividing seconds by frameFrequency gives a frame count, so that value serves as the seconds
    // per frame. The cast drops any fraction of a frame.
    const int frames = static_cast<int>(maxSeconds / ZConfig::frameFrequency());
    const bool over = RaceRunner::sail(*m_host, race, true, frames);
    settle();
    return over;
}

void GameDriver::run(double seconds) {
    m_host->runFor(seconds);
}

// Passes at least 1.8 seconds of game time, 0.9 on each side of the wait, so a running race moves
// on during it too.
void GameDriver::settle() {
    run(kSettleSeconds);
    // Headless frames outrun the disk: what the game writes in the background (the end dialog's level
    // and ghost) is waited for as a player's time would, and the screen then shows what follows it.
    eng::SettingsStore::instance().waitForBackgroundTransactions();
    run(kSettleSeconds);
}
