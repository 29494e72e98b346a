// The best-ten list of one course: the title, then rank, name and time per line, and one button: a back
// button at the bottom left, or, after a time has just been saved, an exit button at the bottom centre.
// While a server is named, the list takes the left half and the server's top ten of the course's
// levels the right (ZOnlineBoardColumn); after a saved time, a line above says what became of the run
// sent. Each entry reports "best scores view" to the analytics. A row whose race was kept as a replay
// shows a play picture before its time, and a tap on the row watches that race (ZReplayWatch).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Types.h"
#include "race/ZReplay.h"
#include "ui/ZAbstractDialog.h"

class ZBestScorePersistence;
class ZOnlineBoardColumn;
class ZScore;
namespace eng {
class Label;
class MenuItem;
}  // namespace eng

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
    // Keeps the online board's level chosen for the next entry (back from a record, say).
    void onExit() override;

    // The exit button instead of the back button; before the dialog is pushed.
    void setWithExitButton(bool withExitButton) { m_withExitButton = withExitButton; }
    // Says "Your time could not be saved" above the list (the time just given is listed for this run
    // only); before the dialog is pushed.
    void setTimeNotSaved(bool timeNotSaved) { m_timeNotSaved = timeNotSaved; }
    // The course's name in the title and the analytics instead of the list's (a player's course keeps
    // its list under a key of its own); before the dialog is pushed.
    void setCourseName(const std::string& courseName) { m_courseName = courseName; }
    // The online board of the course (as replays name it) beside the list, `level` (from 0) of its
    // `levels` first, when a server is named and the course is a shipped one; before the dialog is
    // pushed.
    void setOnlineBoard(const std::string& course, int levels, int level);
    // The last word on the runs sent to the server, above the list, kept up to date; before the
    // dialog is pushed.
    void setShowsSubmission(bool showsSubmission) { m_showsSubmission = showsSubmission; }
    // The online column while shown, or null.
    ZOnlineBoardColumn* onlineColumn() const { return m_onlineColumn; }

    // The rows that can be watched (each a button), best first, with their rank (from 1).
    std::vector<std::pair<int, eng::MenuItem*>> watchButtons() const;

private:
    ZBestScoresDialog();
    void addRows(float rowHeight, float firstRow, float left, float right);
    void addOnlineColumn(float rowHeight);
    void showSubmission(float dt);
    // The row's button, added to the dialog, when its replay reads and this program can sail it; null
    // otherwise. The row's texts run from `left` to `right`.
    eng::MenuItem* addWatchRow(const ZScore& score, int rank, const eng::Rect& timeBox, float rowHeight,
                               float left, float right);
    eng::MenuItem* watchRow(const eng::Rect& timeBox, float rowHeight, float textLeft, float textRight) const;
    void watchPressed(eng::Ref* sender);

    eng::RefPtr<ZBestScorePersistence> m_bestScores;
    eng::Callback m_closeCallback;
    bool m_withExitButton = false;
    bool m_timeNotSaved = false;
    std::string m_courseName;
    struct Watchable {
        int rank;
        eng::MenuItem* button;  // child of a menu of this dialog, while on the stage
        ZReplay replay;
        std::string title;
    };
    std::vector<Watchable> m_watchable;
    std::string m_onlineCourse;
    int m_onlineLevels = 0;  // 0: no online board
    int m_onlineLevel = 0;
    bool m_showsSubmission = false;
    ZOnlineBoardColumn* m_onlineColumn = nullptr;  // child, while a server is named
    eng::Label* m_submissionLine = nullptr;        // child, with m_showsSubmission
    int m_answeredRunsSeen = 0;
};
