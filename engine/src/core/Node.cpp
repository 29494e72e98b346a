// The node tree: children in drawing order, geometry, opacity, the stage notices, and the forwarding
// of schedules and actions to the scheduler and the action manager.
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace eng {

namespace {

// Never repeats a number, so siblings with equal z-order still have a definite order.
uint64_t nextArrivalOrder() {
    static uint64_t counter = 0;
    return ++counter;
}

// Adding 127 before dividing rounds to the nearest value: 100 and 50 give 5127 / 255 = 20, where
// plain division would give 19. A factor of 255 leaves the other value unchanged.
uint8_t multiplyOpacity(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((unsigned(a) * unsigned(b) + 127) / 255);
}

}  // namespace

Node* Node::create() {
    return createAndInit(new Node());
}

Node::Node() = default;

// A child that someone else still retains outlives this node, so its parent pointer is cleared
// before the release. No exit hooks run for the children here.
Node::~Node() {
    ActionManager::instance().removeAllActionsFromTarget(this);
    Scheduler::instance().unscheduleAllForTarget(this);
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
}

// --- tree ---

void Node::addChild(Node* child) {
    // Keeps the z-order and tag the child already has. A null child is passed on so that the full
    // overload reports it.
    addChild(child, child ? child->m_zOrder : 0);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->m_tag : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) {
        logWarning(LogCategory::Engine, "Node: addChild ignored (%s)",
                   child ? "a node cannot be its own child" : "null child");
        return;
    }
    if (child->m_parent) {
        logWarning(LogCategory::Engine, "Node: addChild ignored (the child already has a parent)");
        return;
    }
    // This reference belongs to the parent and is given back by removeChild or the destructor.
    child->retain();
    child->m_parent = this;
    child->m_zOrder = zOrder;
    child->m_tag = tag;
    // A fresh number places the child after existing siblings of the same z-order.
    child->m_arrivalOrder = nextArrivalOrder();
    m_children.push_back(child);
    m_childrenNeedSorting = true;
    child->updateDisplayedOpacity(opacityForChildren());
    // If this node is not running yet, the child enters later, when onEnter walks the children.
    if (m_running) child->onEnter();
}

// The hooks run while the child is still linked to this node. With cleanup false its actions and
// schedules are kept, paused by onExit if it was running, so it can be added again later.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    // Exit and clean-up hooks may already have detached the child.
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    child->m_parent = nullptr;
    // With no parent left to dim it, the child shows its own opacity again.
    child->updateDisplayedOpacity(255);
    // Comes last because it may delete the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Walks a retained copy, since removeChild erases from m_children. If a hook removes a sibling
// early, the copy keeps that sibling alive and removeChild then skips it because its parent no
// longer matches.
void Node::removeAllChildren(bool cleanup) {
    const std::vector<Node*> children = retainedChildren();
    for (Node* child : children) removeChild(child, cleanup);
    releaseAll(children);
}

// May delete this node if the parent held the last reference, so callers that go on using it need
// their own.
void Node::removeFromParent(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    child->m_zOrder = zOrder;
    // Renumbering moves the child behind its equals even when the z-order is unchanged, so it is
    // drawn after them.
    child->m_arrivalOrder = nextArrivalOrder();
    m_childrenNeedSorting = true;
}

Node* Node::getChildByTag(int tag) const {
    // kInvalidTag marks an untagged child, so it never matches. With duplicate tags, the first in
    // the list's current order is returned.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

// Returns the live list, so adding or removing children while iterating over it invalidates the
// iteration.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return m_children;
}

// Sorting waits until an order is needed, so adding many children costs one sort. Arrival numbers
// are unique, so std::sort need not be stable: z-order 0 with arrivals 1 and 3 and z-order -1 with
// arrival 2 come out as 2, 1, 3.
void Node::sortChildrenIfNeeded() const {
    if (!m_childrenNeedSorting) return;
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        return a->m_zOrder != b->m_zOrder ? a->m_zOrder < b->m_zOrder : a->m_arrivalOrder < b->m_arrivalOrder;
    });
    m_childrenNeedSorting = false;
}

// Each call must be paired with releaseAll on the returned list, or the children leak.
std::vector<Node*> Node::retainedChildren() const {
    sortChildrenIfNeeded();
    std::vector<Node*> copy = m_children;
    for (Node* child : copy) child->retain();
    return copy;
}

void Node::releaseAll(const std::vector<Node*>& nodes) {
    for (Node* node : nodes) node->release();
}

// --- geometry ---

void Node::setPosition(const Vec2& position) {
    m_position = position;
    m_transformIsCurrent = false;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    m_anchorPoint = anchor;
    m_transformIsCurrent = false;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    m_ignoreAnchorPointForPosition = ignore;
    m_transformIsCurrent = false;
}

void Node::setContentSize(const Size& size) {
    m_contentSize = size;
    // The anchor is a fraction of the size, so a new size moves the anchor in points and makes the
    // cached transform stale.
    m_transformIsCurrent = false;
}

void Node::setRotation(float degrees) {
    m_rotation = degrees;
    m_transformIsCurrent = false;
}

void Node::setScale(float scale) {
    m_scaleX = scale;
    m_scaleY = scale;
    m_transformIsCurrent = false;
}

void Node::setScaleX(float scale) {
    m_scaleX = scale;
    m_transformIsCurrent = false;
}

void Node::setScaleY(float scale) {
    m_scaleY = scale;
    m_transformIsCurrent = false;
}

void Node::setVisible(bool visible) {
    m_visible = visible;
}

