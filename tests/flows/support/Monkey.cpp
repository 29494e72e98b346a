#include "flows/support/Monkey.h"

#include <algorithm>
#include <functional>

#include "app/ZConfig.h"
#include "app/ZPlayerSettings.h"
#include "engine/AudioEngine.h"
#include "engine/HeadlessHost.h"
#include "engine/Log.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SettingsStore.h"
#include "engine/TextBox.h"
#include "flows/support/GameDriver.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "racerunner/Autopilot.h"
#include "racerunner/AutopilotHelm.h"
#include "racerunner/SceneTree.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZAbstractDialog.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZBestScoresDialog.h"
#include "ui/ZBestScoresSelectionDialog.h"
#include "ui/ZDialogForSelectCourse.h"
#include "ui/ZDialogToRequestUserName.h"
#include "ui/ZFinalDialogForRaceAgainstTime.h"
#include "ui/ZHomeDialog.h"
#include "ui/ZHomeScene.h"
#include "ui/ZHowToPlayDialog.h"
#include "ui/ZInitialDialogForRaceAgainstTime.h"
#include "ui/ZNewRaceScene.h"
#include "ui/ZPauseRaceDialog.h"
#include "ui/ZRaceScene.h"
#include "ui/ZSettingsDialog.h"

namespace {

// The shapes a window takes, at launch and resized: a laptop's, a wide phone's, a tablet's, a small one.
constexpr int kWindows[][2] = {{1280, 800}, {2400, 1080}, {1024, 768}, {640, 400}};

// Only the first findings are kept: a fault seen on every frame says it all early on.
constexpr size_t kFindingsKept = 20;
constexpr long kFramesPerStoreCheck = 30;
// A finger id of its own, apart from the autopilot's.
constexpr int kMonkeyFinger = 3;

// One row of the screen table: the class name to report and a test that tells whether a node is of
// that class.
struct Screen {
    const char* name;
    std::function<bool(eng::Node*)> is;
};

// Binds T into the test, so that rows for unrelated classes share one plain type and fit in one
// vector. A null node fails the cast and matches nothing.
template <class T>
Screen screen(const char* name) {
    return {name, [](eng::Node* node) { return dynamic_cast<T*>(node) != nullptr; }};
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        screen<ZHomeScene>("ZHomeScene"),
        screen<ZNewRaceScene>("ZNewRaceScene"),
        screen<ZRaceScene>("ZRaceScene"),
        screen<ZHomeDialog>("ZHomeDialog"),
        screen<ZDialogForSelectCourse>("ZDialogForSelectCourse"),
        screen<ZInitialDialogForRaceAgainstTime>("ZInitialDialogForRaceAgainstTime"),
        screen<ZHowToPlayDialog>("ZHowToPlayDialog"),
        screen<ZPauseRaceDialog>("ZPauseRaceDialog"),
        screen<ZFinalDialogForRaceAgainstTime>("ZFinalDialogForRaceAgainstTime"),
        screen<ZDialogToRequestUserName>("ZDialogToRequestUserName"),
        screen<ZBestScoresSelectionDialog>("ZBestScoresSelectionDialog"),
        screen<ZBestScoresDialog>("ZBestScoresDialog"),
        screen<ZSettingsDialog>("ZSettingsDialog"),
    };
    return all;
}

// Null is allowed and gives "unknown screen", which lets callers pass sceneLayer() or topDialog()
// unchecked.
std::string screenName(eng::Node* node) {
    for (const Screen& s : screens()) {
        if (s.is(node)) return s.name;
    }
    return "unknown screen";
}

using SceneTree::shown;
using SceneTree::walk;

// Collects the nodes of type T, subclasses included, under the running scene. Those in the tree
// but not running are left out; without a running scene the result is empty.
template <class T>
std::vector<T*> nodesOnStage() {
    std::vector<T*> found;
    if (eng::Node* scene = eng::SceneManager::instance().getRunningScene()) {
        walk(scene, [&found](eng::Node* node) {
            if (auto* t = dynamic_cast<T*>(node); t && t->isRunning()) found.push_back(t);
        });
    }
    return found;
}

