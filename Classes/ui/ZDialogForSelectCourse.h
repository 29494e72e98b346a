// The new-race scene's dialog: "Select your course" and one button per course in play order, the
// courses that cannot be played disabled. Choosing a course makes a race against time on it and opens
// the race start dialog over this one; the back button goes to the home scene. Each entry makes a new
// course sequence, so the buttons show the level progress stored at that moment. Where the host offers
// to pick course files (the browser), an "Add a course" button asks for them; the dialog is then built
// again with the outcome written under the buttons, showing the page of the course added.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "race/ZCourseImport.h"
#include "ui/ZAbstractDialog.h"

class ZCourseButtonPages;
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
    // The call-back of "Add a course".
    void addCoursePressed(eng::Ref* sender);

    static constexpr const char* kAddCourseCaption = "Add a course";

private:
    ZDialogForSelectCourse();
    // What became of the course files the player picked: said, and the dialog built again.
    void showPickOutcome(const ZCourseImport::Result& result);
    void addPickOutcome(ZCourseButtonPages* pages);

    float m_rowHeight = 0.f;
    std::unique_ptr<ZCourseSequence> m_courseSequence;   // while on the stage
    std::vector<eng::MenuItemImage*> m_courseMenuItems;  // index i: course i; held by the menu
    std::string m_pickOutcome;                           // written under the buttons when not empty
    std::string m_addedMapFile;                          // the course whose page is shown
    size_t m_pageShown = 0;                              // the page shown when the outcome came
    ZCourseButtonPages* m_buttonPages = nullptr;         // a child while on the stage
};
