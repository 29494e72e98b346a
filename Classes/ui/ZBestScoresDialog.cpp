/*
 * Lays out a list of saved results on entry and decides, from the session and the values stored by
 * the setters, whether an online column, a line on the run sent, a warning and which button go
 * with it. Each result becomes two labels; where its replay reads and can be sailed, a button
 * carries them and keeps the replay for the tap. The setters change nothing on the stage, since
 * onEnter alone reads their values. While the line on the run sent is shown, showSubmission polls
 * the session's online object and has the column read again when more runs are answered.
 */
#include "ui/ZBestScoresDialog.h"

#include <string>

#include "app/ZAnalytics.h"
#include "engine/ColorLayer.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "race/ZCourseRegistry.h"
#include "race/ZScoreReplay.h"
#include "scores/ZBestScorePersistence.h"
#include "scores/ZScore.h"
#include "scores/ZStringUtils.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZColors.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"
#include "ui/ZOnlineBoardColumn.h"
#include "ui/ZOnlineRecordDialog.h"
#include "ui/ZReplayWatch.h"

namespace {

// Rows count down from the top edge in nineteenths of the height: in a window 760 high a row is
// 40, so the title sits at y = 640 and the first result at y = 560.
constexpr float kRowDivisor = 19.f;
constexpr int kTitleRow = 3;
constexpr int kFirstResultRow = 5;
constexpr float kNotSavedRow = 2.f;
// The play picture: this share of a row high, this share of a row before the time.
constexpr float kWatchButtonShare = 0.8f;
constexpr float kWatchButtonGapShare = 0.3f;
// A row that can be watched reaches this share of a row beyond its texts at either end.
constexpr float kRowPadShare = 0.3f;
constexpr eng::Color4B kRowColour{255, 255, 255, 0};
// The same white as the idle row, at 48 of 255: idle rows show no background, pressed ones a veil
// of about 19 percent.
constexpr eng::Color4B kPressedRowColour{255, 255, 255, 48};
// A watchable row's texts over its pictures.
constexpr int kRowTextZOrder = 1;
// With the online board the lists start lower, under the columns' headings, clear of the title.
constexpr float kHeadingRow = 4.6f;
// Ten results from here end at row 14.7 of 19, which leaves the bottom rows to the button.
constexpr float kOnlineFirstResultRow = 5.7f;

}  // namespace

ZBestScoresDialog::ZBestScoresDialog() = default;

ZBestScoresDialog::~ZBestScoresDialog() = default;

bool ZBestScoresDialog::init(ZAbstractSceneLayer* scene, ZBestScorePersistence* bestScores,
                             const eng::Callback& close) {
    // A null list is refused here because onEnter and addRows use it without a test.
    if (!ZAbstractDialog::init(scene) || !bestScores) {
        return false;
    }
    m_bestScores = bestScores;
    m_closeCallback = close;
    return true;
}

