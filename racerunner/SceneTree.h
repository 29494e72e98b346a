// Looking through what is on the stage, for the programs that drive the game from outside as a player
// would (the flow tests, the monkey, the web page's probe): which nodes a player sees, every node.
#pragma once

#include <functional>

namespace eng {
class Node;
}

namespace SceneTree {

// Whether a player sees `node`: it is on the stage and neither it nor any parent is hidden.
bool shown(const eng::Node* node);
// Calls `visit` on `node` and every node below it, parents before their children.
void walk(eng::Node* node, const std::function<void(eng::Node*)>& visit);

}  // namespace SceneTree
