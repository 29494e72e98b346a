// The race against the ghost of the player's best run on this course and level. On every race tick
// it records the boat (from the start of the stopwatch to the arrival), sails the stored ghost in step
// with the stopwatch on the field and on the minimap, and at each buoy rounded and at the arrival shows
// the difference to the ghost's race time there ("−1.4 s" in green when ahead, "+0.8 s" in orange when
// behind). A run that ends with success faster than the ghost becomes the new ghost, written when
// the end dialog settles the race. It changes nothing
// in the race. It lives on the sailing field, under the player's boat.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "race/ZGhostRecorder.h"
#include "race/ZGhostTrack.h"
#include "simulation/ZStepInterpolation.h"

namespace eng {
class SettingsStore;
class Sprite;
}  // namespace eng

class ZGhostBoat;
class ZRace;
class ZSailingFieldLayer;
class ZSailingFieldMapLayer;

class ZGhostLayer : public eng::Node {
public:
    // Under the boat's pictures on the field.
    static constexpr int kFieldZOrder = 6;
    static constexpr int kMessageZOrder = 9;
    // The split message floats this far above the boat, field points.
    static constexpr float kMessageAboveBoat = 150.f;
    static constexpr uint8_t kMapMarkerOpacity = 140;

    struct Split {
        std::string text;
        bool ahead = false;
    };
    // The text of a split: the race time minus the ghost's at the same place, in tenths of a second;
    // ahead when that is below zero once rounded.
    static Split splitFor(double difference);

    // Sails against `ghost` when given (another player's record), else loads the ghost of the race's
    // course and level from the shared settings store. The race, the field and the minimap are not
    // owned and must outlive the layer; the layer adds itself to `field` and its marker to the minimap.
    static ZGhostLayer* create(ZRace* race, ZSailingFieldLayer* field, ZSailingFieldMapLayer* map,
                               std::optional<ZGhostTrack> ghost = std::nullopt);
    bool init(ZRace* race, ZSailingFieldLayer* field, ZSailingFieldMapLayer* map,
              std::optional<ZGhostTrack> ghost);

    // The race tick, after the field has stepped.
    void update(float dt) override;

    // The stored ghost this race sails against, or null.
    const ZGhostTrack* ghost() const { return m_ghost ? &*m_ghost : nullptr; }
    // What this race has recorded so far.
    const ZGhostTrack& recording() const { return m_recorder.track(); }
    // Once the arrival is recorded, the write that stores this run as the ghost if it is faster than
    // the stored one; null before. It holds what it writes, not this layer, so it may run on the
    // store's background thread. Only a race that ends with success as the end dialog settles it
    // asks for it: a diver hit after the arrival can still turn the race into a timeout.
    std::function<void(eng::SettingsStore&)> ghostWrite() const;
    ZGhostBoat* ghostBoat() const { return m_ghostBoat; }
    // The ghost's pictures, which the race steps move (none without a ghost).
    void addMovingNodes(std::vector<ZStepInterpolation::Moving>& nodes) const;
    eng::Sprite* mapMarker() const { return m_mapMarker; }

private:
    ZGhostLayer() = default;
    void finish();
    void showSplit(size_t index);
    void showGhost();
    double timeLimit() const;
    double stopwatchSeconds() const;

    ZRace* m_race = nullptr;
    ZSailingFieldLayer* m_field = nullptr;
    ZSailingFieldMapLayer* m_map = nullptr;
    std::optional<ZGhostTrack> m_ghost;
    ZGhostRecorder m_recorder;
    ZGhostBoat* m_ghostBoat = nullptr;   // child, with a ghost only
    eng::Sprite* m_mapMarker = nullptr;  // child of the minimap, with a ghost only
    bool m_finished = false;
};
