// The root of what is shown: a window-sized node placed by its lower-left corner at the origin.
// The scene manager runs one scene at a time.
#pragma once

#include "engine/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
};

}  // namespace eng
