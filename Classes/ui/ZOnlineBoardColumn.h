// The server's top ten of one course and level, beside the best list of the device: a heading with a
// button per level, then rank, name and time per line, the player's own record marked (and added
// below the ten when it ranks lower); a tap on a record's name chooses it. The board is fetched in the
// background; until it comes, or when it cannot, one short line says so. It lives in a best-results
// dialog while a server is named.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ZOnline.h"
#include "engine/Node.h"

namespace eng {
class MenuItemLabel;
}

class ZOnlineBoardColumn : public eng::Node {
public:
    // Where the column goes in its dialog: its left and right edges, the heading's height and the
    // first row's, one row's height (rows go down from the first).
    struct Layout {
        float left = 0.f;
        float right = 0.f;
        float headingY = 0.f;
        float firstRowY = 0.f;
        float rowHeight = 0.f;
    };

    static constexpr const char* kLoadingText = "Loading the online board...";
    static constexpr const char* kEmptyText = "No online times for this level yet";

    // `course` as replays name it; `levels` of it, `level` (from 0) shown first.
    static ZOnlineBoardColumn* create(ZOnline* online, const std::string& course, int levels, int level,
                                      const Layout& layout) {
        return eng::createAndInit(new ZOnlineBoardColumn(), online, course, levels, level, layout);
    }
    bool init(ZOnline* online, const std::string& course, int levels, int level, const Layout& layout);
    void onEnter() override;

    // Called with the record whose name is tapped and its board's level.
    void setRecordChosen(std::function<void(const ZOnlineRecord&, int level)> chosen) {
        m_recordChosen = std::move(chosen);
    }
    // A record's call-back: `sender` is its name's button.
    void recordPressed(eng::Ref* sender);
    // A level button's call-back: that level's board.
    void levelPressed(eng::Ref* sender);
    // Fetches the board shown again, which stays until the new one comes (a run of the player's has
    // just been listed).
    void refresh();
    int level() const { return m_level; }
    // The board shown, once it has come; null before and when it could not be fetched.
    const ZOnlineBoard* board() const;

private:
    ZOnlineBoardColumn() = default;
    void addHeading();
    // A board to fetch: the loading line until it comes.
    void fetch();
    void showOnceFetched(float dt);
    void showBoard(const ZOnlineBoard& board);
    void addRow(const ZOnlineRecord& record, int row, bool own);
    void showLine(const std::string& text);

    eng::RefPtr<ZOnline> m_online;
    std::string m_course;
    int m_levels = 1;
    int m_level = 0;
    Layout m_layout;
    std::shared_ptr<const ZOnlineReply<ZOnlineBoard>> m_reply;
    eng::Node* m_rows = nullptr;                                               // child: what the board shows
    std::vector<eng::MenuItemLabel*> m_levelItems;                             // held by the heading's menu
    std::vector<std::pair<eng::MenuItemLabel*, ZOnlineRecord>> m_recordItems;  // held by m_rows
    std::function<void(const ZOnlineRecord&, int)> m_recordChosen;
};
