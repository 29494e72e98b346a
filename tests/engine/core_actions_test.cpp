// Actions over frame time: exact ends, easing shapes, composition, repetition, tags and removal.
#include <cmath>
#include <functional>

#include "engine/Actions.h"
#include "engine/core_fixture.h"

namespace eng::coretest {
namespace {

// Adds nothing to `CoreTest`; it gives these tests a suite name of their own. Unless a test passes
// another length, `frames(n)` advances n steps of 1/60 s, so 60 frames make one second.
class ActionTest : public CoreTest {};

// A node whose member call-backs note that they ran, in order.
class Recorder : public Node {
public:
    // The new object belongs to the release pool alone, so a test has to add it to the scene
    // before the next frames run.
    static Recorder* create() {
        auto* r = new Recorder();
        r->autorelease();
        return r;
    }
    void mark() { calls.push_back("mark"); }
    // Records whether the sender handed to the call-back is the node that ran the action.
    void markSender(Ref* sender) { calls.push_back(sender == this ? "self" : "other"); }
    void removeOther() { other->removeFromParent(true); }
    void stopAll() { stopAllActions(); }
    std::vector<std::string> calls;
    // Not an owning pointer: the other node can be destroyed through `removeOther`, and this must
    // be set before that call-back runs.
    Node* other = nullptr;
};

TEST_F(ActionTest, MoveEndsExactlyOnTargetAfterItsFrames) {
    Node* node = stagedNode();
    node->runAction(MoveTo::create(0.75f, Vec2(300, -150)));
    // 0.75 s is 45 frames, so after 44 the move must still be going. The comparison at the end is
    // exact, which means the last step has to land on the target itself and not on a sum of
    // rounded steps. The action also leaves the node in that same frame.
    frames(44);
    EXPECT_NE(node->getPosition(), Vec2(300, -150));
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(300, -150));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, IntervalActionsReachHalfwayAndEnd) {
    struct Case {
        const char* name;
        // A factory, so that an action is created only when its own case runs.
        std::function<FiniteTimeAction*()> make;
        std::function<float(Node*)> read;
        float halfway, end;
    };
    // Values start from x = 10, rotation 0, scale 1, full opacity and white. `MoveBy` therefore
    // passes 10 + 50 = 60 on its way to 110. `RotateTo` 350 takes the short way through −5, but
    // must read 350 at the end and not −10. Fading out is at 127.5 halfway and green at (255 +
    // 100) / 2 = 177.5; the tolerance of 0.51 accepts either rounding of these to a whole number.
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(1, Vec2(100, 0)); }, [](Node* n) { return n->getPosition().x; },
         60, 110},
        {"RotateBy", [] { return RotateBy::create(1, 1080); }, [](Node* n) { return n->getRotation(); }, 540,
         1080},
        {"RotateTo short way", [] { return RotateTo::create(1, 350); },
         [](Node* n) { return n->getRotation(); }, -5, 350},
        {"ScaleTo", [] { return ScaleTo::create(1, 3); }, [](Node* n) { return n->getScaleY(); }, 2, 3},
        {"ScaleBy", [] { return ScaleBy::create(1, 4, 0.5f); }, [](Node* n) { return n->getScaleX(); }, 2.5f,
         4},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Node* n) { return float(n->getOpacity()); }, 128,
         0},
        {"FadeTo", [] { return FadeTo::create(1, 55); }, [](Node* n) { return float(n->getOpacity()); }, 155,
         55},
        {"TintTo", [] { return TintTo::create(1, 0, 100, 255); },
         [](Node* n) { return float(n->getColor().g); }, 178, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = stagedNode();
        node->setPosition(10, 0);
        node->runAction(c.make());
        frames(30);
        EXPECT_NEAR(c.read(node), c.halfway, 0.51f);
        frames(30);
        EXPECT_FLOAT_EQ(c.read(node), c.end);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, EasingsKeepEndPointsAndShapeThePace) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float atQuarter;
    };
    // Fractions of a move of 1000 after a quarter of its time, rate 2.
    const Case cases[] = {
        {"in", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 62.5f},
        {"out", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 500.f},
        {"in-out", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 125.f},
    };
    // The expected fractions at t = 0.25 and rate 2 are t^2 = 0.0625 for in, t^(1/2) = 0.5 for
    // out, and (2t)^2 / 2 = 0.125 for in-out. Fifteen of the 60 frames are that quarter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = stagedNode();
        node->runAction(c.wrap(MoveTo::create(1, Vec2(1000, 0))));
        frames(15);
        EXPECT_NEAR(node->getPosition().x, c.atQuarter, 0.5f);
        frames(45);
        EXPECT_EQ(node->getPosition(), Vec2(1000, 0));
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, EaseInOutIsHalfwayAtHalfTime) {
    Node* node = stagedNode();
    // In the middle the curve gives 1^rate / 2 = 0.5 whatever the rate, so the two halves have to
    // join there without a jump.
    node->runAction(EaseInOut::create(MoveTo::create(1, Vec2(1000, 0)), 1.5f));
    frames(30);
    EXPECT_NEAR(node->getPosition().x, 500.f, 0.5f);
}

