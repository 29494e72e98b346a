#include "ui/ZBestScoresDialog.h"

#include <string>

#include "app/ZAnalytics.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "scores/ZStringUtils.h"
#include "ui/ZColors.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {

constexpr float kRowDivisor = 19.f;
constexpr int kTitleRow = 3;
constexpr int kFirstResultRow = 5;
constexpr float kNotSavedRow = 2.f;

}  // namespace

ZBestScoresDialog::ZBestScoresDialog() = default;

ZBestScoresDialog::~ZBestScoresDialog() = default;

bool ZBestScoresDialog::init(ZAbstractSceneLayer* scene, ZBestScorePersistence* bestScores,
                             const eng::Callback& close) {
    if (!ZAbstractDialog::init(scene) || !bestScores) {
        return false;
    }
    m_bestScores = bestScores;
    m_closeCallback = close;
    return true;
}

void ZBestScoresDialog::onEnter() {
    ZAbstractDialog::onEnter();
    const std::string course = m_courseName.empty() ? m_bestScores->bestScoreName() : m_courseName;
    const ZAnalytics::Parameters parameters{{"course", course}};
    ZAnalytics::logEvent("best scores view", &parameters);

    const float r = height() / kRowDivisor;
    const std::string titleText = "Best results for " + course + " course";
    eng::Label* title = ZLabels::titleLabel(titleText.c_str());
    title->setPosition(width() / 2, height() - kTitleRow * r);
    addChild(title);
    addRows(r);
    if (m_timeNotSaved) {
        eng::Label* notSaved = ZLabels::smallMessageLabel("Your time could not be saved");
        notSaved->setColor(ZColors::ORANGE3);
        notSaved->setPosition(width() / 2, height() - kNotSavedRow * r);
        addChild(notSaved);
    }

    if (m_withExitButton) {
        eng::MenuItemImage* exit = ZMenus::createExitMenuItem();
        exit->setCallback(m_closeCallback);
        addBottomCenterMenu(eng::Menu::create({exit}));
    } else {
        eng::MenuItemImage* back = ZMenus::createBackMenuItem();
        back->setCallback(m_closeCallback);
        addBottomLeftMenuItem(back);
    }
}

void ZBestScoresDialog::addRows(float rowHeight) {
    int row = kFirstResultRow;
    int rank = 0;
    for (const eng::RefPtr<ZScore>& score : m_bestScores->bestScores()) {
        ++rank;
        const float y = height() - float(row) * rowHeight;
        const std::string name = std::to_string(rank) + ". " + score->playerName();
        eng::Label* nameLabel = ZLabels::messageLabelLeftAligned(name.c_str());
        nameLabel->setPosition(width() / 12, y);
        fitToRow(nameLabel, rowHeight);
        addChild(nameLabel);
        eng::Label* timeLabel =
            ZLabels::messageLabelRightAligned(ZStringUtils::timeAsStringMMSScc(score->raceTime()).c_str());
        timeLabel->setPosition(width() * 11 / 12, y);
        fitToRow(timeLabel, rowHeight);
        addChild(timeLabel);
        ++row;
    }
}
