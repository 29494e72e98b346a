// The node tree: drawing order, stage notices, geometry and hit tests, opacity cascade, removal.
#include <cmath>

#include "engine/Node.h"
#include "engine/core_fixture.h"

namespace eng::coretest {
namespace {

// Exercises the node tree through a running scene, mostly by comparing a shared journal with the
// exact order of events expected in it. Journal nodes write a line when they are drawn, enter,
// exit or are destroyed, so one list shows both order and lifetime. New nodes belong to the
// release pool as well as to their parent; tests about destruction drain the pool first, so that
// the tree's reference is the last one.
class NodeTest : public CoreTest {
protected:
    // The node comes back autoreleased: it has to be added to a parent or retained before the next
    // drain.
    JournalNode* journalNode(const std::string& name) { return JournalNode::create(&m_journal, name); }

    // Clearing first drops the "enter" lines written when the nodes were added. Exits and
    // destructions that happen during the frame do show up in the result.
    std::vector<std::string> drawn() {
        m_journal.clear();
        frames(1);
        return m_journal;
    }
};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(NodeTest, DrawsByZOrderThenArrivalWithNegativeZBeforeTheParent) {
    JournalNode* parent = journalNode("parent");
    m_scene->addChild(parent);
    parent->addChild(journalNode("a0"), 0);
    parent->addChild(journalNode("b-1"), -1);
    parent->addChild(journalNode("c2"), 2);
    parent->addChild(journalNode("d0"), 0);
    parent->addChild(journalNode("e-5"), -5);
    // Equal z keeps the order of adding, so a0 comes before d0 although c2 was added between them.
    // The parent draws after its negative children and before those at 0 and above.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"e-5", "b-1", "parent", "a0", "d0", "c2"}));
}

TEST_F(NodeTest, ReorderingMovesAChildBehindItsNewEquals) {
    Node* a = journalNode("a");
    Node* b = journalNode("b");
    Node* c = journalNode("c");
    for (Node* n : {a, b, c}) m_scene->addChild(n, 1);
    // The z is unchanged, yet the call still counts as a new arrival: a, b, c becomes b, c, a.
    // Moving c to 0 then gives c, b, a.
    m_scene->reorderChild(a, 1);
    m_scene->reorderChild(c, 0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"c", "b", "a"}));
    // The child list itself is in drawing order after the frame, not in the order of adding.
    EXPECT_EQ(m_scene->getChildren().front(), c);
    EXPECT_EQ(a->getZOrder(), 1);
}

TEST_F(NodeTest, InvisibleNodeHidesItsSubtree) {
    Node* parent = journalNode("parent");
    m_scene->addChild(parent);
    parent->addChild(journalNode("child"));
    parent->setVisible(false);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(NodeTest, TagsFindChildrenAndRemoveThem) {
    Node* a = Node::create();
    m_scene->addChild(a, 0, 7);
    Node* b = Node::create();
    b->setTag(9);
    m_scene->addChild(b);
    EXPECT_EQ(m_scene->getChildByTag(7), a);
    EXPECT_EQ(m_scene->getChildByTag(9), b);
    EXPECT_EQ(m_scene->getChildByTag(Node::kInvalidTag), nullptr);
    m_scene->removeChildByTag(7);
    EXPECT_EQ(m_scene->getChildByTag(7), nullptr);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
}

TEST_F(NodeTest, RefusesToAdoptATakenNullOrSelfChild) {
    LogLines log;
    Node* a = stagedNode();
    Node* other = stagedNode();
    // Each of the three calls has to be refused with one log line and leave the tree as it was, so
    // the node stays with the scene.
    other->addChild(a);
    a->addChild(a);
    a->addChild(nullptr);
    EXPECT_EQ(a->getParent(), m_scene);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST_F(NodeTest, EnterAndExitReachTheSubtreeAndLateChildrenEnterAtOnce) {
    // The test holds its own reference because the parent is still examined after it has left the
    // scene. Until it is added to the running scene, adding a child to it sends no notice.
    RefPtr<Node> parent(journalNode("parent"));
    parent->addChild(journalNode("child"));
    EXPECT_TRUE(m_journal.empty());
    m_scene->addChild(parent.get());
    // A journal node calls the base onEnter before it writes, and the base enters the children, so
    // the child's line comes first. On exit it writes before calling the base, which puts the
    // parent first.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"enter child", "enter parent"}));
    EXPECT_TRUE(parent->getChildren().front()->isRunning());
    m_journal.clear();
    parent->addChild(journalNode("late"));
    EXPECT_EQ(m_journal, (std::vector<std::string>{"enter late"}));
    m_journal.clear();
    parent->removeFromParent();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"exit parent", "exit child", "exit late"}));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTest, RemovedChildIsReleasedAndForgetsItsParent) {
    RefPtr<Node> child(Node::create());
    m_scene->addChild(child.get());
    EXPECT_EQ(child->referenceCount(), 3u);  // pool, parent, test
    // Takes the pool's reference, leaving the parent's and the test's, so the removal below has to
    // bring the count to exactly 1.
    ReleasePool::drain();
    m_scene->removeChild(child.get());
    EXPECT_EQ(child->referenceCount(), 1u);
    EXPECT_EQ(child->getParent(), nullptr);
    m_scene->removeChild(child.get());  // not a child any more: nothing happens
    EXPECT_EQ(child->referenceCount(), 1u);
}

