// Decides when the boat has rounded the next buoy of the path — counter-clockwise, keeping the buoy to
// port — and moves the race on to the following one. One detector serves one race; it reads the
// course's path itself at every call, so buoys laid out after it was made count.
#pragma once

#include <box2d/box2d.h>

#include <vector>

class ZBuoy;

class ZBuoyPassDetector {
public:
    // Half the opening of the wedge around a buoy's passing direction (22.5°).
    static constexpr float BUOY_ZONE_HALF_ANGLE = 0.39269908f;

    explicit ZBuoyPassDetector(std::vector<ZBuoy*>& buoyPath);
    virtual ~ZBuoyPassDetector() = default;

    // Null once every entry of the path is rounded.
    ZBuoy* getNextBuoyToPass() const;
    // One observation of the boat's position, metres.
    void check(b2Vec2 position);
    bool passedAllBuoys() const;

    int nextBuoyIndex() const { return m_nextBuoyIndex; }
    bool insideZone() const { return m_enteredFromNegativeSide || m_enteredFromPositiveSide; }

private:
    void enterZone(float angle);
    void leaveZone(ZBuoy* buoy, float angle);
    void buoyRounded(ZBuoy* buoy);

    std::vector<ZBuoy*>* m_buoyPath;
    int m_nextBuoyIndex = 0;
    bool m_enteredFromNegativeSide = false;
    bool m_enteredFromPositiveSide = false;
};
