/*
 * Shows the online records of one level and lets the player switch level or tap a record. Entering
 * builds the heading and an empty row node, then starts a fetch; the reply is kept in m_reply and
 * polled every frame until it has finished, when the rows are replaced by the records or by one
 * line of text. m_level picks the marked button and the board asked for. onEnter has to make
 * m_rows before any text or record can be shown.
 */
#include "ui/ZOnlineBoardColumn.h"

#include <algorithm>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "race/ZRaceClock.h"
#include "scores/ZStringUtils.h"
#include "ui/ZAbstractDialog.h"
#include "ui/ZColors.h"
#include "ui/ZLabels.h"

namespace {

constexpr float kLevelButtonGap = 24.f;
// As the settings mark their choices: the level shown in white, the others yellow.
void markLevel(eng::MenuItemLabel* item, bool shown) {
    item->getLabel()->setColor(shown ? eng::Color3B{255, 255, 255} : ZColors::YELLOW3);
}

}  // namespace

bool ZOnlineBoardColumn::init(ZOnline* online, const std::string& course, int levels, int level,
                              const Layout& layout) {
    if (!eng::Node::init() || !online) {
        return false;
    }
    m_online = online;
    m_course = course;
    // At least one level keeps the upper bound of the clamp from falling below 0. With 3 levels, a
    // level of 5 becomes 2; with 0 levels, m_levels is 1 and m_level 0.
    m_levels = std::max(1, levels);
    m_level = std::clamp(level, 0, m_levels - 1);
    m_layout = layout;
    return true;
}

void ZOnlineBoardColumn::onEnter() {
    eng::Node::onEnter();
    // Each entry builds the column anew. m_levelItems holds plain pointers to buttons the
    // heading's menu owns, so it is emptied together with the children.
    removeAllChildren();
    m_levelItems.clear();
    addHeading();
    m_rows = eng::Node::create();
    addChild(m_rows);
    fetch();
}

const ZOnlineBoard* ZOnlineBoardColumn::board() const {
    // The result points into m_reply: use it only until the next refresh replaces the reply. From
    // then until the new answer comes this gives null, though the old rows may still be on screen.
    return m_reply && m_reply->finished() && m_reply->answer().ok ? &m_reply->answer() : nullptr;
}

void ZOnlineBoardColumn::addHeading() {
    eng::Label* heading = ZLabels::smallMessageLabelLeftAligned("Online");
    heading->setPosition(m_layout.left, m_layout.headingY);
    addChild(heading);
    std::vector<eng::MenuItem*> items;
    for (int level = 0; level < m_levels; ++level) {
        const std::string text = "Level " + std::to_string(level + 1);
        eng::MenuItemLabel* item =
            eng::MenuItemLabel::create(ZLabels::smallMessageLabel(text.c_str()),
                                       eng::makeCallback(this, &ZOnlineBoardColumn::levelPressed));
        markLevel(item, level == m_level);
        m_levelItems.push_back(item);
        items.push_back(item);
    }
    eng::Menu* menu = eng::Menu::createWithArray(items);
    menu->alignItemsHorizontallyWithPadding(kLevelButtonGap);
    // Right-aligned on the column, level with the heading's middle.
    float menuWidth = kLevelButtonGap * static_cast<float>(items.size() - 1);
    for (const eng::MenuItem* item : items) menuWidth += item->getContentSize().width;
    // The menu's position is the middle of its row of buttons. Three buttons 100 wide take 2 * 24
    // + 300 = 348, so the middle lies 174 left of the right edge.
    menu->setPosition(m_layout.right - menuWidth / 2,
                      m_layout.headingY + heading->getContentSize().height / 2);
    addChild(menu);
}

void ZOnlineBoardColumn::levelPressed(eng::Ref* sender) {
    // The buttons were added in level order, so the place of the sender in the list is its level.
    const auto found = std::find(m_levelItems.begin(), m_levelItems.end(), sender);
    if (found == m_levelItems.end()) {
        return;
    }
    m_level = static_cast<int>(found - m_levelItems.begin());
    for (size_t i = 0; i < m_levelItems.size(); ++i)
        markLevel(m_levelItems[i], static_cast<int>(i) == m_level);
    fetch();
}

