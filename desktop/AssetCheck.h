// `brisavel --check-assets`: loads every content file the game reads through the engine's own readers
// and reports each problem on one line, so a broken or missing asset is found before anyone plays.
#pragma once

#include <string>
#include <vector>

namespace eng {
class TileMap;
}

class AssetCheck {
public:
    // Runs every check in a headless host on `assetDirectory` (empty: the default folder), with
    // `dataDirectory` as its data folder (empty: a temporary one).
    // Returns the problems found, one text each; empty when all is well.
    static std::vector<std::string> run(const std::string& assetDirectory, const std::string& dataDirectory);

private:
    void checkSheets();
    void checkImages();
    void checkMaps();
    // The map's tile pictures decode, and every tile lies in its tileset's picture.
    void checkTiles(const std::string& file, const eng::TileMap& map);
    void checkShapes();
    void checkParticles();
    void checkFonts();
    void checkSounds();
    void problem(const std::string& text);

    std::vector<std::string> m_problems;
};
