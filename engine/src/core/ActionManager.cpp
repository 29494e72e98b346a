// Running actions, grouped by node in the order their first action started.
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

ActionManager& ActionManager::instance() {
    static ActionManager manager;
    return manager;
}

// Null means that no action is listed for the node. The map only points at entries; m_entries owns
// them.
ActionManager::Entry* ActionManager::entryFor(const Node* target) const {
    const auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // An action holds a single target, so it must be stopped before it can run again, even on the
    // same node.
    if (action->getTarget()) {
        logWarning(LogCategory::Engine,
                   "ActionManager: an action already running on a node cannot run on another");
        return;
    }
    Entry* entry = entryFor(target);
    if (!entry) {
        // Each entry is allocated on its own, so the pointers in m_byTarget stay valid when the
        // vector grows. The paused argument counts only here: an existing entry keeps its state.
        m_entries.push_back(std::make_unique<Entry>(Entry{target, {}, paused}));
        entry = m_entries.back().get();
        m_byTarget[target] = entry;
    }
    // This reference belongs to the list and is given back in removeAt.
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& entry, size_t index) {
    Action* action = entry.actions[index];
    // Taken off the list before stop(), so that a removal made from within stop() cannot find the
    // action a second time. The release comes last because it may destroy the action.
    entry.actions.erase(entry.actions.begin() + std::ptrdiff_t(index));
    action->stop();
    action->release();
}

void ActionManager::dropEntryIfEmpty(const Node* target) {
    // Looked up afresh, since stopping an action may already have dropped the entry or given it
    // new actions.
    Entry* entry = entryFor(target);
    if (!entry || !entry->actions.empty()) return;
    // The map forgets the entry first, because erasing it from m_entries destroys it.
    m_byTarget.erase(target);
    std::erase_if(m_entries, [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Read before the removal, which may destroy the action; the entry still has to be checked
    // afterwards.
    Node* target = action->getTarget();
    Entry* entry = entryFor(target);
    if (!entry) return;
    const auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    removeAt(*entry, size_t(it - entry->actions.begin()));
    dropEntryIfEmpty(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    // The invalid tag matches nothing; without this test it would stop the first action that
    // carries no tag. With a real tag only the first match is stopped.
    if (tag == Action::kInvalidTag) return;
    Entry* entry = entryFor(target);
    if (!entry) return;
    const auto it = std::find_if(entry->actions.begin(), entry->actions.end(),
                                 [tag](const Action* a) { return a->getTag() == tag; });
    if (it == entry->actions.end()) return;
    removeAt(*entry, size_t(it - entry->actions.begin()));
    dropEntryIfEmpty(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = entryFor(target);
    if (!entry) return;
    // stop() of one action may stop others of the same node; take them one at a time.
    while (Entry* current = entryFor(target)) {
        if (current->actions.empty()) break;
        // Taking the last one leaves the others where they are in the vector.
        removeAt(*current, current->actions.size() - 1);
    }
    dropEntryIfEmpty(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == Action::kInvalidTag) return nullptr;
    const Entry* entry = entryFor(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions)
        if (action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = entryFor(target);
    return entry ? entry->actions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = entryFor(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = entryFor(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    // Call-backs may stop actions, start new ones or drop the last reference to a node: walk a
    // retained copy and look every action up again before stepping it.
    std::vector<Node*> targets;
    targets.reserve(m_entries.size());
    for (const auto& entry : m_entries) {
        // An entry does not retain its node, so the walk needs references of its own until every
        // target has been stepped.
        entry->target->retain();
        targets.push_back(entry->target);
    }
    for (Node* target : targets) stepTarget(target, dt);
    for (Node* target : targets) target->release();
}

void ActionManager::stepTarget(Node* target, float dt) {
    const Entry* entry = entryFor(target);
    if (!entry || entry->paused) return;
    // A copy, because steps may change the list. An action added to this node during the walk is
    // not in it and waits for the next update.
    std::vector<Action*> actions = entry->actions;
    // Keeps a stopped action valid, so that its target can still be asked for below.
    for (Action* action : actions) action->retain();
    for (Action* action : actions) {
        // Stopped by an earlier call-back of this frame, or moved to another run.
        if (action->getTarget() != target) continue;
        const Entry* current = entryFor(target);
        // A call-back may have paused the node or stopped its last action. Leaving the loop, not
        // the method, still lets the copied references be released.
        if (!current || current->paused) break;
        action->step(dt);
        // The target is compared again because the step itself may have stopped the action.
        if (action->getTarget() == target && action->isDone()) removeAction(action);
    }
    for (Action* action : actions) action->release();
}

// Emptying a node also drops its entry, and that brings the next node to the front.
void ActionManager::removeAllActions() {
    while (!m_entries.empty()) removeAllActionsFromTarget(m_entries.front()->target);
}

}  // namespace eng
