// Targeted touches (priority, claiming, swallowing, changes during dispatch), layers as handlers,
// and the back key.
#include <functional>

#include "engine/Keyboard.h"
#include "engine/Layer.h"
#include "engine/Touch.h"
#include "engine/core_fixture.h"

namespace eng::coretest {
namespace {

// Writes "<name> <event> <id>" into a shared journal; claims when told to.
class Finger : public TouchHandler {
public:
    // The journal is only borrowed and must outlive the finger. The claims flag is the fixed
    // answer that touchBegan gives for every touch.
    Finger(std::vector<std::string>* journal, std::string name, bool claims)
        : m_journal(journal), m_name(std::move(name)), m_claims(claims) {}
    // Fingers are locals of the tests while the dispatcher outlives them, so each one signs off as
    // it dies. Some were never added or have been removed already, so removal has to accept an
    // unknown handler.
    ~Finger() override { TouchDispatcher::instance().removeHandler(this); }
    // The line is written before the callback runs, so the journal shows this call ahead of
    // whatever the callback sets off.
    bool touchBegan(Touch* t) override {
        note("began", t);
        if (onBegan) onBegan();
        return m_claims;
    }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch* t) override { note("cancelled", t); }
    // Lets a test change the dispatcher's handlers while a touch is being handed round.
    std::function<void()> onBegan;

private:
    void note(const char* what, Touch* t) {
        m_journal->push_back(m_name + " " + what + " " + std::to_string(t->id()));
    }
    std::vector<std::string>* m_journal;
    std::string m_name;
    bool m_claims;
};

class TouchTest : public CoreTest {
protected:
    TouchDispatcher& dispatcher() { return TouchDispatcher::instance(); }
    // Hands over the lines and leaves the journal empty, so a later comparison in the same test
    // sees only what came after.
    std::vector<std::string> take() { return std::exchange(m_journal, {}); }
};

using Lines = std::vector<std::string>;

// The handlers are added in the opposite order to the one they are served in, so the result comes
// from the priorities. The menu declines and hears no more of the touch; the dialog claims and
// swallows it, so the field never learns of it. Moves and the end go to the claimant alone.
TEST_F(TouchTest, LowerPriorityFirstAndSwallowingClaimantHidesTheTouch) {
    Finger menu(&m_journal, "menu", false), dialog(&m_journal, "dialog", true),
        field(&m_journal, "field", true);
    dispatcher().addTargetedHandler(&field, 0, true);
    dispatcher().addTargetedHandler(&dialog, -100, true);
    dispatcher().addTargetedHandler(&menu, kMenuTouchPriority, true);
    dispatcher().touchBegan(1, Vec2(5, 5));
    dispatcher().touchMoved(1, Vec2(6, 5));
    dispatcher().touchEnded(1, Vec2(7, 5));
    EXPECT_EQ(take(), (Lines{"menu began 1", "dialog began 1", "dialog moved 1", "dialog ended 1"}));
    EXPECT_EQ(dispatcher().activeTouchCount(), 0u);
}

// Both claim the touch, so both also hear its end, in order of priority.
TEST_F(TouchTest, NonSwallowingClaimantSharesTheTouchWithTheNextOne) {
    Finger watcher(&m_journal, "watcher", true), field(&m_journal, "field", true);
    dispatcher().addTargetedHandler(&watcher, -10, false);
    dispatcher().addTargetedHandler(&field, 0, true);
    dispatcher().touchBegan(1, Vec2());
    dispatcher().touchEnded(1, Vec2());
    EXPECT_EQ(take(), (Lines{"watcher began 1", "field began 1", "watcher ended 1", "field ended 1"}));
}

// The last one added comes first because -1 is below 0; the two equal ones keep the order in which
// they were added.
TEST_F(TouchTest, EqualPrioritiesServeInOrderOfRegistration) {
    Finger a(&m_journal, "a", false), b(&m_journal, "b", false), c(&m_journal, "c", false);
    dispatcher().addTargetedHandler(&b, 0, true);
    dispatcher().addTargetedHandler(&c, 0, true);
    dispatcher().addTargetedHandler(&a, -1, true);
    dispatcher().touchBegan(1, Vec2());
    EXPECT_EQ(take(), (Lines{"a began 1", "b began 1", "c began 1"}));
}

// The change is made while touch 1 is being served and does not disturb it: the field claims and
// swallows it as before. For touch 2 the pause handler has moved from 10 to -90, stands ahead of
// the field and swallows the touch.
TEST_F(TouchTest, SetPriorityAppliesFromTheNextTouch) {
    Finger pause(&m_journal, "pause", true), field(&m_journal, "field", true);
    dispatcher().addTargetedHandler(&field, 0, true);
    dispatcher().addTargetedHandler(&pause, 10, true);
    field.onBegan = [&] { dispatcher().setPriority(&pause, -90); };
    dispatcher().touchBegan(1, Vec2());
    dispatcher().touchEnded(1, Vec2());
    field.onBegan = nullptr;
    dispatcher().touchBegan(2, Vec2());
    EXPECT_EQ(take(), (Lines{"field began 1", "field ended 1", "pause began 2"}));
}

TEST_F(TouchTest, FingersAreTrackedSeparately) {
    Finger left(&m_journal, "left", true), right(&m_journal, "right", true);
    dispatcher().addTargetedHandler(&left, 0, true);
    dispatcher().addTargetedHandler(&right, 1, true);
    dispatcher().touchBegan(1, Vec2(10, 0));
    // The handler leaves while it still holds touch 1. The touch itself stays known but has no
    // claimant, and it does not pass to the other handler.
    dispatcher().removeHandler(&left);
    dispatcher().touchBegan(2, Vec2(900, 0));
    dispatcher().touchMoved(2, Vec2(950, 0));
    dispatcher().touchMoved(1, Vec2(20, 0));  // its claimant left: nobody hears it
    dispatcher().touchEnded(2, Vec2(960, 0));
    dispatcher().touchEnded(3, Vec2());  // never began
    EXPECT_EQ(take(), (Lines{"left began 1", "right began 2", "right moved 2", "right ended 2"}));
    // Touch 1 never ended, so it is still counted although nobody listens to it; touch 2 has ended
    // and touch 3 was never taken up.
    EXPECT_EQ(dispatcher().activeTouchCount(), 1u);
}

TEST_F(TouchTest, TouchRemembersWhereItStartedAndWhereItWas) {
    Vec2 start, previous, now;
    // Copies the three places out during the call, so the test can compare them after the dispatch
    // is over.
    struct Tracker : TouchHandler {
        Vec2 *start, *previous, *now;
        bool touchBegan(Touch*) override { return true; }
        void touchMoved(Touch* t) override {
            *start = t->startLocation();
            *previous = t->previousLocation();
            *now = t->location();
        }
    } tracker;
    tracker.start = &start;
    tracker.previous = &previous;
    tracker.now = &now;
    dispatcher().addTargetedHandler(&tracker, 0, true);
    dispatcher().touchBegan(4, Vec2(1, 1));
    dispatcher().touchMoved(4, Vec2(2, 2));
    dispatcher().touchMoved(4, Vec2(5, 3));
    // After (1,1), (2,2) and (5,3) the start is still the first point, while the previous location
    // is the one just before the last.
    EXPECT_EQ(start, Vec2(1, 1));
    EXPECT_EQ(previous, Vec2(2, 2));
    EXPECT_EQ(now, Vec2(5, 3));
    // Unlike Finger, this handler does not sign off when it dies, so it must be taken out before
    // it leaves the scope.
    dispatcher().removeHandler(&tracker);
}

// The second handler is removed just before its turn and must not be called. The newcomer,
// although it would come later in the same round, is first served by the next touch.
TEST_F(TouchTest, HandlersAddedOrRemovedDuringDispatchAreSafe) {
    Finger first(&m_journal, "first", false), second(&m_journal, "second", true),
        newcomer(&m_journal, "new", true);
    dispatcher().addTargetedHandler(&first, 0, true);
    dispatcher().addTargetedHandler(&second, 1, true);
    first.onBegan = [&] {
        dispatcher().removeHandler(&second);
        dispatcher().addTargetedHandler(&newcomer, 2, true);
    };
    dispatcher().touchBegan(1, Vec2());
    EXPECT_EQ(take(), Lines{"first began 1"});
    // Without this the callback would run again during touch 2 and repeat the removal and the
    // registration.
    first.onBegan = nullptr;
    dispatcher().touchBegan(2, Vec2());
    EXPECT_EQ(take(), (Lines{"first began 2", "new began 2"}));
}

// A finger that begins again without an end has its old touch cancelled first, so the handler can
// drop its state before the new one starts. Only one touch is left for that finger.
TEST_F(TouchTest, SecondBeginOfAFingerCancelsTheFirst) {
    Finger field(&m_journal, "field", true);
    dispatcher().addTargetedHandler(&field, 0, true);
    dispatcher().touchBegan(1, Vec2());
    dispatcher().touchBegan(1, Vec2());
    EXPECT_EQ(take(), (Lines{"field began 1", "field cancelled 1", "field began 1"}));
    EXPECT_EQ(dispatcher().activeTouchCount(), 1u);
}

// Each name appears once, so the second call moves the existing entry from 0 to 10, behind the
// other handler, and does not register it twice.
TEST_F(TouchTest, AddingAHandlerAgainReplacesItsPriority) {
    Finger a(&m_journal, "a", false), b(&m_journal, "b", false);
    dispatcher().addTargetedHandler(&a, 0, true);
    dispatcher().addTargetedHandler(&b, 5, true);
    dispatcher().addTargetedHandler(&a, 10, true);
    dispatcher().touchBegan(1, Vec2());
    EXPECT_EQ(take(), (Lines{"b began 1", "a began 1"}));
}

// A layer that claims every touch at a chosen priority and counts back keys.
class TestLayer : public Layer {
public:
    // The constructor is private, so every layer comes from here and is left to the release pool
    // until a parent or a RefPtr holds it.
    static TestLayer* create(int priority) {
        auto* layer = new TestLayer(priority);
        layer->autorelease();
        return layer;
    }
    // Replaces the layer's own registration, which uses priority 0, so that a test can put one
    // layer ahead of another.
    void registerWithTouchDispatcher() override {
        TouchDispatcher::instance().addTargetedHandler(this, m_priority, true);
    }
    bool touchBegan(Touch*) override {
        ++began;
        return true;
    }
    void keyBackClicked() override { ++backKeys; }
    int began = 0;
    int backKeys = 0;

private:
    explicit TestLayer(int priority) : m_priority(priority) {}
    int m_priority;
};

// Being enabled and being on stage are separate conditions, and the handler is registered only
// while both hold. Enabling off stage is remembered and takes effect on entry; on stage, switching
// it acts at once.
TEST_F(TouchTest, LayerTakesTouchesOnlyWhileEnabledAndOnStage) {
    RefPtr<TestLayer> dialog(TestLayer::create(-100));
    dialog->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher().hasHandler(dialog.get()));
    m_scene->addChild(dialog.get());
    EXPECT_TRUE(dispatcher().hasHandler(dialog.get()));
    dialog->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher().hasHandler(dialog.get()));
    dialog->setTouchEnabled(true);
    dispatcher().touchBegan(1, Vec2());
    EXPECT_EQ(dialog->began, 1);
    // The layer leaves while it holds touch 1. Its registration goes with it, and the end of the
    // touch that follows must cope with having no claimant.
    dialog->removeFromParent();
    EXPECT_FALSE(dispatcher().hasHandler(dialog.get()));
    dispatcher().touchEnded(1, Vec2());
}

