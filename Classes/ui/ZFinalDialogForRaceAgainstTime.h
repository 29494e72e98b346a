// The race end dialog, shown once when a race has ended: on success it records the passed level and
// the race's ghost (off the frame; its message and buttons come once they are stored), announces the
// course that this opens, and offers "Save your time" when the time enters the course's
// best ten; on a timeout it says so. "New race" and "Back home" change the scene. The race stays owned
// by the race scene.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/SettingsStore.h"
#include "ui/ZAbstractDialog.h"
#include "ui/ZDialogToRequestUserName.h"

class ZRaceAgainstTime;

class ZFinalDialogForRaceAgainstTime : public ZAbstractDialog {
public:
    static ZFinalDialogForRaceAgainstTime* create(ZAbstractSceneLayer* scene, ZRaceAgainstTime* race) {
        return eng::createAndInit(new ZFinalDialogForRaceAgainstTime(), scene, race);
    }

    virtual bool init(ZAbstractSceneLayer* scene, ZRaceAgainstTime* race);
    void onEnter() override;

    void newRace(eng::Ref* sender = nullptr);
    void openSaveBestScoreDialog(eng::Ref* sender = nullptr);
    // The name dialog's save call-back: `name` is a ZUserName. Saves the race's score under it in the
    // background and, once that has finished, shows the updated best-ten list, whose exit button goes
    // home; the list says so when the time could not be stored.
    void saveBestScore(eng::Ref* name);

private:
    ZFinalDialogForRaceAgainstTime() = default;
    // Decides the outcome once: recording the level again on a later entry would pass the next one.
    void settleOutcome();
    // Writes the passed level and the ghost (each when given) in one background transaction. The
    // ghost is stored only here, once the race is settled as a success.
    void storeOutcome(std::function<void(eng::SettingsStore&)> progress,
                      std::function<void(eng::SettingsStore&)> ghost);
    void showOutcomeOnceStored(float dt);
    void showOutcome();
    void showBestScores();
    void addMessage();
    void addButtons();

    ZRaceAgainstTime* m_race = nullptr;  // owned by the race scene
    bool m_outcomeSettled = false;
    bool m_success = false;
    bool m_notStoredSaid = false;
    std::string m_message;
    std::shared_ptr<const eng::SettingsStore::BackgroundResult> m_outcomeWrite;
    eng::RefPtr<ZDialogToRequestUserName> m_nameDialog;  // the one this dialog opened, which saves
};
