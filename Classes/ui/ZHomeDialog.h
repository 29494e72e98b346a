// The home scene's dialog: the logo, the game's title and two buttons, "New Race" (the new-race scene)
// and "Best results" (the course choice for the best-ten lists); a small settings button in the
// panel's top-right corner opens the settings. Where saved data is not kept after the run (a browser
// that gives the page no storage), a line below the buttons says so.
#pragma once

#include "ui/ZAbstractDialog.h"

class ZHomeDialog : public ZAbstractDialog {
public:
    static constexpr const char* kResultsNotKept = "Your results will not be kept in this browser";

    static ZHomeDialog* create(ZAbstractSceneLayer* scene) {
        return eng::createAndInit(new ZHomeDialog(), scene);
    }

    void onEnter() override;

    void startNewRaceScene(eng::Ref* sender = nullptr);
    void openBestScoresDialog(eng::Ref* sender = nullptr);
    void openSettingsDialog(eng::Ref* sender = nullptr);

private:
    ZHomeDialog() = default;
    void addSettingsButton();
};