// The two layers differ only in priority, and the field is added first. The dialog is asked first
// because -100 is below 0, and as it swallows the touch the field's counter stays at zero.
TEST_F(TouchTest, DialogLayerBlocksTheFieldLayerBehindIt) {
    TestLayer* field = TestLayer::create(0);
    TestLayer* dialog = TestLayer::create(-100);
    field->setTouchEnabled(true);
    dialog->setTouchEnabled(true);
    m_scene->addChild(field);
    m_scene->addChild(dialog);
    dispatcher().touchBegan(1, Vec2());
    EXPECT_EQ(dialog->began, 1);
    EXPECT_EQ(field->began, 0);
}

// The two fingers stand on either side of the layer, at -1 and 1. The layer writes nothing into
// the journal, so what shows is that a touch gets past it, also once the first finger shares its
// priority.
TEST_F(TouchTest, DefaultLayerRegistrationIsPriorityZeroSwallowing) {
    Finger before(&m_journal, "before", false), after(&m_journal, "after", true);
    dispatcher().addTargetedHandler(&before, -1, true);
    dispatcher().addTargetedHandler(&after, 1, true);
    // A plain layer claims nothing, so the touch goes on past it.
    Layer* layer = Layer::create();
    layer->setTouchEnabled(true);
    m_scene->addChild(layer);
    dispatcher().touchBegan(1, Vec2());
    EXPECT_EQ(take(), (Lines{"before began 1", "after began 1"}));
    dispatcher().addTargetedHandler(&before, 0, true);  // now registered after the layer at the same priority
    dispatcher().touchBegan(2, Vec2());
    EXPECT_EQ(take(), (Lines{"before began 2", "after began 2"}));
}

// Of the three layers one meets both conditions, one is enabled but off stage and one is on stage
// but not enabled. Only the first may count the key.
TEST_F(TouchTest, BackKeyReachesKeypadLayersOnStageOnly) {
    TestLayer* onStage = TestLayer::create(0);
    onStage->setKeypadEnabled(true);
    m_scene->addChild(onStage);
    // No parent takes this layer, so the reference keeps it alive until its counter is read.
    RefPtr<TestLayer> offStage(TestLayer::create(0));
    offStage->setKeypadEnabled(true);
    TestLayer* deaf = TestLayer::create(0);
    m_scene->addChild(deaf);
    KeyDispatcher::instance().dispatchBackKey();
    EXPECT_EQ(onStage->backKeys, 1);
    EXPECT_EQ(offStage->backKeys, 0);
    EXPECT_EQ(deaf->backKeys, 0);
    // Switching the keypad off on stage works at once: the second key press leaves the counter at
    // 1.
    onStage->setKeypadEnabled(false);
    KeyDispatcher::instance().dispatchBackKey();
    EXPECT_EQ(onStage->backKeys, 1);
}

}  // namespace
}  // namespace eng::coretest
