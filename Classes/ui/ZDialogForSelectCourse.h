// The new-race scene's dialog: "Select your course" and one button per course in play order, the
// courses that cannot be played disabled. Choosing a course makes a race against time on it and opens
// the race start dialog over this one; the back button goes to the home scene. Each entry makes a new
// course sequence, so the buttons show the level progress stored at that moment.
#pragma once

#include <memory>
#include <vector>

#include "ui/ZAbstractDialog.h"

class ZCourseSequence;

namespace eng {
class MenuItemImage;
}

class ZDialogForSelectCourse : public ZAbstractDialog {
public:
    static ZDialogForSelectCourse* create(ZAbstractSceneLayer* scene) {
        return eng::createAndInit(new ZDialogForSelectCourse(), scene);
    }
    ~ZDialogForSelectCourse() override;

    bool init(ZAbstractSceneLayer* scene) override;
    void onEnter() override;
    void onExit() override;

    // The call-back of every course button; `sender` is the pressed button.
    void coursePressed(eng::Ref* sender);

private:
    ZDialogForSelectCourse();

    float m_rowHeight = 0.f;
    std::unique_ptr<ZCourseSequence> m_courseSequence;   // while on the stage
    std::vector<eng::MenuItemImage*> m_courseMenuItems;  // index i: course i; held by the menu
};