TEST_F(ActionTest, NonPositiveEasingRateMeansLinear) {
    LogLines log;
    Node* node = stagedNode();
    // A power of 0 would give 1 at once and throw the node to its target on the first frame. The
    // bad rate is logged and the move runs evenly instead: 250 after a quarter of the time.
    node->runAction(EaseIn::create(MoveTo::create(1, Vec2(1000, 0)), 0));
    frames(15);
    EXPECT_NEAR(node->getPosition().x, 250.f, 0.5f);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(ActionTest, SequenceRunsPartsInTurnAndCallsBackOnTheFrameTheMoveEnds) {
    Recorder* node = Recorder::create();
    m_scene->addChild(node);
    // The parts last 0.75 s and 0.5 s, so the marks are due on frames 45 and 75. Both forms of
    // call-back are covered: a plain member function, and one wrapped by `makeCallback` that
    // receives the node as its sender.
    node->runAction(Sequence::create(
        {MoveTo::create(0.75f, Vec2(-1636, 0)), CallFunc::create(node, &Recorder::mark),
         MoveTo::create(0.5f, Vec2(0, 0)), CallFunc::create(makeCallback(node, &Recorder::markSender))}));
    frames(44);
    EXPECT_TRUE(node->calls.empty());
    frames(1);
    // The next move has already received the sliver of this frame the first one did not use.
    EXPECT_NEAR(node->getPosition().x, -1636.f, 0.01f);
    EXPECT_EQ(node->calls, std::vector<std::string>{"mark"});
    frames(29);
    EXPECT_EQ(node->calls.size(), 1u);
    frames(1);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->calls, (std::vector<std::string>{"mark", "self"}));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextPart) {
    Node* node = stagedNode();
    // With 0.25 s frames the second move gets the 0.15 s the first one did not need.
    node->runAction(
        Sequence::create({MoveBy::create(0.1f, Vec2(100, 0)), MoveBy::create(0.3f, Vec2(0, 300))}));
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPosition().x, 100.f);
    // 0.15 s is half of the second move's 0.3 s, hence 150 of 300. Dropping the leftover would
    // leave y at 0 and make a sequence run longer the coarser its frames are.
    EXPECT_NEAR(node->getPosition().y, 150.f, 0.01f);
}

TEST_F(ActionTest, InstantPartsAtTheStartRunOnTheFirstFrame) {
    Node* node = stagedNode();
    node->setVisible(false);
    // An instant part takes no time: `Show` acts on frame 1 while the delay already counts, and
    // `Hide` acts on frame 30, when the 0.5 s are over.
    node->runAction(Sequence::create({Show::create(), DelayTime::create(0.5f), Hide::create()}));
    frames(1);
    EXPECT_TRUE(node->isVisible());
    frames(29);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, SpawnRunsPartsTogetherForTheLongestDuration) {
    Node* node = stagedNode();
    // The null entry is left out and the others still run. The group counts as one action and
    // lasts as long as its longest part, so it is still listed after the move has ended at 0.5 s.
    node->runAction(Spawn::create({MoveTo::create(0.5f, Vec2(50, 0)), FadeOut::create(1.f), nullptr}));
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(30);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsTheGivenNumberOfRounds) {
    // Zero rounds must finish without calling back even once. Three rounds need 0.3 s, well inside
    // the 60 frames.
    for (uint32_t times : {0u, 1u, 3u}) {
        SCOPED_TRACE(times);
        Recorder* node = Recorder::create();
        m_scene->addChild(node);
        node->runAction(Repeat::create(
            Sequence::create({DelayTime::create(0.1f), CallFunc::create(node, &Recorder::mark)}), times));
        frames(60);
        EXPECT_EQ(node->calls.size(), times);
        EXPECT_EQ(node->numberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, HugeRepeatCountKeepsFrameAccurateRounds) {
    Recorder* node = Recorder::create();
    m_scene->addChild(node);
    // The rounds together would last about 107 million seconds. At that size neighbouring floats
    // are 8 s apart, so progress kept as a share of the total could not register a single frame;
    // each round has to be timed by itself.
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.05f), CallFunc::create(node, &Recorder::mark)}), 2147483647u));
    frames(600);  // ten seconds: 200 rounds of 0.05 s
    EXPECT_NEAR(double(node->calls.size()), 200.0, 1.0);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverKeepsRoundsExactOverManyFrames) {
    Recorder* node = Recorder::create();
    m_scene->addChild(node);
    // Fade out 0.5 s, fade in 0.5 s: one round a second, marked at each round's end.
    node->runAction(RepeatForever::create(Sequence::create(
        {FadeOut::create(0.5f), FadeIn::create(0.5f), CallFunc::create(node, &Recorder::mark)})));
    frames(600);
    // Time left over at a round's end must pass into the next one. Otherwise small losses would
    // add up over 600 frames, and the tenth mark or the full opacity would come late.
    EXPECT_EQ(node->calls.size(), 10u);
    EXPECT_EQ(node->getOpacity(), 255);
    frames(30);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverSpendsALongFrameOnSeveralRounds) {
    Recorder* node = Recorder::create();
    m_scene->addChild(node);
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create(node, &Recorder::mark)})));
    frames(1, 0.35f);
    // 0.35 s holds three whole rounds of 0.1 s; the remaining 0.05 s belongs to a fourth that is
    // not finished yet.
    EXPECT_EQ(node->calls.size(), 3u);
}

