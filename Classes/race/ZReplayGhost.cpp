/*
 * Sails a recorded race again out of sight and turns it into a ghost track. start() refuses a
 * replay this game cannot sail and otherwise builds a race that follows it, with a field for its
 * world. The caller then repeats advance() until it returns true, each call moving the field on by
 * a batch of fixed steps while the recorder follows the boat. After the last step settle()
 * compares the outcome with the replay and leaves either a track or a reason.
 */
#include "race/ZReplayGhost.h"

#include "app/ZAudioManager.h"
#include "app/ZConfig.h"
#include "race/ZAbstractCourse.h"
#include "race/ZCourseRegistry.h"
#include "race/ZRaceAgainstTime.h"
#include "race/ZRaceLevel.h"
#include "race/ZReplayCodec.h"
#include "simulation/ZSailingFieldLayer.h"

std::unique_ptr<ZReplayGhost> ZReplayGhost::start(const ZReplay& replay, std::string& why) {
    const ZCourseRecord* record = ZCourseRegistry::record(replay.courseName);
    if (!record || ZCourseRegistry::contentHash(*record) != replay.courseHash) {
        why = "the course \"" + replay.courseName + "\" of this record is not the one of this game";
        return nullptr;
    }
    if (replay.result.steps > ZReplayCodec::kMaxSteps) {
        why = "the record is longer than any race";
        return nullptr;
    }
    ZAbstractCourse* course = ZCourseRegistry::makeCourse(replay.courseName);
    if (!course) {
        why = "the course \"" + replay.courseName + "\" cannot be made";
        return nullptr;
    }
    if (!course->getRaceLevel()->setLevelToRace(replay.level)) {
        // Levels count from 0 in the replay and from 1 in the message.
        why = "the course has no level " + std::to_string(replay.level + 1);
        // No race holds the course yet, so it is deleted here; once the race is made, the failure
        // path deletes the race alone.
        delete course;
        return nullptr;
    }
    auto* race = new ZRaceAgainstTime(course, replay.raceSeed);
    race->followReplay(replay);
    ZSailingFieldLayer* field = ZSailingFieldLayer::create(race);
    if (!field) {
        why = "the course's map cannot be laid out";
        delete race;
        return nullptr;
    }
    return std::unique_ptr<ZReplayGhost>(new ZReplayGhost(replay, race, field));
}

ZReplayGhost::ZReplayGhost(const ZReplay& replay, ZRaceAgainstTime* race, ZSailingFieldLayer* field)
    : m_replay(replay), m_race(race), m_field(field) {
    // Paired with the release in the destructor.
    m_field->retain();
}

ZReplayGhost::~ZReplayGhost() {
    // The race's boat and lines live in the field's world: the race goes first.
    delete m_race;
    m_field->release();
}

bool ZReplayGhost::advance() {
    if (m_done) {
        return true;
    }
    ZAudioManager* audio = ZAudioManager::getInstance();
    // Muted only while this batch is sailed, so effects sound again between calls.
    audio->setEffectsMuted(true);
    if (m_steps == 0) {
        // As the race scene starts a race: a first step of no time, then the race.
        m_field->update(0.f);
        // The opening update counts as step 1, so the loop sails the rest. A replay of 400 steps
        // stands at 151 after the first call, 301 after the second and 400 after the third, which
        // settles it.
        m_race->startRace();
        m_steps = 1;
    }
    const auto step = static_cast<float>(ZConfig::updateFrequency());
    for (int i = 0; i < kStepsPerAdvance && m_steps < m_replay.result.steps; ++i, ++m_steps) {
        m_field->update(step);
        if (m_finished) continue;  // the steps after the arrival are sailed for the check alone
        m_recorder.record(*m_race);
        if (m_race->getRaceStatus() == RACE_TERMINATED_WITH_SUCCESS) {
            m_finished = true;
            m_recorder.finish(*m_race);
        }
    }
    audio->setEffectsMuted(false);
    if (m_steps >= m_replay.result.steps) {
        settle();
    }
    return m_done;
}

void ZReplayGhost::settle() {
    m_done = true;
    // Checked first: a run that left the recorded states gives no ghost, even if its boat arrived.
    if (m_replay.firstDifferingStep(m_race->replay())) {
        m_failure = "the record does not sail to its time in this game";
    } else if (!m_finished) {
        m_failure = "the record is no finished race";
    } else {
        m_ghost = m_recorder.track();
    }
}
