// A buoy of the shipped Basic field rides on a spring mooring: pushed, it gives and swings back to its
// rest length at the mooring's frequency and damping, and a boat leaning on it cannot tow it away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/ZAngles.h"
#include "app/ZConfig.h"
#include "common/RaceFixture.h"
#include "engine/Sprite.h"
#include "race/ZAbstractCourse.h"
#include "race/ZBuoy.h"
#include "simulation/ZSail.h"

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kRestLength = 0.4f;
constexpr float kFrequency = 5.f;
constexpr float kDampingRatio = 0.25f;

class BuoyMooring : public RaceTest {
protected:
    void SetUp() override {
        open("Basic");
        m_buoy = race()->course()->buoys()->front()->body();
        ASSERT_NE(m_buoy->GetJointList(), nullptr);
        m_mooring = m_buoy->GetJointList()->other->GetPosition();
        m_outward = m_buoy->GetPosition() - m_mooring;
        m_outward.Normalize();
        m_boatStart = boat()->GetBody()->GetPosition();
    }

    // The buoy's distance from its mooring point, measured on the bodies, not read from the joint.
    float distance() const { return (m_buoy->GetPosition() - m_mooring).Length(); }
    // How far the buoy stands out beyond its rest length along the line it was moored on.
    float stretch() const { return b2Dot(m_buoy->GetPosition() - m_mooring, m_outward) - kRestLength; }

    void place(float stretch, float speed) {
        m_buoy->SetTransform(m_mooring + (kRestLength + stretch) * m_outward, 0.f);
        m_buoy->SetLinearVelocity(speed * m_outward);
    }

    // Moves the hull, with its sail, to `position` (metres), heading `angle`, at `velocity`.
    void placeHull(b2Vec2 position, float angle, b2Vec2 velocity) {
        b2Body* hull = boat()->GetBody();
        b2Body* sail = boat()->GetSail()->GetBody();
        sail->SetTransform(position, sail->GetAngle());
        sail->SetLinearVelocity(velocity);
        hull->SetTransform(position, angle);
        hull->SetLinearVelocity(velocity);
        hull->SetAngularVelocity(0.f);
    }

    struct Reach {
        float nearest;
        float furthest;
    };

    // Drives the hull for two seconds at `speed` along the mooring line from `from` metres beyond the
    // buoy, its heading along its course; the buoy's nearest and furthest distances from its mooring.
    Reach ram(float from, float speed) {
        const b2Vec2 velocity = speed * m_outward;
        const float heading = std::atan2(velocity.y, velocity.x);
        placeHull(m_buoy->GetPosition() + from * m_outward, heading, velocity);
        Reach reach{distance(), distance()};
        for (int i = 0; i < 50; ++i) {
            boat()->GetBody()->SetLinearVelocity(velocity);
            tick();
            reach.nearest = std::min(reach.nearest, distance());
            reach.furthest = std::max(reach.furthest, distance());
        }
        return reach;
    }

    // Takes the boat back to its start and lets three seconds pass.
    void boatAway() {
        placeHull(m_boatStart, kPi / 2.f, b2Vec2(0.f, 0.f));
        tick(75);
    }

    b2Body* m_buoy = nullptr;
    b2Vec2 m_boatStart;
    b2Vec2 m_mooring;
    b2Vec2 m_outward;
};

