/*
 * Walks the node tree upwards to judge visibility and downwards, depth first, to visit.
 */
#include "racerunner/SceneTree.h"

#include "engine/Node.h"

namespace SceneTree {

bool shown(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    // Visible flags say nothing about being on the stage.
    return node->isRunning();
}

void walk(eng::Node* node, const std::function<void(eng::Node*)>& visit) {
    visit(node);
    for (eng::Node* child : node->getChildren()) walk(child, visit);
}

}  // namespace SceneTree
