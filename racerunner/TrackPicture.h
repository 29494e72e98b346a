// A picture of a finished race: the course map scaled to the window, the line bands, the buoys and the
// boat's track, rendered by the headless host into a PNG.
#pragma once

#include <string>
#include <vector>

#include "engine/Types.h"

namespace eng {
class HeadlessHost;
}

class TrackPicture {
public:
    struct Content {
        std::string mapFile;
        std::vector<eng::Vec2> track;  // layer points
        std::vector<eng::Vec2> buoys;  // layer points
        eng::Rect startLine;
        eng::Rect arrivalLine;
    };

    // Replaces the running scene by the picture, draws one frame and writes it to `path`.
    static bool write(eng::HeadlessHost& host, const std::string& path, const Content& content);
};
