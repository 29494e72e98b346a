// One record of an online board, chosen in the best results: who sailed it, in what time, and buttons
// to watch it (ZReplayWatch, back home at its end) and to race against it as a ghost. Racing it
// downloads the record's replay and sails it off the
// screen into a ghost (ZReplayGhost), a few hundred steps a frame, one line saying how far it has
// come or why it cannot; then the race on that course starts with the record's ghost beside the
// player's boat. Only the records of the level the player races next can be raced: a race of the
// player's records its level as passed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/ZOnline.h"
#include "race/ZReplay.h"
#include "ui/ZAbstractDialog.h"

class ZGhostTrack;
class ZReplayGhost;

namespace eng {
class Label;
}

class ZOnlineRecordDialog : public ZAbstractDialog {
public:
    static constexpr const char* kRaceCaption = "Race against it";
    static constexpr const char* kWatchCaption = "Watch";

    // `course` as replays name it, `level` from 0: the board the record is on.
    static ZOnlineRecordDialog* create(ZAbstractSceneLayer* scene, ZOnline* online,
                                       const ZOnlineRecord& record, const std::string& course, int level) {
        return eng::createAndInit(new ZOnlineRecordDialog(), scene, online, record, course, level);
    }
    ~ZOnlineRecordDialog() override;
    bool init(ZAbstractSceneLayer* scene, ZOnline* online, const ZOnlineRecord& record,
              const std::string& course, int level);
    void onEnter() override;

    void watchPressed(eng::Ref* sender = nullptr);
    void racePressed(eng::Ref* sender = nullptr);
    // The line under the record: what the race against it waits for, or why it cannot be.
    const std::string& statusLine() const;

private:
    ZOnlineRecordDialog();
    // The level of the course the player races next; -1 when the course is unknown.
    int nextLevel() const;
    // Downloads the record's replay, to race it or to watch it.
    void download(bool toRace);
    // The replay downloaded, when it reads and is of this record's course and level; else the reason.
    std::optional<ZReplay> downloadedReplay(std::string& why) const;
    void followDownload(float dt);
    void startRace(const ZGhostTrack& ghost);
    void say(const std::string& text);

    eng::RefPtr<ZOnline> m_online;
    ZOnlineRecord m_record;
    std::string m_course;
    int m_level = 0;
    std::shared_ptr<const ZOnlineReply<ZOnlineDownload>> m_download;
    bool m_toRace = false;
    std::unique_ptr<ZReplayGhost> m_ghost;
    std::string m_status;
    eng::Label* m_statusLabel = nullptr;  // child
};
