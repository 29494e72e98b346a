// The dialog of a paused race: "Race paused", an exit button and a play button. Both call back on the
// scene layer: play resumes the race, exit goes home.
#pragma once

#include "ui/ZAbstractDialog.h"

class ZPauseRaceDialog : public ZAbstractDialog {
public:
    // `play` and `exit` are members of the class of `scene`, called on it.
    static ZPauseRaceDialog* create(ZAbstractSceneLayer* scene, eng::CallbackFunction play,
                                    eng::CallbackFunction exit) {
        return eng::createAndInit(new ZPauseRaceDialog(), scene, play, exit);
    }

    virtual bool init(ZAbstractSceneLayer* scene, eng::CallbackFunction play, eng::CallbackFunction exit);
    void onEnter() override;

private:
    ZPauseRaceDialog() = default;

    eng::CallbackFunction m_playSelector = nullptr;
    eng::CallbackFunction m_exitSelector = nullptr;
    float m_rowHeight = 0.f;
};
