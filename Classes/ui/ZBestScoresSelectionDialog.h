// The course choice for the best-ten lists: one button per course that can be played once open,
// whether it is open yet or not. A button opens that course's list; the back button returns to the
// dialog below. Each entry makes a new course sequence, so the lists are read from the store anew.
#pragma once

#include <memory>
#include <vector>

#include "ui/ZAbstractDialog.h"

class ZAbstractCourse;
class ZCourseSequence;

namespace eng {
class MenuItemImage;
}

class ZBestScoresSelectionDialog : public ZAbstractDialog {
public:
    // Only its width matters: it sets the scale of every button.
    static constexpr const char* kReferenceButtonFrame = "BasicCourseButton.png";

    static ZBestScoresSelectionDialog* create(ZAbstractSceneLayer* scene) {
        return eng::createAndInit(new ZBestScoresSelectionDialog(), scene);
    }
    ~ZBestScoresSelectionDialog() override;

    bool init(ZAbstractSceneLayer* scene) override;
    void onEnter() override;
    void onExit() override;

    // The call-back of every course button; `sender` is the pressed button.
    void coursePressed(eng::Ref* sender);

private:
    ZBestScoresSelectionDialog();

    float m_rowHeight = 0.f;
    std::unique_ptr<ZCourseSequence> m_courseSequence;   // while on the stage
    std::vector<eng::MenuItemImage*> m_courseMenuItems;  // held by the menu
    std::vector<const ZAbstractCourse*> m_courses;       // of the buttons, in their order; the sequence's
};