// Half the content size is a point in the node's own coordinates; the conversion brings it to the
// stage coordinates that tap() sends to the host.
eng::Vec2 middleOf(eng::Node* node) {
    const eng::Size size = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
}

// Whatever the player does, the game has nothing to warn about.
int problemsLogged() {
    int total = 0;
    for (eng::LogCategory category :
         {eng::LogCategory::Engine, eng::LogCategory::Content, eng::LogCategory::Game})
        total += eng::logCount(category, eng::LogPriority::Warning);
    return total;
}

// Joins both fields into one number for comparing: 12 s and 340000 µs give 12.34.
double seconds(timeval t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Texts a player might type: letters, digits, spaces, accents, emoji and far too many characters.
const std::vector<std::string>& texts() {
    // Some entries take several bytes per character in UTF-8, so the backspaces in
    // typeInNameField() also meet characters longer than one byte.
    static const std::vector<std::string> all = {
        "Ann", "Marie-Lou", "x", " ", "12345", "Zoë", "Ørjan", "⛵", "名前", "a b c", std::string(40, 'w'),
    };
    return all;
}

}  // namespace

Monkey::Monkey(std::string dataDirectory, uint64_t seed)
    : m_dataDirectory(std::move(dataDirectory)), m_random(seed) {}

// Defined here because the header only forward-declares the classes its unique_ptr members own,
// and deleting them needs the full types. The helm and pilot go while the game they steer still
// exists.
Monkey::~Monkey() {
    stopSailing();
}

const std::vector<std::string>& Monkey::screenNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Screen& s : screens()) all.push_back(s.name);
        return all;
    }();
    return names;
}

// The report is a member that is not cleared here, so frames and findings add up over the life of
// the monkey, and the budget is compared with that total.
Monkey::Report Monkey::play(double virtualSeconds) {
    // The log counts are running totals, so the count from before the launch is subtracted at the
    // end. Taking it first lets warnings from the launch itself count too.
    const int problemsBefore = problemsLogged();
    launch();
    const long frameBudget = static_cast<long>(virtualSeconds / ZConfig::frameFrequency());
    // The budget is tested between moves, not within one, so the last move may run past it. The
    // virtual time reported is therefore computed from the frames really run.
    while (m_report.frames < frameBudget) {
        act();
        ++m_report.actions;
        checkStore();
    }
    stopSailing();
    if (const int problems = problemsLogged() - problemsBefore; problems > 0)
        finding(std::to_string(problems) + " warning or error lines in the log");
    m_report.virtualSeconds = static_cast<double>(m_report.frames) * ZConfig::frameFrequency();
    return m_report;
}

void Monkey::launch() {
    stopSailing();
    m_game.reset();
    m_timedScene = nullptr;
    // Each start on a window of another shape.
    const auto& window = kWindows[uniform(0, 3)];
    m_game = std::make_unique<GameDriver>(m_dataDirectory, window[0], window[1],
                                          static_cast<long>(m_random() & 0x7fffffff));
    ++m_report.launches;
    if (!m_game->launched()) finding("the game did not launch");
}

void Monkey::act() {
    const int roll = uniform(0, 99);
    if (ZRaceScene* race = ZRaceScene::getCurrentRaceScene();
        race && !m_helm && !race->isDialogOpen() && chance(0.3)) {
        startSailing();
    }
    if (m_helm && roll < 97) {
        // A sailor mostly sails: the race end comes only to those who stay on the water.
    } else if (roll < 25 && !nodesOnStage<eng::TextBox>().empty()) {
        // Asked for a name, a player mostly types one.
        typeInNameField();
    } else if (roll < 50) {
        tapButton();
    } else if (roll < 58) {
        tapAnywhere();
    } else if (roll < 66) {
        drag();
    } else if (roll < 68) {
        backKey();
    } else if (roll < 72) {
        visitBackground();
    } else if (roll < 74) {
        resizeWindow();
    } else if (roll < 80) {
        typeInNameField();
    }
    // A player looks at the screen a moment before the next move; while sailing, a long moment.
    frames(m_helm ? uniform(30, 600) : uniform(1, 90));
}