TEST_F(NodeTest, RemovingAllChildrenDestroysThemOnce) {
    for (const char* name : {"a", "b"}) m_scene->addChild(journalNode(name));
    // Leaves the scene as the only owner, so that removing the children also destroys them and the
    // journal can show when.
    ReleasePool::drain();
    m_journal.clear();
    m_scene->removeAllChildren();
    // The walk keeps every child alive until all have left.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"exit a", "exit b", "~a", "~b"}));
}

// A node that removes a sibling (or itself) when drawn.
class Saboteur : public Node {
public:
    // The victim is not retained, so it must still be alive when this node is first drawn.
    static Saboteur* create(Node* victim) {
        auto* s = new Saboteur(victim);
        s->autorelease();
        return s;
    }
    void draw(Renderer&, const AffineTransform&) override {
        // The member is emptied before the removal because that call may destroy the victim, and
        // later frames must not reach for it again.
        if (m_victim) std::exchange(m_victim, nullptr)->removeFromParent();
    }

private:
    explicit Saboteur(Node* victim) : m_victim(victim) {}
    Node* m_victim;
};

TEST_F(NodeTest, SiblingRemovedDuringDrawingIsSkippedAndTheRestIsDrawn) {
    Node* later = journalNode("later");
    m_scene->addChild(Saboteur::create(later));
    m_scene->addChild(later);
    m_scene->addChild(journalNode("last"));
    // With the pool's references gone, the removal destroys the sibling in the middle of the
    // scene's walk over its children. The walk must neither touch it nor lose its place.
    ReleasePool::drain();
    // Both lines about the removed sibling come from within the frame. Its plain name is absent,
    // which shows it was never drawn.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"exit later", "~later", "last"}));
    EXPECT_EQ(m_scene->getChildrenCount(), 2u);
}

class SelfRemover : public Node {
public:
    static SelfRemover* create() {
        auto* s = new SelfRemover();
        s->autorelease();
        return s;
    }
    // The removal runs inside the node's own draw call, so the parent's reference goes while the
    // method is still on the stack.
    void draw(Renderer&, const AffineTransform&) override { removeFromParent(); }
};

