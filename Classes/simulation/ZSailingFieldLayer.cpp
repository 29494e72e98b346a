/*
 * Builds the sailing field and runs it tick by tick. init lays out the map, then the physics
 * world, and then the course, lines and boat that live in both. Each update steps the world first
 * and lets the race, floating objects, course and boat react to the result. Drawing is separate:
 * updateZoomPoint decides where the view stands, while visit draws with the camera and node places
 * supplied by m_interpolation. Field points have their origin at the middle of the map's lower
 * edge, and the world uses the same origin in metres.
 */
#include "simulation/ZSailingFieldLayer.h"

#include <algorithm>
#include <optional>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/TileMap.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoy.h"
#include "race/ZBuoyPassDetector.h"
#include "race/ZEventSequence.h"
#include "race/ZFloatingObject.h"
#include "race/ZLines.h"
#include "race/ZRace.h"
#include "simulation/ZBoat.h"
#include "simulation/ZFieldBorder.h"
#include "simulation/ZFieldCamera.h"
#include "simulation/ZParticleForWaterTail.h"
#include "simulation/ZSail.h"
#include "simulation/ZSailingFieldContactListener.h"
#include "ui/ZGraphicsEffects.h"

namespace {

constexpr int kMapZOrder = 1;
constexpr int kWavesZOrder = 2;
constexpr int kBorderWaterZOrder = 3;   // the lines' bands
constexpr int kBorderFloatsZOrder = 6;  // the buoys
constexpr float kBorderRestitution = 0.5f;
constexpr float kBorderFriction = 0.2f;
// A quarter turn: the bow points up the field, towards the start line above the boat.
constexpr float kStartHeading = ZAngles::kHalfPi;
const char* const kWavesFile = "particle4waves.plist";

}  // namespace

// Null pointers let the destructor run on a layer whose init stopped early, as deleting null does
// nothing.
ZSailingFieldLayer::ZSailingFieldLayer()
    : m_race(nullptr), m_world(nullptr), m_contactListener(nullptr), m_tileMap(nullptr), m_waves(nullptr) {}

ZSailingFieldLayer* ZSailingFieldLayer::create(ZRace* race) {
    return eng::createAndInit(new ZSailingFieldLayer(), race);
}

// The world holds a plain pointer to the listener, so the listener is deleted after it. The
// floating objects go first, while the world their bodies were made in still exists.
ZSailingFieldLayer::~ZSailingFieldLayer() {
    for (ZFloatingObject* object : m_floatingObjects) {
        delete object;
    }
    m_floatingObjects.clear();
    delete m_world;
    delete m_contactListener;
}

// The order matters. The map gives the content size that the world's borders are built from, the
// world must exist before anything puts bodies in it, and the boat's start is read from the start
// line once the race's lines are laid out.
bool ZSailingFieldLayer::init(ZRace* race) {
    if (!ZZoomableLayer::init()) {
        return false;
    }
    m_race = race;
    setTouchEnabled(false);
    setAccelerometerEnabled(false);
    if (!disposeSailingField()) {
        return false;
    }
    createWorld();
    addWorldBorders();
    ZAbstractCourse* course = m_race->course();
    course->initializeLayout(m_world, this, m_tileMap);
    m_race->raceLines()->initializeLayout(m_world, this, m_tileMap);
    ZBoat* boat = m_race->boat();
    boat->initializeLayout(this, m_world, boatStartPoint());
    boat->SetAngle(kStartHeading);
    // The diver's sheet and the font of the seconds a hit gives are read while the race is set up, not
    // in the tick that brings the first diver or shows the first hit.
    course->getEventSequence()->scubaDiverPictures().load();
    ZGraphicsEffects::prepareTransientMessages();
    return true;
}

// Adds the map, the border and the ripples, and sets the content size, which addWorldBorders and
// updateZoomPoint read later. Returns false, with nothing added, when there is no map.
bool ZSailingFieldLayer::disposeSailingField() {
    // Without its map there is no field to sail on (the engine has logged why).
    m_tileMap = eng::TileMap::create(m_race->course()->tileMapFileName());
    if (!m_tileMap) {
        return false;
    }
    addChild(m_tileMap, kMapZOrder);
    // With this anchor the map's lower edge has its middle at (0, 0), the origin that the world's
    // borders and the camera also assume.
    m_tileMap->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    m_tileMap->setPosition(eng::Vec2(0.f, 0.f));
    const eng::Size tiles = m_tileMap->getMapSize();
    const eng::Size tile = m_tileMap->getTileSize();
    // Set before the border nodes are made, as they take their size from it. A map of 20 by 40
    // tiles of 64 points gives 1280 by 2560.
    setContentSize(eng::Size(tiles.width * tile.width, tiles.height * tile.height));
    // The view may go past the border. The water beyond it goes with the line bands' flat colour, its
    // floats with the buoys' sheet, before them.
    addChild(ZFieldBorder::create(getContentSize(), ZFieldBorder::Part::Water), kBorderWaterZOrder);
    addChild(ZFieldBorder::create(getContentSize(), ZFieldBorder::Part::Floats), kBorderFloatsZOrder);

    const eng::Size window = eng::SceneManager::instance().getWinSize();
    // Ripples whose description cannot be read are left out (the engine has logged it).
    m_waves = eng::ParticleSystemQuad::create(kWavesFile);
    if (m_waves) {
        m_waves->setPositionType(eng::ParticleSystem::PositionType::Relative);
        // Particles start up to half a window from the emitter each way. As updateZoomPoint keeps
        // the emitter at the middle of the view, the ripples cover the whole window.
        m_waves->setPosVar(eng::Vec2(window.width / 2.f, window.height / 2.f));
        m_waves->setEmissionRate(static_cast<float>(m_waves->getTotalParticles()) / m_waves->getLife());
        addChild(m_waves, kWavesZOrder);
    }
    return true;
}