void Monkey::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Monkey::frame() {
    m_game->host().runFrame();
    // What a frame asked to write in the background is done before the next, as the disk would be in
    // a player's time: the same seed plays the same game however fast the disk is.
    eng::SettingsStore::instance().waitForBackgroundTransactions();
    ++m_report.frames;
    check();
    recordScreens();
    recordSettings();
    ZRaceScene* race = ZRaceScene::getCurrentRaceScene();
    if (!m_helm) return;
    if (race != m_sailingScene || race->isDialogOpen() || m_report.frames >= m_sailUntilFrame) {
        stopSailing();
        return;
    }
    if (race->steps() != m_stepsSeen) {
        m_stepsSeen = race->steps();
        m_helm->act();
    }
}

void Monkey::tapButton() {
    std::vector<eng::MenuItem*> buttons;
    if (eng::Node* scene = eng::SceneManager::instance().getRunningScene()) {
        walk(scene, [&buttons](eng::Node* node) {
            if (auto* item = dynamic_cast<eng::MenuItem*>(node); item && shown(item) && item->isEnabled())
                buttons.push_back(item);
        });
    }
    // Returning here also protects the random pick below, which would ask uniform() for a range
    // from 0 to -1.
    if (buttons.empty()) {
        tapAnywhere();
        return;
    }
    // Mostly the button of this screen pressed least so far, so that the monkey goes everywhere.
    eng::Node* top = m_game->topDialog();
    const std::string where = screenName(top ? top : m_game->sceneLayer());
    // A button is known by its screen and its middle cut to whole units, such as "ZHomeDialog
    // 768,480", because node pointers do not last from one visit to the next. The window shape can
    // move a button and so give it a new key.
    auto key = [&where](eng::MenuItem* item) {
        const eng::Vec2 at = middleOf(item);
        return where + " " + std::to_string(static_cast<int>(at.x)) + "," +
               std::to_string(static_cast<int>(at.y));
    };
    eng::MenuItem* chosen = buttons[static_cast<size_t>(uniform(0, static_cast<int>(buttons.size()) - 1))];
    if (chance(0.6)) {
        // Buttons not yet in the map get an entry of 0 when looked up, so new ones come first. On
        // a tie the earliest in the walk wins: with presses 4, 0 and 0 the second button is
        // chosen. The other 40 % of the time the random pick stands.
        chosen = *std::min_element(buttons.begin(), buttons.end(), [&](eng::MenuItem* a, eng::MenuItem* b) {
            return m_buttonPresses[key(a)] < m_buttonPresses[key(b)];
        });
    }
    ++m_buttonPresses[key(chosen)];
    tap(middleOf(chosen));
}

void Monkey::tapAnywhere() {
    tap(randomPoint());
}

// Moves the finger up to 60 units each way on each axis, with a frame between steps so that the
// game handles each one. The point is not held inside the window, so a drag may wander off its
// edge.
void Monkey::drag() {
    eng::HeadlessHost& host = m_game->host();
    eng::Vec2 at = randomPoint();
    host.touchBegan(kMonkeyFinger, at);
    frame();
    const int moves = uniform(1, 30);
    for (int i = 0; i < moves; ++i) {
        at = at + eng::Vec2(static_cast<float>(uniform(-60, 60)), static_cast<float>(uniform(-60, 60)));
        host.touchMoved(kMonkeyFinger, at);
        frame();
    }
    host.touchEnded(kMonkeyFinger, at);
    frame();
}

void Monkey::backKey() {
    // Taken before the key is pressed, since the scene may be gone afterwards.
    const std::string where = screenName(m_game->sceneLayer());
    m_game->host().backKey();
    frame();
    if (!eng::SceneManager::instance().hasEnded()) finding("the back key did not quit from " + where);
    // Launches in either case, so a back key that did not quit is reported and play still goes on.
    // This replaces the host, so no reference to it may be kept across this call.
    launch();
}

// Time away runs through frame() like the rest, so it uses up the budget and the checks stay on.
void Monkey::visitBackground() {
    eng::HeadlessHost& host = m_game->host();
    host.enterBackground();
    frames(uniform(1, 600));
    host.enterForeground();
    frame();
}

void Monkey::resizeWindow() {
    const auto& window = kWindows[uniform(0, 3)];
    if (!m_game->host().resize(window[0], window[1])) finding("the window could not take another shape");
    frame();
}