TEST_F(BuoyMooring, EveryBuoyOfTheFieldGivesWhenKickedAndComesBack) {
    struct Moored {
        b2Body* buoy;
        b2Vec2 mooring;
        b2Vec2 rest;
        float furthest;
    };
    std::vector<Moored> buoys;
    for (const ZBuoy* buoy : *race()->course()->buoys()) {
        b2Body* body = buoy->body();
        const bool seen =
            std::any_of(buoys.begin(), buoys.end(), [&](const Moored& m) { return m.buoy == body; });
        if (!seen) {
            ASSERT_NE(body->GetJointList(), nullptr);
            buoys.push_back({body, body->GetJointList()->other->GetPosition(), body->GetPosition(), 0.f});
        }
    }
    ASSERT_GE(buoys.size(), 2u);
    for (const Moored& m : buoys) {
        b2Vec2 away = m.rest - m.mooring;
        away.Normalize();
        m.buoy->SetLinearVelocity(3.f * away);
    }
    for (int i = 0; i < 25; ++i) {
        tick();
        for (Moored& m : buoys) {
            m.furthest = std::max(m.furthest, (m.buoy->GetPosition() - m.mooring).Length());
        }
    }
    tick(50);
    for (const Moored& m : buoys) {
        // A rigid mooring would hold the buoy at its rest length to the millimetre.
        EXPECT_GT(m.furthest, kRestLength + 0.02f);
        EXPECT_NEAR((m.buoy->GetPosition() - m.rest).Length(), 0.f, 0.005f);
        EXPECT_LT(m.buoy->GetLinearVelocity().Length(), 0.01f);
    }
}

TEST_F(BuoyMooring, ItsPicturesFollowItWhileItSwingsAndWhenMovedByHand) {
    // The buoy's picture and its (hidden) direction arrow stand on the body when the field is laid out.
    std::vector<eng::Sprite*> pictures;
    for (eng::Node* child : field()->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->getPosition() == ZConfig::toPoints(m_buoy->GetPosition())) {
            pictures.push_back(sprite);
        }
    }
    ASSERT_EQ(pictures.size(), 2u);
    const auto onTheBody = [&] {
        const eng::Vec2 expected = ZConfig::toPoints(m_buoy->GetPosition());
        return std::all_of(pictures.begin(), pictures.end(),
                           [&](eng::Sprite* picture) { return picture->getPosition() == expected; }) &&
               pictures.front()->getRotation() == ZAngles::pictureRotation(m_buoy->GetAngle());
    };
    place(0.1f, 1.f);
    m_buoy->SetAngularVelocity(2.f);
    for (int i = 0; i < 20; ++i) {
        tick();
        ASSERT_TRUE(onTheBody()) << "tick " << i;
    }
    tick(100);
    EXPECT_TRUE(onTheBody());
    // Set somewhere else by hand, not by the solver, it takes its pictures along as well.
    m_buoy->SetTransform(m_buoy->GetPosition() + 0.05f * m_outward, 0.3f);
    m_buoy->SetLinearVelocity(b2Vec2(0.f, 0.f));
    m_buoy->SetAngularVelocity(0.f);
    tick();
    EXPECT_TRUE(onTheBody());
}

struct Push {
    std::string name;
    float stretch;  // metres beyond the rest length where the push leaves the buoy
    float speed;    // m/s along the mooring line, away from the mooring point when positive
};

class PushedBuoy : public BuoyMooring, public testing::WithParamInterface<Push> {};

