// Timers: interval delivery with accumulated time, pausing, and changes made from inside a call.
#include "engine/Scheduler.h"
#include "engine/core_fixture.h"

namespace eng::coretest {
namespace {

// Records what the scheduler delivers to a node, so that the tests can check how often a timer
// fired and with how much time. A test puts a ticker on the scene, schedules its methods, runs
// frames and then reads the records. Through onTick it can also change timers or the tree from
// inside a call, while the scheduler is still working through that frame. The scheduler is shared
// by the whole process, so its timer count covers more than one node.
class Ticker : public Node {
public:
    // The new ticker is left to the release pool, so a parent or a RefPtr must take hold of it if
    // it is to outlast the frame.
    static Ticker* create() {
        auto* t = new Ticker();
        t->autorelease();
        return t;
    }
    // The time is recorded before onTick runs, and nothing follows the callback, because a test
    // may remove this very node in it.
    void tick(float dt) {
        received.push_back(dt);
        if (onTick) onTick(this);
    }
    void other(float) { ++otherCalls; }
    void update(float dt) override { updates.push_back(dt); }
    std::vector<float> received;
    std::vector<float> updates;
    int otherCalls = 0;
    std::function<void(Ticker*)> onTick;
};

class SchedulerTest : public CoreTest {
protected:
    Ticker* stagedTicker() {
        Ticker* t = Ticker::create();
        m_scene->addChild(t);
        return t;
    }
};

// Time adds up until it reaches the interval, then is handed over whole and counting restarts from
// zero. With 0.04 s and frames of 1/60 s, two frames give 0.033 and three give 0.05, so 60 frames
// make 20 calls; carrying the extra 0.01 s over would make about 25. A long frame is not split
// into several calls.
TEST_F(SchedulerTest, IntervalTimerFiresWhenItsTimeHasAccumulatedAndReceivesIt) {
    struct Case {
        float interval, dt;
        int frames;
        size_t calls;
        float received;
    };
    const Case cases[] = {
        {0.04f, 1.f / 60, 60, 20, 0.05f},  // every third frame, 0.05 s each
        {0.04f, 0.04f, 10, 10, 0.04f},     // frame and interval equal: every frame
        {0.f, 1.f / 60, 7, 7, 1.f / 60},   // every frame
        {0.5f, 0.2f, 9, 3, 0.6f},          // every third frame of 0.2 s
        {0.01f, 0.25f, 4, 4, 0.25f},       // a frame longer than the interval: one call per frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        SCOPED_TRACE(c.dt);
        Ticker* t = stagedTicker();
        t->schedule(&Ticker::tick, c.interval);
        frames(c.frames, c.dt);
        ASSERT_EQ(t->received.size(), c.calls);
        for (float dt : t->received) EXPECT_NEAR(dt, c.received, 1e-5f);
        // Takes this case's ticker off the scene so that it does not run along with the next one.
        t->removeFromParent();
    }
}

TEST_F(SchedulerTest, ScheduleUpdateCallsUpdateEveryFrame) {
    Ticker* t = stagedTicker();
    t->scheduleUpdate();
    // The update timer is found under its method like any other.
    EXPECT_TRUE(t->isScheduled(&Node::update));
    frames(3);
    EXPECT_EQ(t->updates.size(), 3u);
    t->unscheduleUpdate();
    frames(3);
    EXPECT_EQ(t->updates.size(), 3u);
}

// Twelve frames are 0.2 s, so an interval of 0.1 s gives two calls. Had the first timer stayed,
// there would be a call in every frame.
TEST_F(SchedulerTest, ReschedulingChangesTheIntervalInsteadOfAddingATimer) {
    Ticker* t = stagedTicker();
    t->schedule(&Ticker::tick, 0.f);
    t->schedule(&Ticker::tick, 0.1f);
    EXPECT_EQ(Scheduler::instance().timerCount(), 1u);
    frames(12);
    EXPECT_EQ(t->received.size(), 2u);
}

// Three frames before the pause and three after it make up the 0.1 s. The 30 frames between must
// neither count nor wipe out what had been gathered.
TEST_F(SchedulerTest, PausedTargetKeepsItsTimeUntilResumed) {
    Ticker* t = stagedTicker();
    t->schedule(&Ticker::tick, 0.1f);
    frames(3);
    t->pauseSchedulerAndActions();
    frames(30);
    EXPECT_TRUE(t->received.empty());
    t->resumeSchedulerAndActions();
    frames(3);
    ASSERT_EQ(t->received.size(), 1u);
    EXPECT_NEAR(t->received[0], 0.1f, 1e-5f);
}

TEST_F(SchedulerTest, TimersWaitUntilTheNodeIsOnStage) {
    // No parent holds the ticker at first, so this reference keeps it alive through the frames,
    // and again after its removal.
    RefPtr<Ticker> t(Ticker::create());
    t->schedule(&Ticker::tick, 0.f);
    frames(2);
    EXPECT_TRUE(t->received.empty());
    m_scene->addChild(t.get());
    frames(2);
    EXPECT_EQ(t->received.size(), 2u);
    // Passing false skips the cleanup: the timer stays registered but gets no calls while the node
    // is off stage.
    t->removeFromParent(false);
    frames(2);
    EXPECT_EQ(t->received.size(), 2u);
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
}

// Timers run in the order they were scheduled, so the second one is removed just before its turn
// in the same frame and must not get even one call.
TEST_F(SchedulerTest, UnschedulingFromInsideACallStopsOtherTimersOfThatFrame) {
    Ticker* first = stagedTicker();
    Ticker* second = stagedTicker();
    first->schedule(&Ticker::tick, 0.f);
    second->schedule(&Ticker::tick, 0.f);
    first->onTick = [second](Ticker*) { second->unschedule(&Ticker::tick); };
    frames(2);
    EXPECT_EQ(first->received.size(), 2u);
    EXPECT_TRUE(second->received.empty());
}

// The second frame schedules the same method once more from inside tick; that neither adds a call
// nor puts off the one due.
TEST_F(SchedulerTest, TimerAddedDuringATickStartsOnTheNextOne) {
    Ticker* t = stagedTicker();
    t->schedule(&Ticker::tick, 0.f);
    t->onTick = [](Ticker* self) { self->schedule(&Ticker::other, 0.f); };
    frames(1);
    EXPECT_EQ(t->otherCalls, 0);
    frames(1);
    EXPECT_EQ(t->otherCalls, 1);
}

// The removal skips the cleanup, so both timers have to go with the node's destruction, which
// begins while one of them is being served.
TEST_F(SchedulerTest, NodeDestroyedByItsOwnTickLeavesNoTimerBehind) {
    Ticker* t = stagedTicker();
    t->schedule(&Ticker::tick, 0.f);
    t->schedule(&Ticker::other, 0.f);
    t->onTick = [](Ticker* self) { self->removeFromParent(false); };
    frames(3);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    EXPECT_EQ(Scheduler::instance().timerCount(), 0u);
}

// The nodes stay in the tree; only their timers go, the child's along with the parent's.
TEST_F(SchedulerTest, CleanupRemovesTheTimersOfTheWholeSubtree) {
    Ticker* parent = stagedTicker();
    Ticker* child = Ticker::create();
    parent->addChild(child);
    parent->schedule(&Ticker::tick, 0.f);
    child->schedule(&Ticker::tick, 0.f);
    EXPECT_EQ(Scheduler::instance().timerCount(), 2u);
    parent->cleanup();
    EXPECT_EQ(Scheduler::instance().timerCount(), 0u);
}

TEST_F(SchedulerTest, PausedSceneManagerStopsTimersButKeepsDrawing) {
    m_scene->addChild(JournalNode::create(&m_journal, "drawn"));
    Ticker* t = stagedTicker();
    t->schedule(&Ticker::tick, 0.f);
    SceneManager::instance().pause();
    frames(2);
    EXPECT_TRUE(t->received.empty());
    // Two frames, two drawings: pausing holds back time but not the picture.
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "drawn"), 2);
    SceneManager::instance().resume();
    frames(1);
    EXPECT_EQ(t->received.size(), 1u);
}

}  // namespace
}  // namespace eng::coretest