void Monkey::typeInNameField() {
    const std::vector<eng::TextBox*> boxes = nodesOnStage<eng::TextBox>();
    if (boxes.empty()) {
        tapButton();
        return;
    }
    eng::TextBox* box = boxes.front();
    tap(middleOf(box));
    eng::HeadlessHost& host = m_game->host();
    const int edits = uniform(1, 6);
    for (int i = 0; i < edits; ++i) {
        // Looked at again for each edit, because the backspaces of the one before may have emptied
        // the box; an empty box is always typed into.
        if (box->getText().empty() || chance(0.6)) {
            host.typeText(texts()[static_cast<size_t>(uniform(0, static_cast<int>(texts().size()) - 1))]);
        } else {
            const int backspaces = uniform(1, 12);
            // Up to 12 in one go without a frame between them, which can be more than the text has
            // characters.
            for (int b = 0; b < backspaces; ++b) host.pressBackspace();
        }
        frame();
    }
    if (chance(0.3)) {
        host.pressReturn();
        frame();
    }
}

void Monkey::startSailing() {
    ZRaceScene* race = ZRaceScene::getCurrentRaceScene();
    m_sailingScene = race;
    m_pilot = std::make_unique<Autopilot>(race->race(), race->fieldLayer());
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    m_helm = std::make_unique<AutopilotHelm>(*m_pilot, *race, AutopilotHelm::Hands::Touch,
                                             eng::Vec2(window.width / 2.f, window.height * 0.15f));
    m_stepsSeen = race->steps();
    m_sailUntilFrame = m_report.frames + uniform(600, 12000);
}

// Releases in the reverse order of startSailing(), the helm before the pilot it was given.
// Harmless when nobody is sailing, so callers need not ask.
void Monkey::stopSailing() {
    m_helm.reset();
    m_pilot.reset();
    m_sailingScene = nullptr;
}

// Press and release fall in separate frames, so the game sees the finger down for a frame. A
// single tap takes two frames, a double one four.
void Monkey::tap(eng::Vec2 point) {
    eng::HeadlessHost& host = m_game->host();
    // Now and then an impatient double tap, the second one before the screen has answered the first.
    const int taps = chance(0.15) ? 2 : 1;
    for (int i = 0; i < taps; ++i) {
        host.touchBegan(kMonkeyFinger, point);
        frame();
        host.touchEnded(kMonkeyFinger, point);
        frame();
    }
}

eng::Vec2 Monkey::randomPoint() {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    return eng::Vec2(static_cast<float>(uniform(0, static_cast<int>(window.width))),
                     static_cast<float>(uniform(0, static_cast<int>(window.height))));
}

// The engine's numbers are the same in the desktop and the web builds, but the standard library's
// distributions are not (libstdc++ and libc++ map the generator's output each their own way): these
// take the generator's output, which the standard fixes, so that a seed plays the same game in both.
int Monkey::uniform(int low, int high) {
    const uint64_t span = uint64_t(int64_t(high) - int64_t(low)) + 1;
    return int(int64_t(low) + int64_t(m_random() % span));
}

bool Monkey::chance(double probability) {
    return double(m_random() >> 11) * 0x1.0p-53 < probability;
}

void Monkey::check() {
    checkRaceScenes();
    checkDialogStack();
    checkStopwatch();
    // Reading the four best lists takes 160 store reads; only the name dialog writes them, so twice a
    // virtual second and after every move sees each change while it is on show.
    if (m_report.frames % kFramesPerStoreCheck == 0) {
        checkStore();
        checkMusic();
    }
}

void Monkey::checkMusic() {
    if (!ZPlayerSettings::musicOn() && eng::AudioEngine::instance().isBackgroundMusicPlaying())
        finding("the music plays while the player has it off");
}

void Monkey::checkRaceScenes() {
    const std::vector<ZRaceScene*> races = nodesOnStage<ZRaceScene>();
    if (races.size() > 1) finding(std::to_string(races.size()) + " race scenes on the stage");
    ZRaceScene* current = ZRaceScene::getCurrentRaceScene();
    // Covers both directions: with no race scene on the stage the current one must be null, and
    // with one it must be that very scene.
    if (current != (races.empty() ? nullptr : races.front()))
        finding("the current race scene is not the one on the stage");
}