TEST_P(PushedBuoy, GivesThenSettlesBackAtItsRestLength) {
    const Push& push = GetParam();
    place(push.stretch, push.speed);
    float nearest = push.stretch;
    for (int i = 0; i < 25; ++i) {
        tick();
        nearest = std::min(nearest, stretch());
    }
    // A kick moves the buoy off its rest length: a rigid mooring would hold it there to the millimetre.
    if (push.speed < 0.f) {
        EXPECT_LT(nearest, -0.02f);
    }
    tick(50);  // three seconds in all
    EXPECT_NEAR(distance(), kRestLength, 0.005f);
    EXPECT_NEAR(stretch(), 0.f, 0.005f);  // on its own side of the mooring, where it was laid
    EXPECT_LT(m_buoy->GetLinearVelocity().Length(), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Basic, PushedBuoy,
                         testing::Values(Push{"KickedTowardTheMooring", 0.f, -3.f},
                                         Push{"LeftStretchedAtRest", 0.3f, 0.f},
                                         Push{"LeftSqueezedAtRest", -0.15f, 0.f}),
                         [](const testing::TestParamInfo<Push>& param) { return param.param.name; });

TEST_F(BuoyMooring, SwingsAtTheMooringFrequencyAndDampingRatio) {
    // Short ticks: at the race tick Box2D's implicit spring comes out slower and more damped.
    constexpr float dt = 0.0005f;
    place(0.1f, 0.f);
    std::vector<float> crossings;  // times at which the stretch changes sign
    std::vector<float> peaks;      // the largest stretch, either way, before each crossing
    float previous = stretch();
    float peak = previous;
    for (int i = 1; i <= 2000 && crossings.size() < 5; ++i) {
        tick(1, dt);
        const float now = stretch();
        if ((previous > 0.f) != (now > 0.f)) {
            crossings.push_back(dt * (static_cast<float>(i) - now / (now - previous)));
            peaks.push_back(std::fabs(peak));
            peak = 0.f;
        }
        if (std::fabs(now) > std::fabs(peak)) {
            peak = now;
        }
        previous = now;
    }
    ASSERT_EQ(crossings.size(), 5u) << "the buoy does not swing about its rest length";

    // Two full swings, from the first crossing to the fifth.
    const float period = (crossings[4] - crossings[0]) / 2.f;
    const float dampedPeriod = 1.f / (kFrequency * std::sqrt(1.f - kDampingRatio * kDampingRatio));
    EXPECT_NEAR(period, dampedPeriod, 0.05f * dampedPeriod);

    // The logarithmic decrement from one swing to the next on the same side gives the damping ratio.
    const float decrement = std::log(peaks[1] / peaks[3]);
    const float dampingRatio = decrement / std::sqrt(4.f * kPi * kPi + decrement * decrement);
    EXPECT_NEAR(dampingRatio, kDampingRatio, 0.04f);
}

TEST_F(BuoyMooring, ABoatRammingItTowardItsMooringCannotPushItOverToTheFarSide) {
    const Reach reach = ram(3.f, -3.f);
    EXPECT_LT(reach.nearest, kRestLength - 0.1f);
    EXPECT_GT(reach.nearest, 0.19f);
    boatAway();
    EXPECT_NEAR(distance(), kRestLength, 0.005f);
    EXPECT_NEAR(stretch(), 0.f, 0.005f);
    EXPECT_LT(m_buoy->GetLinearVelocity().Length(), 0.01f);
}

TEST_F(BuoyMooring, ABoatRammingItFromBehindItsMooringCannotTowItAway) {
    const Reach reach = ram(-3.f, 3.f);
    EXPECT_GT(reach.furthest, kRestLength + 0.1f);
    EXPECT_LT(reach.furthest, 0.81f);
    boatAway();
    // Knocked sideways, it circles its mooring until the water stops it, its swing pulling the
    // mooring a little long meanwhile.
    EXPECT_NEAR(distance(), kRestLength, 0.02f);
}

// The limits bound the mooring's length, not the buoy's side: a hull held at 4 m/s for 4 s from the
// mooring's side, a little off the line through them, swings the buoy round its mooring point, and it
// rests on the far side, 0.7 m off its mark, at its rest length from the mooring.
TEST_F(BuoyMooring, AHullHeldAgainstItSwingsItRoundItsMooringButNeverOutOfReach) {
    const b2Vec2 mark = m_buoy->GetPosition();
    const b2Vec2 velocity = 4.f * m_outward;
    const b2Vec2 aside(-m_outward.y, m_outward.x);
    placeHull(mark - 3.f * m_outward + 0.1f * aside, std::atan2(velocity.y, velocity.x), velocity);
    Reach reach{distance(), distance()};
    for (int i = 0; i < 100; ++i) {
        boat()->GetBody()->SetLinearVelocity(velocity);
        tick();
        reach.nearest = std::min(reach.nearest, distance());
        reach.furthest = std::max(reach.furthest, distance());
    }
    EXPECT_GE(reach.nearest, 0.19f);
    EXPECT_LE(reach.furthest, 0.81f);
    boatAway();
    EXPECT_LT(b2Dot(m_buoy->GetPosition() - m_mooring, m_outward), 0.f) << "on the far side of its mooring";
    EXPECT_GT((m_buoy->GetPosition() - mark).Length(), 0.5f);
    EXPECT_NEAR(distance(), kRestLength, 0.02f);
}

}  // namespace
