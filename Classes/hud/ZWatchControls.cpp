#include "hud/ZWatchControls.h"

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemImage.h"
#include "engine/MenuItemLabel.h"
#include "engine/SceneManager.h"
#include "ui/ZColors.h"
#include "ui/ZLabels.h"
#include "ui/ZMenus.h"

namespace {
constexpr float kMargin = 12.f;
constexpr eng::Color3B kOtherSpeedColour{255, 255, 255};
}  // namespace

bool ZWatchControls::init(const std::string& title, std::function<void(int)> speedChosen,
                          std::function<void()> back) {
    if (!eng::Layer::init()) {
        return false;
    }
    m_speedChosen = std::move(speedChosen);
    m_back = std::move(back);
    setTouchEnabled(false);
    std::vector<eng::MenuItem*> speeds;
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        const std::string text = std::to_string(kSpeeds[i]) + "\u00d7";
        m_speedButtons[i] = eng::MenuItemLabel::create(
            ZLabels::buttonLabel(text.c_str()), eng::makeCallback(this, &ZWatchControls::speedPressed));
        ZLabels::addHudShadow(m_speedButtons[i]->getLabel());
        speeds.push_back(m_speedButtons[i]);
    }
    m_speedMenu = eng::Menu::createWithArray(speeds);
    m_speedMenu->alignItemsHorizontallyWithPadding(kSpeedGap);
    addChild(m_speedMenu);
    m_backButton = ZMenus::createBackMenuItem();
    m_backButton->setCallback(eng::makeCallback(this, &ZWatchControls::backPressed));
    m_backMenu = eng::Menu::create({m_backButton});
    addChild(m_backMenu);
    m_title = ZLabels::hudLabelLeftAligned(title.c_str());
    addChild(m_title);
    showSpeed(kSpeeds.front());
    layOut();
    return true;
}

void ZWatchControls::layOut() {
    const eng::Size window = eng::SceneManager::instance().getWinSize();
    const eng::Size back = m_backButton->boundingBox().size;
    m_backMenu->setPosition(eng::Vec2(kMargin + back.width / 2, kMargin + back.height / 2));
    // The speeds' row ends a margin from the right edge, centred on the back button's height.
    float rowWidth = kSpeedGap * static_cast<float>(kSpeeds.size() - 1);
    for (const eng::MenuItemLabel* button : m_speedButtons) rowWidth += button->boundingBox().size.width;
    m_speedMenu->setPosition(eng::Vec2(window.width - kMargin - rowWidth / 2, kMargin + back.height / 2));
    // The title between the two, left-aligned after the back button.
    m_title->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    m_title->setPosition(eng::Vec2(2 * kMargin + back.width + kMargin, kMargin + back.height / 2));
    const float room = window.width - rowWidth - back.width - 6 * kMargin;
    const float titleWidth = m_title->getContentSize().width;
    m_title->setScale(titleWidth > room && titleWidth > 0.f ? room / titleWidth : 1.f);
}

void ZWatchControls::showSpeed(int speed) {
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        m_speedButtons[i]->getLabel()->setColor(kSpeeds[i] == speed ? ZColors::YELLOW3 : kOtherSpeedColour);
    }
}

eng::MenuItemLabel* ZWatchControls::speedButton(int speed) const {
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        if (kSpeeds[i] == speed) return m_speedButtons[i];
    }
    return nullptr;
}

void ZWatchControls::speedPressed(eng::Ref* sender) {
    for (size_t i = 0; i < kSpeeds.size(); ++i) {
        if (sender == m_speedButtons[i]) {
            showSpeed(kSpeeds[i]);
            if (m_speedChosen) m_speedChosen(kSpeeds[i]);
        }
    }
}

void ZWatchControls::backPressed(eng::Ref*) {
    if (m_back) m_back();
}