TEST_F(ActionTest, TagsFindCountAndStopActions) {
    Node* node = stagedNode();
    Action* blink = RepeatForever::create(Sequence::create({FadeOut::create(0.5f), FadeIn::create(0.5f)}));
    blink->setTag(101);
    node->runAction(blink);
    node->runAction(MoveTo::create(1, Vec2(10, 10)));
    EXPECT_EQ(node->getActionByTag(101), blink);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // The move runs without having been given a tag, yet asking for the invalid tag must not find
    // it.
    EXPECT_EQ(node->getActionByTag(Action::kInvalidTag), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 2u);
    frames(10);
    node->stopActionByTag(101);
    EXPECT_EQ(node->getActionByTag(101), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    // Stopping leaves the opacity where the fade had brought it; it is neither completed nor put
    // back.
    const uint8_t opacity = node->getOpacity();
    frames(10);
    EXPECT_EQ(node->getOpacity(), opacity);
}

TEST_F(ActionTest, StoppedActionCanRunAgainAndActionRunsOnOneNodeAtATime) {
    LogLines log;
    Node* a = stagedNode();
    Node* b = stagedNode();
    // The reference keeps the action alive after the first node has finished with it, so the same
    // object can be run again.
    RefPtr<Action> move(MoveBy::create(0.5f, Vec2(10, 0)));
    a->runAction(move.get());
    b->runAction(move.get());
    // While the first node runs the action, the second one's request is turned down with one log
    // line and nothing is queued.
    EXPECT_EQ(b->numberOfRunningActions(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
    frames(30);
    // Now that the action is free it must start afresh, with its time at zero and its start taken
    // from the new node's position.
    b->runAction(move.get());
    frames(30);
    EXPECT_EQ(a->getPosition(), Vec2(10, 0));
    EXPECT_EQ(b->getPosition(), Vec2(10, 0));
}

TEST_F(ActionTest, RemoveSelfInsideASequenceDestroysTheNodeSafely) {
    Node* node = JournalNode::create(&m_journal, "n");
    m_scene->addChild(node);
    // The scene is the node's sole lasting owner, so `RemoveSelf` takes away its last owner while
    // the node's own sequence is being stepped. The node has to outlive that step, and the move
    // after it must not touch a destroyed node.
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), MoveBy::create(1, Vec2(5, 5))}));
    frames(5);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    EXPECT_EQ(m_journal.back(), "~n");
    // Further frames show that no running action still refers to the node that is gone.
    frames(5);
}

TEST_F(ActionTest, CallBackThatDestroysANodeStillToBeSteppedIsSafe) {
    Recorder* killer = Recorder::create();
    m_scene->addChild(killer);
    Node* victim = JournalNode::create(&m_journal, "victim");
    m_scene->addChild(victim);
    victim->runAction(MoveBy::create(1, Vec2(100, 0)));
    // The killer's actions are stepped first; the victim loses its last owner before its own turn.
    killer->other = victim;
    killer->runAction(CallFunc::create(killer, &Recorder::removeOther));
    frames(1);
    // The node is destroyed within the frame that removed it; its pending move does not keep it
    // alive.
    EXPECT_EQ(m_journal.back(), "~victim");
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
    frames(2);
}

