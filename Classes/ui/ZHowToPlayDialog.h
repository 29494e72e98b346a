// The tutorial: pages of two rules, each a picture with a sentence beside it. Every page is a dialog
// of its own; "Next" pushes the page after it, "Skip" and the last page's "Ready? Go sail!" show the
// race scene the tutorial was given. Showing any page writes false under "HowToPlayDialogMustBeShown",
// so the tutorial opens by itself only before the first race.
// Depends on ZAbstractDialog, ZRaceScene and the frames of "HowToPlayRules.plist".
#pragma once

#include <string>
#include <vector>

#include "ui/ZAbstractDialog.h"
#include "ui/ZHowToPlayRule.h"

class ZRaceScene;

class ZHowToPlayDialog : public ZAbstractDialog {
public:
    using Page = std::vector<ZHowToPlayRule>;
    // The page shown first is the last entry.
    using Pages = std::vector<Page>;

    static constexpr const char* kMustBeShownKey = "HowToPlayDialogMustBeShown";

    // Whether the tutorial is still due before a race (true until a page has been shown).
    static bool dialogMustBeShown();
    // The three pages of the game's rules, the page shown first last; the helm's rule says which way
    // the boat turns in the player's helm sense.
    static Pages rulePages();

    // The whole tutorial, from page 1. Holds a counted reference to `raceScene`, made but not shown.
    static ZHowToPlayDialog* create(ZAbstractSceneLayer* scene, ZRaceScene* raceScene) {
        return create(scene, raceScene, rulePages());
    }
    // The tutorial from the last entry of `pages` on; null without a page or a race scene.
    static ZHowToPlayDialog* create(ZAbstractSceneLayer* scene, ZRaceScene* raceScene, const Pages& pages) {
        return eng::createAndInit(new ZHowToPlayDialog(), scene, raceScene, pages);
    }
    ~ZHowToPlayDialog() override;

    virtual bool init(ZAbstractSceneLayer* scene, ZRaceScene* raceScene, const Pages& pages);
    void onEnter() override;

    // "Next": pushes the remaining pages.
    void nextDialog(eng::Ref* sender = nullptr);
    // "Skip" and "Ready? Go sail!": shows the race scene.
    void startRace(eng::Ref* sender = nullptr);

    ZRaceScene* raceScene() const { return m_raceScene.get(); }

private:
    ZHowToPlayDialog();
    void addRule(const ZHowToPlayRule& rule, float y);
    // A rule's text in its box beside the picture, left aligned, wrapped within the box.
    eng::Label* ruleText(const std::string& text, float fontSize) const;
    void addButtons();

    float m_rowHeight = 0.f;
    eng::RefPtr<ZRaceScene> m_raceScene;  // until it is shown
    Page m_page;                          // the page this dialog shows, taken once
    Pages m_pages;                        // the pages after it
};
