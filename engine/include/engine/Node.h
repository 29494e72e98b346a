// The node tree. A node has a position (of its anchor point, in its parent's coordinates), an anchor
// point (fractions of its content size), a rotation in degrees clockwise on screen, scale x/y, opacity,
// colour, visibility, a tag and children ordered by z-order and then by order of arrival.
// Children are retained by their parent; removal with clean-up stops the child's actions and schedules.
// A node's schedules and actions run only while it is on the stage (between onEnter and onExit); the
// ones started before it enters wait for it. Rotation and scale turn about the anchor point; a node that
// ignores the anchor for position is placed by its lower-left corner but still turns about its anchor.
// Children drawn before their parent have a negative z-order.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Action;
class Renderer;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // Removing a child with clean-up stops its actions and schedules (and those of its subtree).
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    // In drawing order: z-order, then order of arrival.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    int getZOrder() const { return m_zOrder; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    // Ignoring the anchor for position makes the node placed by its lower-left corner (layers, scenes).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }
    // Degrees, clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scale);
    virtual void setScaleY(float scale);
    // getScale() is meaningful when x and y scales are equal; it returns the x scale.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }

    // Node → parent, node → world (scene), and their inverses. The node → parent transform is kept
    // from one call to the next until a setter of the geometry changes it.
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Content rectangle in the parent's coordinates.
    Rect boundingBox() const;

    // --- colour and opacity ---
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_opacity; }
    // Opacity after multiplying by the parents' displayed opacities (when cascading is on).
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    // With cascading on, children are drawn with this node's displayed opacity multiplied in.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_color; }

    // --- lifecycle ---
    // Called when the node (its scene) starts or stops being shown; overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops every action and schedule of this node and its subtree.
    virtual void cleanup();

    // --- scheduling (the scheduler keeps no reference; clean-up removes the entries) ---
    using UpdateFunction = void (Node::*)(float dt);
    // Calls `fn` every `interval` seconds (0 = every frame) with the elapsed seconds since its last call.
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0.f) {
        scheduleFunction(static_cast<UpdateFunction>(fn), interval);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unscheduleFunction(static_cast<UpdateFunction>(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isFunctionScheduled(static_cast<UpdateFunction>(fn));
    }
    // Schedules update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unscheduleAllSelectors();
    virtual void update(float dt);
    // Pauses and resumes this node's schedules and actions together.
    virtual void pauseSchedulerAndActions();
    virtual void resumeSchedulerAndActions();

    // --- actions (the action manager retains running actions) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // --- drawing ---
    // Draws this node and its subtree; `parentTransform` maps the parent's space to the scene.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform, uint8_t parentOpacity);
    // Draws this node alone, with `worldTransform` mapping its own space to the scene.
    virtual void draw(Renderer& renderer, const AffineTransform& worldTransform);

    // Free slot for the owner's data; never touched by the engine.
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }

protected:
    void scheduleFunction(UpdateFunction fn, float interval);
    void unscheduleFunction(UpdateFunction fn);
    bool isFunctionScheduled(UpdateFunction fn) const;
    void sortChildrenIfNeeded() const;
    void updateDisplayedOpacity(uint8_t parentOpacity);
    // What this node contributes to its children's displayed opacity.
    uint8_t opacityForChildren() const { return m_cascadeOpacity ? m_displayedOpacity : 255; }
    // Children retained in a copy, for walks during which the tree may change.
    std::vector<Node*> retainedChildren() const;
    static void releaseAll(const std::vector<Node*>& nodes);
    void visitChild(Node* child, Renderer& renderer, const AffineTransform& world);

    Node* m_parent = nullptr;
    mutable std::vector<Node*> m_children;
    mutable bool m_childrenNeedSorting = false;
    int m_zOrder = 0;
    uint64_t m_arrivalOrder = 0;
    int m_tag = kInvalidTag;

    // The geometry: derived classes set it through the setters once the node is built, so that the
    // kept transform follows.
    Vec2 m_position;
    Vec2 m_anchorPoint;
    bool m_ignoreAnchorPointForPosition = false;
    Size m_contentSize;
    float m_rotation = 0.f;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    mutable AffineTransform m_transform;
    mutable bool m_transformIsCurrent = false;
    bool m_visible = true;

    uint8_t m_opacity = 255;
    uint8_t m_displayedOpacity = 255;
    bool m_cascadeOpacity = false;
    Color3B m_color;

    bool m_running = false;
    bool m_paused = true;  // schedules and actions wait until the node enters the stage
    void* m_userData = nullptr;
};

}  // namespace eng
