// The race start dialog: the chosen course's picture and best results, the level to sail with its
// maximum time, and the buttons back (to the course selection), help (the tutorial) and play (the
// race scene, through the tutorial while it is still due). It owns the race until it hands it to a
// race scene, so a race the player turns back from is destroyed with the dialog.
#pragma once

#include "ui/ZAbstractDialog.h"

class ZRaceAgainstTime;

class ZInitialDialogForRaceAgainstTime : public ZAbstractDialog {
public:
    // Takes ownership of `race`, also when it fails.
    static ZInitialDialogForRaceAgainstTime* create(ZAbstractSceneLayer* scene, ZRaceAgainstTime* race) {
        return eng::createAndInit(new ZInitialDialogForRaceAgainstTime(), scene, race);
    }
    // Destroys the race unless a race scene has taken it.
    ~ZInitialDialogForRaceAgainstTime() override;

    virtual bool init(ZAbstractSceneLayer* scene, ZRaceAgainstTime* race);
    void onEnter() override;

    // Play: the tutorial while it is due, else the race scene.
    void startRace(eng::Ref* sender = nullptr);
    // Help: the tutorial, which starts the race when it ends.
    void howToPlay(eng::Ref* sender = nullptr);

    // Null once a race scene holds the race.
    ZRaceAgainstTime* race() const { return m_race; }

private:
    ZInitialDialogForRaceAgainstTime() = default;
    void addBestResults();

    ZRaceAgainstTime* m_race = nullptr;  // owned until handed to a race scene
    float m_rowHeight = 0.f;
};