void ZBestScoresDialog::setOnlineBoard(const std::string& course, int levels, int level) {
    // A player's course has its board under its content hash, and its runs carry its map: the
    // shipped courses' boards only, for now.
    if (!ZCourseRegistry::record(course)) return;
    // Stored only for a course the registry knows. Otherwise the level count keeps its value, 0
    // unless set before, and with 0 onEnter gives the local list the full width.
    m_onlineCourse = course;
    m_onlineLevels = levels;
    m_onlineLevel = level;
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
    // The dialog can enter the stage more than once, and the branches below set these only when a
    // server is named, so pointers from an earlier entry are dropped first.
    m_onlineColumn = nullptr;
    m_submissionLine = nullptr;
    if (scene()->session().online && m_onlineLevels > 0) {
        eng::Label* heading = ZLabels::smallMessageLabelLeftAligned("On this device");
        heading->setPosition(width() / 12, height() - kHeadingRow * r);
        addChild(heading);
        // In a window 1200 wide the local list runs from x = 100 to 550 and the online column from
        // 650 to 1100, which leaves a gap of 100 between them.
        addRows(r, kOnlineFirstResultRow, width() / 12, width() * 11 / 24);
        addOnlineColumn(r);
    } else {
        addRows(r, float(kFirstResultRow), width() / 12, width() * 11 / 12);
    }
    if (m_showsSubmission && scene()->session().online) {
        m_submissionLine = ZLabels::smallMessageLabel("");
        m_submissionLine->setPosition(width() / 2, height() - kNotSavedRow * r);
        addChild(m_submissionLine);
        // Noted before the first call of showSubmission, so that only answers arriving after this
        // point cause the column to be read again.
        m_answeredRunsSeen = scene()->session().online->answeredRuns();
        showSubmission(0.f);
        schedule(&ZBestScoresDialog::showSubmission);
    }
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

void ZBestScoresDialog::onExit() {
    // Read before the base class's exit, while the column is sure to be there still.
    if (m_onlineColumn) m_onlineLevel = m_onlineColumn->level();
    ZAbstractDialog::onExit();
}

void ZBestScoresDialog::addOnlineColumn(float rowHeight) {
    ZOnlineBoardColumn::Layout layout;
    layout.left = width() * 13 / 24;
    layout.right = width() * 11 / 12;
    layout.headingY = height() - kHeadingRow * rowHeight;
    layout.firstRowY = height() - kOnlineFirstResultRow * rowHeight;
    layout.rowHeight = rowHeight;
    // The column gets the heading height, first row and row height of the local list, so equal
    // ranks stand side by side. If none can be made, the right half stays empty.
    m_onlineColumn = ZOnlineBoardColumn::create(scene()->session().online.get(), m_onlineCourse,
                                                m_onlineLevels, m_onlineLevel, layout);
    if (!m_onlineColumn) return;
    m_onlineColumn->setRecordChosen([this](const ZOnlineRecord& record, int level) {
        // The call-back holds this dialog uncounted, so the column must not call it once the
        // dialog is gone. A null dialog needs no test here, as pushDialog turns it down.
        scene()->pushDialog(ZOnlineRecordDialog::create(scene(), scene()->session().online.get(), record,
                                                        m_onlineCourse, level));
    });
    addChild(m_onlineColumn);
}

void ZBestScoresDialog::showSubmission(float) {
    // Used without a null test: onEnter schedules this method only when the session has an online
    // object, which must then stay while the dialog is on the stage.
    const ZOnline* online = scene()->session().online.get();
    const std::string& line = online->submissionLine();
    // This runs repeatedly, so the label is given a new text only when the line has changed.
    if (m_submissionLine->getString() != line) m_submissionLine->setString(line);
    // The board came before the run just saved was listed: it is read again once the server answers.
    if (m_onlineColumn && online->answeredRuns() != m_answeredRunsSeen) m_onlineColumn->refresh();
    // Makes each change of the count refresh the column once: with 2 seen and 3 answered it
    // refreshes, and on the next call both are 3.
    m_answeredRunsSeen = online->answeredRuns();
}

void ZBestScoresDialog::addRows(float rowHeight, float firstRow, float left, float right) {
    // The buttons noted here belong to an earlier entry's menus and must not be matched against
    // new ones.
    m_watchable.clear();
    float row = firstRow;
    int rank = 0;
    for (const eng::RefPtr<ZScore>& score : m_bestScores->bestScores()) {
        ++rank;
        const float y = height() - row * rowHeight;
        const std::string name = std::to_string(rank) + ". " + score->playerName();
        eng::Label* nameLabel = ZLabels::messageLabelLeftAligned(name.c_str());
        nameLabel->setPosition(left, y);
        fitToRow(nameLabel, rowHeight);
        eng::Label* timeLabel =
            ZLabels::messageLabelRightAligned(ZStringUtils::timeAsStringMMSScc(score->raceTime()).c_str());
        timeLabel->setPosition(right, y);
        fitToRow(timeLabel, rowHeight);
        // A row that can be watched is one button, its texts with it.
        eng::Node* holder = addWatchRow(*score, rank, timeLabel->boundingBox(), rowHeight, left, right);
        for (eng::Label* label : {nameLabel, timeLabel}) {
            if (holder) {
                // Turns a position in the dialog into one in the button, whose origin is its lower
                // left corner. With rows 40 high, a name at (100, 560) in a button at (88, 540)
                // moves to (12, 20) and stays where it was on the screen.
                label->setPosition(label->getPosition() - holder->getPosition());
                holder->addChild(label, kRowTextZOrder);
            } else {
                addChild(label);
            }
        }
        row += 1.f;
    }
}

eng::MenuItem* ZBestScoresDialog::addWatchRow(const ZScore& score, int rank, const eng::Rect& timeBox,
                                              float rowHeight, float left, float right) {
    std::string why;
    std::optional<ZReplay> replay = ZScoreReplay::read(score, why);
    if (replay) why = ZReplayWatch::whyNotSailable(*replay);
    // An empty reason stands for success, and the replay is dereferenced below on the strength of
    // it, so a read that gives no replay has to leave a text in `why`.
    if (!why.empty()) {
        // Results saved before replays were kept have none: nothing to say about them.
        if (!score.replayBytes().empty()) {
            eng::logInfo(eng::LogCategory::Game, "Best results, row %d: no replay to watch (%s)", rank,
                         why.c_str());
        }
        return nullptr;
    }
    eng::MenuItem* row = watchRow(timeBox, rowHeight, left, right);
    row->setCallback(eng::makeCallback(this, &ZBestScoresDialog::watchPressed));
    eng::Menu* menu = eng::Menu::create({row});
    // With the menu at the origin, the row's position means the same in the menu as in the dialog,
    // which the shift of the labels in addRows relies on.
    menu->setPosition(0.f, 0.f);
    addChild(menu);
    const std::string title = std::to_string(rank) + ". " + score.playerName() + "  " +
                              ZStringUtils::timeAsStringMMSScc(score.raceTime());
    // The replay is moved into the entry, so a tap plays it without reading the score again.
    m_watchable.push_back(Watchable{rank, row, std::move(*replay), title});
    return row;
}

eng::MenuItem* ZBestScoresDialog::watchRow(const eng::Rect& timeBox, float rowHeight, float textLeft,
                                           float textRight) const {
    // The whole row takes the tap (a finger is wider than a line of text); the play picture before
    // the time says that it can be watched, and the row lights up while pressed.
    const float left = textLeft - kRowPadShare * rowHeight;
    const float right = textRight + kRowPadShare * rowHeight;
    // Centres the row on the middle of the time's box, whatever the height of its text.
    const float bottom = timeBox.origin.y + timeBox.size.height / 2 - rowHeight / 2;
    const float iconSize = kWatchButtonShare * rowHeight;
    // In the row's own coordinates, hence the subtraction of `left`. With rows 40 high, a row
    // starting at x = 88 and a time starting at x = 1000, the picture is 32 high and centred at
    // 884, which is 972 in the dialog.
    const eng::Vec2 icon(timeBox.origin.x - left - kWatchButtonGapShare * rowHeight - iconSize / 2,
                         rowHeight / 2);
    // Both states are built by the same steps, so the picture does not move when the row is
    // pressed.
    auto rowImage = [&](const eng::Color4B& colour, const char* frame) {
        eng::ColorLayer* image = eng::ColorLayer::create(colour, right - left, rowHeight);
        eng::Sprite* play = eng::Sprite::createWithSpriteFrameName(frame);
        play->setScale(iconSize / play->getContentSize().height);
        play->setPosition(icon);
        image->addChild(play);
        return image;
    };
    eng::MenuItemSprite* row = eng::MenuItemSprite::create(
        rowImage(kRowColour, "PlayButton.png"), rowImage(kPressedRowColour, "PlayButtonSelected.png"));
    row->setAnchorPoint(eng::Vec2(0.f, 0.f));
    row->setPosition(left, bottom);
    return row;
}

std::vector<std::pair<int, eng::MenuItem*>> ZBestScoresDialog::watchButtons() const {
    std::vector<std::pair<int, eng::MenuItem*>> buttons;
    for (const Watchable& row : m_watchable) buttons.emplace_back(row.rank, row.button);
    return buttons;
}

void ZBestScoresDialog::watchPressed(eng::Ref* sender) {
    // Rows without a replay have no entry, so a rank cannot serve as an index here; the button's
    // address finds the entry, and an unknown sender is ignored.
    for (const Watchable& row : m_watchable) {
        if (row.button == sender) {
            ZReplayWatch::watch(row.replay, row.title);
            return;
        }
    }
}