void Monkey::checkDialogStack() {
    ZAbstractSceneLayer* layer = m_game->sceneLayer();
    if (!layer) {
        finding("no scene layer on the stage");
        return;
    }
    ZAbstractDialog* top = layer->topDialog();
    if (top && (top->getParent() != layer || !top->isRunning()))
        finding("the top dialog " + screenName(top) + " is not on the stage");
    // A covered dialog leaves the stage once its slide ends; while a slide runs, the one below the top
    // is still on its way out or in.
    const ZAbstractDialog* sliding = layer->isSliding() ? layer->parentDialog() : nullptr;
    for (ZAbstractDialog* dialog : nodesOnStage<ZAbstractDialog>()) {
        if (dialog != top && dialog != sliding)
            finding("a covered dialog is on the stage: " + screenName(dialog));
    }
}

void Monkey::checkStore() {
    eng::SettingsStore& store = eng::SettingsStore::instance();
    if (store.path().empty()) finding("the settings store did not open in the data folder");
    // Summed afresh at each look, so the report holds the latest total and not a sum over all
    // looks.
    m_report.bestResults = 0;
    for (const std::string& course : ZCourseRegistry::courseNames()) {
        const ZBestScorePersistence* best = ZBestScorePersistence::createPersistence(course.c_str());
        const auto& scores = best->bestScores();
        m_report.bestResults += static_cast<int>(scores.size());
        if (scores.size() > ZBestScorePersistence::MAX_BEST_SCORES)
            finding(course + " keeps " + std::to_string(scores.size()) + " best results");
        // Comparing each result with the one before is enough to prove the order. Starting at 1
        // leaves lists of none or one alone.
        for (size_t i = 1; i < scores.size(); ++i) {
            if (ZScore::isFaster(scores[i]->raceTime(), scores[i - 1]->raceTime()))
                finding(course + "'s best results are not sorted");
        }
    }
}

void Monkey::checkStopwatch() {
    ZRaceScene* race = ZRaceScene::getCurrentRaceScene();
    // Another scene, or none, starts the watch afresh, so a new race beginning at 0 is not taken
    // for a stopwatch going back.
    if (race != m_timedScene) {
        if (race) ++m_report.racesSailed;
        m_timedScene = race;
        m_lastStopwatch = 0.;
        m_finishCounted = false;
    }
    if (!race) return;
    // The stopwatch itself: a bonus of the race against time may take seconds off what it shows.
    const double now = seconds(race->race()->ZRace::raceTime());
    if (now < m_lastStopwatch)
        finding("the stopwatch went back from " + std::to_string(m_lastStopwatch) + " to " +
                std::to_string(now));
    m_lastStopwatch = now;
    // The end dialog stays up for many frames; the flag counts it once per race scene.
    if (!m_finishCounted && dynamic_cast<ZFinalDialogForRaceAgainstTime*>(race->topDialog())) {
        m_finishCounted = true;
        ++m_report.racesFinished;
    }
}

// A frame with a dialog up counts for both the scene and the dialog, so the counts can add up to
// more than the frames run.
void Monkey::recordScreens() {
    ZAbstractSceneLayer* layer = m_game->sceneLayer();
    if (!layer) return;
    ++m_report.screens[screenName(layer)];
    if (ZAbstractDialog* top = layer->topDialog()) ++m_report.screens[screenName(top)];
}

void Monkey::recordSettings() {
    const auto* settings = dynamic_cast<ZSettingsDialog*>(m_game->topDialog());
    if (!settings) return;
    for (const char* setting : ZSettingsDialog::settingNames()) {
        if (const char* marked = settings->markedChoice(setting))
            m_report.settingsShown.insert(std::string(setting) + " " + marked);
    }
}

// Findings beyond the limit are dropped, so a full list means at least that many were made.
void Monkey::finding(const std::string& what) {
    if (m_report.findings.size() < kFindingsKept)
        m_report.findings.push_back("frame " + std::to_string(m_report.frames) + ": " + what);
}
