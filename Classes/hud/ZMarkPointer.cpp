/*
 * Works out each step whether the next mark can be seen and, if not, where on the edge of the free
 * view an arrowhead and its distance label belong. update() takes the mark from nextMark(),
 * converts boat and mark with onScreen() and hands both to place(), which uses nothing but its
 * arguments. An empty result hides the whole node. The HUD's height and rectangles are copies, so
 * they have to be handed over again through setHud() whenever the HUD is laid out anew.
 */
#include "hud/ZMarkPointer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "engine/Label.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZLines.h"
#include "race/ZRace.h"
#include "simulation/ZBoat.h"
#include "simulation/ZSailingFieldLayer.h"
#include "ui/ZLabels.h"

namespace {
constexpr const char* kArrowFrame = "MarkPointer.png";

eng::Vec2 middleOf(const eng::Rect& rect) {
    return eng::Vec2(rect.midX(), rect.midY());
}
}  // namespace

std::optional<ZMarkPointer::Placement> ZMarkPointer::place(eng::Vec2 boat, eng::Vec2 mark, float width,
                                                           float height, float windowHeight,
                                                           const std::vector<eng::Rect>& hud) {
    // The band above the free view is open sea but for the HUD's own pieces.
    const float windowTop = std::max(height, windowHeight);
    // The HUD matters only for a mark above the free view: there it counts as in view unless its
    // point lies inside one of these rectangles.
    const bool underHud =
        std::any_of(hud.begin(), hud.end(), [&](const eng::Rect& r) { return r.containsPoint(mark); });
    const bool inView = mark.x >= -kMarkReach && mark.x <= width + kMarkReach && mark.y >= -kMarkReach &&
                        mark.y <= windowTop + kMarkReach && (mark.y <= height + kMarkReach || !underHud);
    const eng::Vec2 towards = mark - boat;
    if (inView || (towards.x == 0.f && towards.y == 0.f)) {
        return std::nullopt;
    }
    // From the boat towards the mark, as far as the inset frame of the free view lets the pointer go.
    const float left = kEdgeInset;
    // On a view narrower than two insets the right limit falls back to the left one, because
    // std::clamp needs its bounds in order; the top limit does the same.
    const float right = std::max(width - kEdgeInset, left);
    const float bottom = kEdgeInset;
    const float top = std::max(height - kEdgeInset, bottom);
    const eng::Vec2 from(std::clamp(boat.x, left, right), std::clamp(boat.y, bottom, top));
    // Finds the largest multiple of the direction that stays inside the frame; the nearest side
    // wins. In a view 1000 by 600, with the boat at (500, 300) and the mark at (1500, 300), the
    // right limit is 944, the reach 444 / 1000 = 0.444, and the pointer stands at (944, 300). The
    // start is clamped into the frame, so no quotient is negative.
    float reach = 1e9f;
    if (towards.x > 0.f) reach = std::min(reach, (right - from.x) / towards.x);
    if (towards.x < 0.f) reach = std::min(reach, (left - from.x) / towards.x);
    if (towards.y > 0.f) reach = std::min(reach, (top - from.y) / towards.y);
    if (towards.y < 0.f) reach = std::min(reach, (bottom - from.y) / towards.y);
    return Placement{from + towards * reach, ZAngles::pictureRotation(std::atan2(towards.y, towards.x))};
}

bool ZMarkPointer::init(ZRace* race, ZSailingFieldLayer* field, float hudHeight, std::vector<eng::Rect> hud) {
    if (!eng::Node::init()) {
        return false;
    }
    m_race = race;
    m_field = field;
    m_hudHeight = hudHeight;
    m_hud = std::move(hud);
    // Without the arrow's frame init() fails, since update() uses the arrow unchecked.
    m_arrow = eng::Sprite::createWithSpriteFrameName(kArrowFrame);
    if (!m_arrow) {
        return false;
    }
    addChild(m_arrow);
    m_distance = ZLabels::hudLabelLeftAligned("");
    m_distance->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    addChild(m_distance);
    // Hidden until the first update() has found a place for it.
    setVisible(false);
    return true;
}

void ZMarkPointer::setHud(float hudHeight, std::vector<eng::Rect> hud) {
    m_hudHeight = hudHeight;
    m_hud = std::move(hud);
}

eng::Vec2 ZMarkPointer::nextMark() const {
    // Until the stopwatch starts the goal is the middle of the start line, whatever the detector
    // says; afterwards a null buoy means that none is left and the arrival line is next.
    if (!m_race->isStopWatchStarted()) {
        return middleOf(m_race->raceLines()->startLine());
    }
    const ZBuoy* buoy = m_race->boat()->getBuoyPassDetector()->getNextBuoyToPass();
    return buoy ? buoy->position() : middleOf(m_race->raceLines()->arrivalLine());
}

// The zoom point lies at the middle of the window's lower edge. With zoom (500, 200) and a window
// 1000 wide, field point (600, 250) lands at (600, 50).
eng::Vec2 ZMarkPointer::onScreen(eng::Vec2 fieldPoint) const {
    const eng::Vec2 zoom = m_field->zoomPoint();
    const float width = eng::SceneManager::instance().getWinSize().width;
    return eng::Vec2(fieldPoint.x - zoom.x + width / 2.f, fieldPoint.y - zoom.y);
}

void ZMarkPointer::update(float) {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 mark = nextMark();
    const eng::Vec2 boat = m_race->boat()->getPosition();
    const std::optional<Placement> placement = place(onScreen(boat), onScreen(mark), window.width,
                                                     window.height - m_hudHeight, window.height, m_hud);
    setVisible(placement.has_value());
    if (!placement) {
        return;
    }
    m_arrow->setPosition(placement->position);
    m_arrow->setRotation(placement->rotation);
    // The distance sits inward of the arrowhead, towards the middle of the view.
    const float angle = -placement->rotation / ZAngles::kRadiansToDegrees;
    // The picture's rotation runs clockwise in degrees, so it was negated to get back to a
    // mathematical angle. For a mark straight to the right the angle is 0 and the label stands 78
    // points left of the arrowhead.
    m_distance->setPosition(placement->position -
                            eng::Vec2(std::cos(angle), std::sin(angle)) * kLabelDistance);
    const eng::Vec2 between = mark - boat;
    // Measured between field points, not screen points, so the clamping to the screen does not
    // affect the distance.
    const int metres = static_cast<int>(std::lround(std::hypot(between.x, between.y) / ZConfig::ptmRatio()));
    // The label's text is set only when the rounded number changes. The starting value of -1 can
    // never equal a distance, so the first one is always written.
    if (metres != m_shownMetres) {
        m_shownMetres = metres;
        char text[16];
        std::snprintf(text, sizeof text, "%d m", metres);
        m_distance->setString(text);
    }
}