// Rebuilt only after a setter has marked it stale. It depends on this node's own properties alone,
// so moving a parent does not invalidate it.
const AffineTransform& Node::nodeToParentTransform() const {
    if (m_transformIsCurrent) return m_transform;
    const Vec2 anchor(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
    // When the anchor is ignored, the position names the node's corner: position (10, 0), size 100
    // x 50 and anchor (0.5, 0.5) put the anchor at (60, 25), which leaves an unrotated, unscaled
    // node's corner at (10, 0).
    const Vec2 origin = m_ignoreAnchorPointForPosition ? m_position + anchor : m_position;
    // Clockwise on screen with y up is a negative mathematical angle.
    const float radians = -m_rotation * std::numbers::pi_v<float> / 180.f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // Scale acts before rotation, along the node's own axes.
    AffineTransform t{cosine * m_scaleX, sine * m_scaleX, -sine * m_scaleY, cosine * m_scaleY, 0.f, 0.f};
    // Translate so that the anchor lands on the origin after rotation and scale.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    m_transform = t;
    m_transformIsCurrent = true;
    return m_transform;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so its transform is applied after those below it.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->nodeToParentTransform() * t;
    return t;
}

// If this node has a zero scale, inverted() gives identity, and convertToNodeSpace then returns
// the world point unchanged.
AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// In the parent's space and from the content size alone; children are not included. The box stays
// axis-aligned, so a 100 x 100 node turned by 45 degrees reports about 141 x 141.
Rect Node::boundingBox() const {
    return applyTransform(Rect(Vec2(), m_contentSize), nodeToParentTransform());
}

// --- colour and opacity ---

void Node::setOpacity(uint8_t opacity) {
    m_opacity = opacity;
    updateDisplayedOpacity(m_parent ? m_parent->opacityForChildren() : 255);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    m_cascadeOpacity = enabled;
    updateDisplayedOpacity(m_parent ? m_parent->opacityForChildren() : 255);
}

// Pushes the change down the whole subtree at once, so displayed values are current without
// waiting for a draw.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = multiplyOpacity(m_opacity, parentOpacity);
    for (Node* child : m_children) child->updateDisplayedOpacity(opacityForChildren());
}

void Node::setColor(const Color3B& color) {
    m_color = color;
}

// --- lifecycle ---

void Node::onEnter() {
    m_running = true;
    const std::vector<Node*> children = retainedChildren();
    for (Node* child : children)
        if (child->m_parent == this && !child->m_running) child->onEnter();
    releaseAll(children);
    resumeSchedulerAndActions();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the walk, so a child added by an exit hook is not entered.
    m_running = false;
    const std::vector<Node*> children = retainedChildren();
    for (Node* child : children)
        if (child->m_parent == this && child->m_running) child->onExit();
    releaseAll(children);
}

// Reaches children whether or not they are running, unlike onExit.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    const std::vector<Node*> children = retainedChildren();
    for (Node* child : children)
        if (child->m_parent == this) child->cleanup();
    releaseAll(children);
}

// --- scheduling ---

void Node::scheduleFunction(UpdateFunction fn, float interval) {
    // Passing m_paused makes a function scheduled on a paused node wait for
    // resumeSchedulerAndActions; runAction does the same for actions.
    Scheduler::instance().schedule(this, fn, interval, m_paused);
}

void Node::unscheduleFunction(UpdateFunction fn) {
    Scheduler::instance().unschedule(this, fn);
}

bool Node::isFunctionScheduled(UpdateFunction fn) const {
    return Scheduler::instance().isScheduled(this, fn);
}

void Node::scheduleUpdate() {
    scheduleFunction(&Node::update, 0.f);
}
void Node::unscheduleUpdate() {
    unscheduleFunction(&Node::update);
}
void Node::unscheduleAllSelectors() {
    Scheduler::instance().unscheduleAllForTarget(this);
}
void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    m_paused = true;
    Scheduler::instance().pauseTarget(this);
    ActionManager::instance().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    m_paused = false;
    Scheduler::instance().resumeTarget(this);
    ActionManager::instance().resumeTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    if (!action) {
        logWarning(LogCategory::Engine, "Node: runAction ignored (null action)");
        return nullptr;
    }
    ActionManager::instance().addAction(action, this, m_paused);
    return action;
}

void Node::stopAllActions() {
    ActionManager::instance().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // The target check keeps one node from stopping another node's action.
    if (action && action->getTarget() == this) ActionManager::instance().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    ActionManager::instance().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return ActionManager::instance().getActionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
    return ActionManager::instance().numberOfRunningActionsInTarget(this);
}

// --- drawing ---

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity) {
    // Hides the whole subtree, since the children are only reached from here.
    if (!m_visible) return;
    m_displayedOpacity = multiplyOpacity(m_opacity, parentOpacity);
    const AffineTransform world = parentTransform * nodeToParentTransform();
    sortChildrenIfNeeded();
    // Indexed walk: a child's drawing may change the list; each child is kept alive while it draws.
    size_t i = 0;
    // Children with negative z-order go behind the node. For z-orders -1, 0 and 2 the drawing
    // order is -1, the node itself, 0, 2; the second loop carries on from the same index.
    for (; i < m_children.size() && m_children[i]->m_zOrder < 0; ++i)
        visitChild(m_children[i], renderer, world);
    draw(renderer, world);
    for (; i < m_children.size(); ++i) visitChild(m_children[i], renderer, world);
}

void Node::visitChild(Node* child, Renderer& renderer, const AffineTransform& world) {
    child->retain();
    child->visit(renderer, world, opacityForChildren());
    child->release();
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace eng