void ZOnlineBoardColumn::refresh() {
    // Only the reply held here is polled, so a late answer for a level the player has since left
    // is not shown.
    m_reply = m_online->board(m_course, m_level);
    schedule(&ZOnlineBoardColumn::showOnceFetched);
}

void ZOnlineBoardColumn::fetch() {
    // Clears the former level's rows at once, so that they do not stand under the newly marked
    // button; refresh alone would leave them.
    showLine(kLoadingText);
    refresh();
}

void ZOnlineBoardColumn::showOnceFetched(float) {
    if (!m_reply->finished()) {
        return;
    }
    // Polling ends before either outcome is shown, so the rows are built once and not again every
    // frame.
    unschedule(&ZOnlineBoardColumn::showOnceFetched);
    const ZOnlineBoard& board = m_reply->answer();
    if (!board.ok) {
        showLine("Online board: " + board.failure);
        return;
    }
    showBoard(board);
}

void ZOnlineBoardColumn::showBoard(const ZOnlineBoard& board) {
    m_rows->removeAllChildren();
    m_recordItems.clear();
    if (board.records.empty()) {
        showLine(kEmptyText);
        return;
    }
    int row = 0;
    bool ownListed = false;
    for (const ZOnlineRecord& record : board.records) {
        // The player's record is recognised by its id, not by name or time. If ten rows are listed
        // without it, it goes to row 10, the eleventh line, but still shows its own rank, such as
        // 25.
        const bool own = board.yours && board.yours->id == record.id;
        ownListed = ownListed || own;
        addRow(record, row++, own);
    }
    if (board.yours && !ownListed) {
        addRow(*board.yours, row, true);
    }
}

void ZOnlineBoardColumn::addRow(const ZOnlineRecord& record, int row, bool own) {
    // With a first row at 300 and rows 30 high, row 2 lies at 240.
    const float y = m_layout.firstRowY - static_cast<float>(row) * m_layout.rowHeight;
    const std::string name = std::to_string(record.rank) + ". " + record.name;
    eng::Label* nameLabel = ZLabels::messageLabelLeftAligned(name.c_str());
    eng::Label* timeLabel = ZLabels::messageLabelRightAligned(
        ZStringUtils::timeAsStringMMSScc(ZRaceClock::timeOfSteps(static_cast<long>(record.timeSteps)))
            .c_str());
    timeLabel->setPosition(m_layout.right, y);
    for (eng::Label* label : {nameLabel, timeLabel}) {
        ZAbstractDialog::fitToRow(label, m_layout.rowHeight);
        if (own) label->setColor(ZColors::YELLOW3);
    }
    m_rows->addChild(timeLabel);
    // The name is the record's button: the item takes the row's scale, as a press scales its label.
    const float scale = nameLabel->getScale();
    nameLabel->setScale(1.f);
    nameLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    eng::MenuItemLabel* item =
        eng::MenuItemLabel::create(nameLabel, eng::makeCallback(this, &ZOnlineBoardColumn::recordPressed));
    item->setAnchorPoint(eng::Vec2(0.f, 0.f));
    item->setScale(scale);
    item->setPosition(m_layout.left, y);
    eng::Menu* menu = eng::Menu::create({item});
    // With the menu at the origin, the item's position counts in the coordinates of m_rows, as the
    // time label's does.
    menu->setPosition(0.f, 0.f);
    m_rows->addChild(menu);
    // The record is stored by value, so a tap still has its data after refresh has replaced the
    // reply.
    m_recordItems.emplace_back(item, record);
}

void ZOnlineBoardColumn::recordPressed(eng::Ref* sender) {
    for (const auto& [item, record] : m_recordItems) {
        if (item == sender && m_recordChosen) {
            m_recordChosen(record, m_level);
            return;
        }
    }
}

void ZOnlineBoardColumn::showLine(const std::string& text) {
    m_rows->removeAllChildren();
    m_recordItems.clear();
    eng::Label* line = ZLabels::smallMessageLabelLeftAligned(text.c_str());
    line->setPosition(m_layout.left, m_layout.firstRowY);
    const float room = m_layout.right - m_layout.left;
    // Long text is shrunk and short text is never enlarged: 400 wide in a room of 300 gives a
    // scale of 0.75.
    if (line->getContentSize().width > room) line->setScale(room / line->getContentSize().width);
    m_rows->addChild(line);
}