TEST_F(NodeTest, NodeRemovingItselfWhileDrawnSurvivesUntilItsDrawEnds) {
    SelfRemover* node = SelfRemover::create();
    node->addChild(journalNode("child"));
    m_scene->addChild(node);
    // From here the scene holds the only lasting reference, so the drawing code has to keep the
    // node alive through its draw.
    ReleasePool::drain();
    frames(1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    // The child dies with its parent, so its last line proves that the node was really destroyed
    // and not leaked.
    EXPECT_EQ(m_journal.back(), "~child");
}

TEST_F(NodeTest, TransformsPlaceContentByAnchorRotationAndScale) {
    struct Case {
        const char* name;
        Vec2 position, anchor;
        float rotation, scaleX, scaleY;
        bool ignoreAnchor;
        Vec2 local, parent;  // a content point and where it lands in the parent
    };
    // Content 100 x 50.
    const Case cases[] = {
        {"anchor at the centre", {200, 100}, {0.5f, 0.5f}, 0, 1, 1, false, {0, 0}, {150, 75}},
        {"lower-left anchor", {200, 100}, {0, 0}, 0, 1, 1, false, {100, 50}, {300, 150}},
        {"90 degrees clockwise about the centre", {0, 0}, {0.5f, 0.5f}, 90, 1, 1, false, {100, 25}, {0, -50}},
        {"clockwise turns +y towards +x", {0, 0}, {0, 0}, 90, 1, 1, false, {0, 10}, {10, 0}},
        {"scale about the anchor", {0, 0}, {1, 0}, 0, 2, 3, false, {0, 50}, {-200, 150}},
        {"mirrored vertically", {10, 10}, {0.5f, 0.5f}, 0, 1, -1, false, {50, 50}, {10, -15}},
        {"ignored anchor: placed by the corner", {200, 100}, {0.5f, 0.5f}, 0, 1, 1, true, {0, 0}, {200, 100}},
        {"ignored anchor still turns about it", {0, 0}, {0.5f, 0.5f}, 180, 1, 1, true, {0, 0}, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = stagedNode();
        node->setContentSize(Size(100, 50));
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setRotation(c.rotation);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        // For "scale about the anchor", the anchor lies at (100, 0) in the content. The point (0,
        // 50) is (-100, 50) from it, scaling by (2, 3) gives (-200, 150), and the position (0, 0)
        // adds nothing.
        expectNear(node->nodeToParentTransform().apply(c.local), c.parent);
        // This takes a point in world space. The parent's point can stand in for it because the
        // scene's own transform leaves points where they are.
        expectNear(node->convertToNodeSpace(c.parent), c.local);
    }
}

// The transform is kept between frames; each setter of the geometry must make it follow.
TEST_F(NodeTest, EveryGeometrySetterMovesTheKeptTransform) {
    // Gives both nodes of a comparison the same starting geometry, so any difference comes from
    // the setter under test.
    const auto shape = [](Node* node) {
        node->setContentSize(Size(100, 50));
        node->setPosition(200, 100);
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setRotation(30);
    };
    const struct {
        const char* setter;
        void (*change)(Node*);
    } setters[] = {
        {"setPosition", [](Node* n) { n->setPosition(-40, 7); }},
        {"setAnchorPoint", [](Node* n) { n->setAnchorPoint(Vec2(0, 1)); }},
        {"setIgnoreAnchorPointForPosition", [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }},
        {"setContentSize", [](Node* n) { n->setContentSize(Size(10, 300)); }},
        {"setRotation", [](Node* n) { n->setRotation(-120); }},
        {"setScale", [](Node* n) { n->setScale(3); }},
        {"setScaleX", [](Node* n) { n->setScaleX(-2); }},
        {"setScaleY", [](Node* n) { n->setScaleY(0.25f); }},
    };
    for (const auto& s : setters) {
        SCOPED_TRACE(s.setter);
        Node* kept = stagedNode();
        shape(kept);
        // Asking for the transform before the change makes the node work it out and keep it.
        // Without this call a setter that forgot to mark it stale would go unnoticed.
        const Vec2 before = kept->nodeToParentTransform().apply(Vec2(13, 17));
        s.change(kept);
        // This node is first asked after the change, so its transform is worked out from the final
        // values and serves as the reference.
        Node* fresh = stagedNode();
        shape(fresh);
        s.change(fresh);
        const Vec2 expected = fresh->nodeToParentTransform().apply(Vec2(13, 17));
        // If the setter left the point in place, a stale transform would pass the comparison
        // below. The point (13, 17) is away from the anchor at (50, 25), so turning and scaling
        // move it too.
        ASSERT_GT((expected - before).length(), 1.f) << "the change must move the point";
        expectNear(kept->nodeToParentTransform().apply(Vec2(13, 17)), expected);
    }
}

TEST_F(NodeTest, WorldSpaceComposesTheParentsAndInvertsExactly) {
    Node* outer = stagedNode();
    outer->setPosition(300, 200);
    outer->setRotation(30);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setContentSize(Size(40, 40));
    // Half of 40 puts the anchor at (20, 20) in the content, the point that the position then pins
    // to (50, -20) in the outer node.
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(50, -20);
    inner->setRotation(-75);
    inner->setScaleY(0.5f);
    outer->addChild(inner);
    // The inner node's anchor sits at its position in the outer node.
    expectNear(inner->convertToWorldSpace(Vec2(20, 20)), outer->convertToWorldSpace(Vec2(50, -20)));
    // The round trip has to undo both nodes' rotation and scale, also for points far outside the
    // content.
    for (Vec2 p : {Vec2(0, 0), Vec2(13, -7), Vec2(900, 450)})
        expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace(p)), p);
}

TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInParentSpace) {
    Node* node = stagedNode();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 100);
    // The anchor is the centre, so the box starts half a size before the position: 200 - 50 and
    // 100 - 25.
    EXPECT_EQ(node->boundingBox(), Rect(150, 75, 100, 50));
    node->setRotation(90);
    const Rect turned = node->boundingBox();
    // Turning about (200, 100) swaps width and height, so the box now starts at 200 - 25 and 100 -
    // 50.
    EXPECT_NEAR(turned.minX(), 175, 1e-3);
    EXPECT_NEAR(turned.minY(), 50, 1e-3);
    EXPECT_NEAR(turned.size.width, 50, 1e-3);
    EXPECT_NEAR(turned.size.height, 100, 1e-3);
    // A touch just inside the turned box hits it; one outside the unturned width does not.
    EXPECT_TRUE(turned.containsPoint(Vec2(199, 149)));
    // This point lies in the unturned box, which spans x from 150 to 250, but the turned one ends
    // at 225. The point above is the reverse case: y = 149 is beyond the unturned box, which ends
    // at 125.
    EXPECT_FALSE(turned.containsPoint(Vec2(240, 100)));
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereEnabled) {
    Node* parent = stagedNode();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // cascading is off
    parent->setCascadeOpacityEnabled(true);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is 64.25, shown as 64. Switching the
    // cascade on has to update the children at once, without a new setOpacity call.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child itself does not cascade
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own opacity is 255, so it shows its parent's displayed 64, which already
    // includes the top node's share.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    parent->setOpacity(255);
    // The children's own opacities survive the fade to 0: with the top node opaque again, the
    // child's 128 is what comes through.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    // A child added under a fading parent takes the fade at once, and loses it when removed.
    Node* late = Node::create();
    parent->setOpacity(51);
    child->addChild(late);
    // 128 * 51 / 255 is 25.6, which is rounded to 26 rather than cut to 25.
    EXPECT_EQ(late->getDisplayedOpacity(), 26);
    late->removeFromParent();
    // Without a parent nothing is multiplied in, so the displayed value returns to the node's own
    // 255.
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
}

}  // namespace
}  // namespace eng::coretest