void ZSailingFieldLayer::createWorld() {
    // The field is seen from above, so there is no gravity.
    m_world = new b2World(b2Vec2(0.f, 0.f));
    m_world->SetAllowSleeping(true);
    m_world->SetContinuousPhysics(true);
    // Installed before any body is created, so no contact goes unheard.
    m_contactListener = new ZSailingFieldContactListener(m_race);
    m_world->SetContactListener(m_contactListener);
}

// Fences the field with four static edges that match the map's outline. For a field 20 m wide and
// 40 m high the corners are (-10, 0), (10, 0), (10, 40) and (-10, 40). The shares ax and ay repeat
// the map's anchor point, so the two must change together.
void ZSailingFieldLayer::addWorldBorders() {
    const float ptm = static_cast<float>(ZConfig::ptmRatio());
    const float w = getContentSize().width / ptm;
    const float h = getContentSize().height / ptm;
    const float ax = 0.5f;
    const float ay = 0.f;
    const b2Vec2 corners[4] = {b2Vec2(-w * ax, -h * ay), b2Vec2((1.f - ax) * w, -h * ay),
                               b2Vec2((1.f - ax) * w, (1.f - ay) * h), b2Vec2(-w * ax, (1.f - ay) * h)};

    b2BodyDef bodyDef;
    bodyDef.position.Set(0.f, 0.f);
    b2Body* border = m_world->CreateBody(&bodyDef);
    for (int i = 0; i < 4; ++i) {
        b2EdgeShape edge;
        // The remainder joins the last corner back to the first. The local edge may go out of
        // scope each time round, since CreateFixture copies the shape.
        edge.SetTwoSided(corners[i], corners[(i + 1) % 4]);
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.density = 0.f;
        fixture.restitution = kBorderRestitution;
        fixture.friction = kBorderFriction;
        border->CreateFixture(&fixture);
    }
}

// Centred on the start line and kBoatStartBelowStartLine points under its lower edge: a band from
// x = -100 that is 200 wide gives x = 0.
eng::Vec2 ZSailingFieldLayer::boatStartPoint() const {
    const eng::Rect start = m_race->raceLines()->startLine();
    return eng::Vec2(start.origin.x + start.size.width / 2.f, start.origin.y - kBoatStartBelowStartLine);
}

// One tick. Contacts are reported inside Step, so the race and the objects see this tick's hits
// straight away. What the boat's update does to its bodies comes after Step and moves them in the
// next tick.
void ZSailingFieldLayer::update(float dt) {
    // Objects that left the water at the last tick go: their outcome could be read for one tick, and
    // the list (which the autopilot scans every tick) holds no more than what is in the water.
    std::erase_if(m_floatingObjects, [](ZFloatingObject* object) {
        // An object without a body has left the water. The predicate runs once for each element,
        // so deleting here frees each object exactly once; it must return true whenever it
        // deletes.
        if (object->body()) return false;
        delete object;
        return true;
    });
    m_world->Step(dt, kVelocityIterations, kPositionIterations);
    m_race->step();
    // Bodies are created and removed out here because Box2D's world is locked during Step, contact
    // callbacks included. A newcomer gets its first update in this same tick.
    bringInFloatingObject();
    for (ZFloatingObject* object : m_floatingObjects) {
        object->update(dt);
        object->removeIfNecessary();
    }
    m_race->course()->update(dt);
    updateBoat(dt);
}

// The race hands over ownership with the object: it ends up either in m_floatingObjects, which the
// destructor and update free, or deleted here. Null means that none is due.
void ZSailingFieldLayer::bringInFloatingObject() {
    ZFloatingObject* object = m_race->floatingObjectToAdd();
    if (!object) {
        return;
    }
    ZBoat* boat = m_race->boat();
    ZBuoy* nextBuoy = boat->getBuoyPassDetector()->getNextBuoyToPass();
    // An object is placed using the boat's position and the next buoy's, so with no buoy left to
    // pass there is no place for it.
    if (!nextBuoy) {
        delete object;
        return;
    }
    object->initializeLayout(this, m_world, boat->getPosition(), nextBuoy->position(), m_race->random());
    m_floatingObjects.push_back(object);
    eng::logDebug(eng::LogCategory::Game, "m_floatingObjects.push_back(floatingObject);");
}

