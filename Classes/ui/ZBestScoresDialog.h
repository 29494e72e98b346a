// The best-ten list of one course: the title, then rank, name and time per line, and one button: a back
// button at the bottom left, or, after a time has just been saved, an exit button at the bottom centre.
// Each entry reports "best scores view" to the analytics.
#pragma once

#include <string>

#include "ui/ZAbstractDialog.h"

class ZBestScorePersistence;

class ZBestScoresDialog : public ZAbstractDialog {
public:
    // `close` is the button's call-back, with its own target.
    static ZBestScoresDialog* create(ZAbstractSceneLayer* scene, ZBestScorePersistence* bestScores,
                                     const eng::Callback& close) {
        return eng::createAndInit(new ZBestScoresDialog(), scene, bestScores, close);
    }
    ~ZBestScoresDialog() override;

    // Holds a counted reference to the list.
    virtual bool init(ZAbstractSceneLayer* scene, ZBestScorePersistence* bestScores,
                      const eng::Callback& close);
    void onEnter() override;

    // The exit button instead of the back button; before the dialog is pushed.
    void setWithExitButton(bool withExitButton) { m_withExitButton = withExitButton; }
    // Says "Your time could not be saved" above the list (the time just given is listed for this run
    // only); before the dialog is pushed.
    void setTimeNotSaved(bool timeNotSaved) { m_timeNotSaved = timeNotSaved; }
    // The course's name in the title and the analytics instead of the list's (a player's course keeps
    // its list under a key of its own); before the dialog is pushed.
    void setCourseName(const std::string& courseName) { m_courseName = courseName; }

private:
    ZBestScoresDialog();
    void addRows(float rowHeight);

    eng::RefPtr<ZBestScorePersistence> m_bestScores;
    eng::Callback m_closeCallback;
    bool m_withExitButton = false;
    bool m_timeNotSaved = false;
    std::string m_courseName;
};
