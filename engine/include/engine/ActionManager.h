// Runs the actions of every node. It retains running actions (not their nodes) and drops them when they
// finish or are stopped; a node's destruction removes its actions. Actions may be added, stopped and
// their nodes removed from inside an action's call-back: the running step keeps both alive until done.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager& instance();

    // Starts `action` on `target`. An action runs on one node at a time.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Advances every unpaused action by dt seconds.
    void update(float dt);
    // Drops every action of every node (tests, shutdown).
    void removeAllActions();

private:
    struct Entry {
        Node* target;
        std::vector<Action*> actions;  // retained
        bool paused;
    };
    ActionManager() = default;
    Entry* entryFor(const Node* target) const;
    void removeAt(Entry& entry, size_t index);
    void dropEntryIfEmpty(const Node* target);
    void stepTarget(Node* target, float dt);

    std::vector<std::unique_ptr<Entry>> m_entries;  // in order of first action
    std::unordered_map<const Node*, Entry*> m_byTarget;
};

}  // namespace eng