void ZSailingFieldLayer::updateBoat(float dt) {
    // The race's boat is the only body tagged as a boat: no walk through the world's bodies to find it.
    const eng::Vec2 wind = m_race->wind();
    m_race->boat()->update(dt, b2Vec2(wind.x, wind.y), m_race->course());
}

void ZSailingFieldLayer::updateZoomPoint() {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    std::optional<float> keep;
    // Until the stopwatch starts, the top of the start band is kept below the HUD. With a window
    // 800 high, a HUD of 100, the boat at height 1000 on a large field and the band's top at 1400,
    // the zoom point rises from 650 to 710.
    if (!m_race->isStopWatchStarted()) {
        const eng::Rect band = m_race->raceLines()->startLine();
        keep = band.origin.y + band.size.height;
    }
    m_zoomPoint = ZFieldCamera::zoomPoint(ZFieldCamera::View{window, m_hudHeight}, getContentSize(),
                                          getPlayerBoatPosition(), keep);
    if (m_waves) {
        // The zoom point is on the screen's lower edge, so half a window more brings the emitter
        // to the middle.
        m_waves->setPosition(eng::Vec2(m_zoomPoint.x, m_zoomPoint.y + window.height * 0.5f));
    }
}

// The field point at `offset` from the middle of the screen; a zero offset gives the middle
// itself.
eng::Vec2 ZSailingFieldLayer::translateOfZoomPoint(eng::Vec2 offset) {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    return eng::Vec2(m_zoomPoint.x + offset.x, m_zoomPoint.y + offset.y + window.height * 0.5f);
}

// Appends the nodes whose places are interpolated between ticks. The first flag is true where the
// node's rotation follows its body and false where an animation turns it or it has no turn to
// follow; the second is true for the particle emitters alone.
void ZSailingFieldLayer::addMovingNodes(std::vector<ZStepInterpolation::Moving>& nodes) const {
    ZBoat* boat = m_race->boat();
    nodes.push_back({boat->boatNode(), true, false});
    nodes.push_back({boat->GetSail()->sprite(), true, false});
    for (eng::Node* wake :
         {static_cast<eng::Node*>(boat->leftWake()), static_cast<eng::Node*>(boat->rightWake())}) {
        // A wake is null when its particle file could not be read.
        if (wake) {
            nodes.push_back({wake, false, true});
        }
    }
    for (const ZBuoy* buoy : *m_race->course()->buoys()) {
        nodes.push_back({buoy->sprite(), true, false});
        nodes.push_back({buoy->directionSprite(), false, false});  // its sweep is an animation
    }
    for (const ZFloatingObject* object : m_floatingObjects) {
        // An object whose body has just gone stays in the list until the next update, but no
        // longer moves.
        if (object->body()) {
            nodes.push_back({object->sprite(), false, false});  // a starfish spins by its animation
        }
    }
    if (m_waves) {
        nodes.push_back({m_waves, false, true});
    }
}

// Shifts the whole layer by the drawn camera instead of moving its nodes: with the view at (100,
// 300), the field point (150, 500) goes to (50, 200). Applying and restoring must enclose the
// drawing, so that the next tick does not start from interpolated places.
void ZSailingFieldLayer::visit(eng::Renderer& renderer, const eng::AffineTransform& parentTransform,
                               uint8_t parentOpacity) {
    const eng::Vec2 view = m_interpolation.drawnCamera();
    const eng::AffineTransform camera = eng::AffineTransform::translation(-view.x, -view.y);
    m_interpolation.applyForDrawing();
    ZZoomableLayer::visit(renderer, parentTransform * camera, parentOpacity);
    m_interpolation.restoreAfterDrawing();
}

void ZSailingFieldLayer::setBoatRotation(float command) {
    m_race->boat()->setRotation(command);
}

eng::Rect ZSailingFieldLayer::playerBoatOnScreen() {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    const eng::Vec2 view = m_interpolation.drawnCamera();
    const eng::Vec2 boat = getPlayerBoatPosition();
    // The view's x is the middle of the screen, hence the added half width; its y is already the
    // lower edge. A boat at (150, 500), seen from (100, 300) in a window 400 wide, is at (250,
    // 200).
    const eng::Vec2 centre(boat.x - view.x + window.width / 2.f, boat.y - view.y);
    // Half a hull length round its middle, the sail's boom included.
    const float half = ZFieldCamera::kHullLength / 2.f;
    return eng::Rect(centre.x - half, centre.y - half, 2.f * half, 2.f * half);
}

float ZSailingFieldLayer::getPlayerBoatAngle() {
    return m_race->boat()->GetAngle();
}

eng::Vec2 ZSailingFieldLayer::getPlayerBoatPosition() {
    return m_race->boat()->getPosition();
}

// Halts the ripples and the boat's own effects. The world has no pause of its own: it steps
// whenever update is called.
void ZSailingFieldLayer::pause() {
    if (m_waves) {
        m_waves->pauseSchedulerAndActions();
    }
    m_race->boat()->pause();
}

void ZSailingFieldLayer::resume() {
    if (m_waves) {
        m_waves->resumeSchedulerAndActions();
    }
    m_race->boat()->resume();
}