TEST_F(ActionTest, StoppingASequenceFromItsCallBackRunsOnlyThePartsDueInThatStep) {
    Recorder* node = Recorder::create();
    m_scene->addChild(node);
    node->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create(node, &Recorder::stopAll),
                          CallFunc::create(node, &Recorder::mark), MoveBy::create(0.5f, Vec2(9, 0)),
                          CallFunc::create(makeCallback(node, &Recorder::markSender))}));
    // One second is longer than the whole sequence of 0.6 s, so a sequence that went on after the
    // stop would have moved the node and added "self". "mark" still appears because it is due at
    // the same instant as the stop.
    frames(60);
    EXPECT_EQ(node->calls, std::vector<std::string>{"mark"});
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Holds a covered node the way a dialog stack does, and lets go of it on request.
class Holder : public Ref {
public:
    // Letting go of the last reference destroys the node, possibly while this call-back is still
    // running inside the node's own action.
    void dropHeld() { held = RefPtr<Node>(); }
    RefPtr<Node> held;
};

TEST_F(ActionTest, SlideOutRemoveAndDropInOneSequenceDestroysTheNodeAfterTheLastStep) {
    RefPtr<Holder> stack(new Holder());
    // `new` starts with one reference and the `RefPtr` adds another; giving up the first leaves
    // the `RefPtr` as the sole owner.
    stack->release();
    Node* dialog = JournalNode::create(&m_journal, "dialog");
    stack->held = dialog;
    m_scene->addChild(dialog);
    // The node loses its owners one by one in a single frame: `RemoveSelf` takes it from the
    // scene, then `dropHeld` clears the last reference. The call-back's target is the holder, not
    // the dialog.
    dialog->runAction(Sequence::create({MoveTo::create(0.75f, Vec2(1636, 0)), RemoveSelf::create(),
                                        CallFunc::create(stack.get(), &Holder::dropHeld)}));
    frames(44);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    EXPECT_FALSE(stack->held);
    ASSERT_GE(m_journal.size(), 2u);
    // The node must leave the stage before it is destroyed, with nothing recorded in between or
    // after.
    EXPECT_EQ(std::vector<std::string>(m_journal.end() - 2, m_journal.end()),
              (std::vector<std::string>{"exit dialog", "~dialog"}));
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsOffStageAndWhilePaused) {
    RefPtr<Node> node(Node::create());
    node->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    // Frames that pass before the node is on stage must not use up the action's time.
    frames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    m_scene->addChild(node.get());
    frames(15);
    node->pauseSchedulerAndActions();
    const Vec2 halfway = node->getPosition();
    frames(30);
    EXPECT_EQ(node->getPosition(), halfway);
    node->resumeSchedulerAndActions();
    // 15 frames before the pause and 15 after it make up the full 0.5 s; the 30 paused frames
    // count for nothing.
    frames(15);
    EXPECT_EQ(node->getPosition(), Vec2(30, 0));
}

TEST_F(ActionTest, CleanupOnRemovalStopsActionsButPlainRemovalKeepsThemForLater) {
    // The references keep both nodes alive once they are off the scene, so their action counts can
    // still be read.
    RefPtr<Node> kept(stagedNode());
    RefPtr<Node> cleaned(stagedNode());
    kept->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    cleaned->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    kept->removeFromParent(false);
    cleaned->removeFromParent(true);
    EXPECT_EQ(kept->numberOfRunningActions(), 1u);
    EXPECT_EQ(cleaned->numberOfRunningActions(), 0u);
    m_scene->addChild(kept.get());
    // No frame ran before the removal, so the kept move still needs its full 30 frames.
    frames(30);
    EXPECT_EQ(kept->getPosition(), Vec2(30, 0));
}

TEST_F(ActionTest, MissingPartsAreLoggedAndLeftOut) {
    LogLines log;
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseOut::create(nullptr, 2), nullptr);
    Sequence* sequence = Sequence::create({nullptr, DelayTime::create(0.5f)});
    EXPECT_FLOAT_EQ(sequence->getDuration(), 0.5f);
    // One line for each of the three refused actions and one for the null part of the sequence,
    // which goes on with the parts that are left.
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_EQ(stagedNode()->runAction(nullptr), nullptr);
}

}  // namespace
}  // namespace eng::coretest
