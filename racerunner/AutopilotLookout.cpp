/*
 * Sorts the positions near the boat into lists in look() and answers the queries from them by
 * splitting each offset along a unit course vector: the dot product is the distance ahead, the
 * cross product the signed distance across. The queries read what the last look() stored, so it
 * has to run first for each decision. Starfish are only handed out; the gap and obstacle queries
 * do not count them.
 */
#include "racerunner/AutopilotLookout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "race/ZFloatingObject.h"
#include "race/ZScubaDiver.h"
#include "race/ZStarfish.h"

namespace {

float gapAlong(const std::vector<b2Vec2>& points, b2Vec2 from, float course, float nearest, float farthest) {
    const b2Vec2 ahead(std::cos(course), std::sin(course));
    // The largest float survives when no point lies in the window, so a clear course compares as
    // the widest.
    float gap = std::numeric_limits<float>::max();
    for (const b2Vec2& point : points) {
        const b2Vec2 offset = point - from;
        const float along = b2Dot(offset, ahead);
        if (along > nearest && along < farthest) {
            // With ahead (1, 0) and offset (5, -2) the point is 5 along and 2 across; the side is
            // dropped.
            gap = std::min(gap, std::fabs(b2Cross(ahead, offset)));
        }
    }
    return gap;
}

}  // namespace

void AutopilotLookout::look(const std::vector<ZFloatingObject*>& objects, const std::vector<b2Vec2>& buoys,
                            b2Vec2 boat, float range) {
    m_divers.clear();
    m_starfish.clear();
    m_buoys.clear();
    for (const b2Vec2& buoy : buoys) {
        if ((buoy - boat).Length() <= range) {
            m_buoys.push_back(buoy);
        }
    }
    for (const ZFloatingObject* object : objects) {
        if (!object->body() || object->collided()) {
            continue;
        }
        const b2Vec2 position = object->body()->GetPosition();
        if ((position - boat).Length() > range) {
            continue;
        }
        if (dynamic_cast<const ZScubaDiver*>(object)) {
            m_divers.push_back(position);
        } else if (dynamic_cast<const ZStarfish*>(object)) {
            m_starfish.push_back(position);
        }
    }
}

float AutopilotLookout::narrowestGap(b2Vec2 from, float course, float nearest, float farthest) const {
    return gapAlong(m_divers, from, course, nearest, farthest);
}

float AutopilotLookout::narrowestGapToBuoys(b2Vec2 from, float course, float nearest, float farthest) const {
    return gapAlong(m_buoys, from, course, nearest, farthest);
}

int AutopilotLookout::sideOfNearestObstacleAhead(b2Vec2 from, b2Vec2 ahead, float within, float beam) const {
    float nearest = within;
    int side = 0;
    for (const std::vector<b2Vec2>* obstacles : {&m_divers, &m_buoys}) {
        for (const b2Vec2& obstacle : *obstacles) {
            const b2Vec2 offset = obstacle - from;
            const float along = b2Dot(offset, ahead);
            const float lateral = b2Cross(ahead, offset);
            if (along > 0.f && along < nearest && std::fabs(lateral) < beam) {
                // Narrowing the limit lets only a closer obstacle replace this one, across both
                // lists.
                nearest = along;
                // The cross product is positive to the left: ahead (1, 0) and offset (4, 1) give
                // 1. An obstacle dead ahead counts as left, since 0 is kept for none.
                side = lateral < 0.f ? -1 : 1;
            }
        }
    }
    return side;
}

bool AutopilotLookout::nearestDiverAlong(b2Vec2 from, float course, float within, float beam,
                                         b2Vec2& diver) const {
    const b2Vec2 ahead(std::cos(course), std::sin(course));
    float nearest = within;
    bool found = false;
    for (const b2Vec2& candidate : m_divers) {
        const b2Vec2 offset = candidate - from;
        const float along = b2Dot(offset, ahead);
        if (along > 0.f && along < nearest && std::fabs(b2Cross(ahead, offset)) < beam) {
            nearest = along;
            // Written only on a hit, so the caller's value stands when nothing is found.
            diver = candidate;
            found = true;
        }
    }
    return found;
}

bool AutopilotLookout::diverNear(b2Vec2 point, float tolerance, b2Vec2& diver) const {
    for (const b2Vec2& candidate : m_divers) {
        // The first diver in list order within the tolerance is taken, not the nearest.
        if ((candidate - point).Length() < tolerance) {
            diver = candidate;
            return true;
        }
    }
    return false;
}
