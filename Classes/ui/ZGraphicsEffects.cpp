#include "ui/ZGraphicsEffects.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "ui/ZLabels.h"

namespace {
constexpr float kFullOpacitySeconds = 0.5f;
constexpr float kFadeOutSeconds = 0.5f;
// Both colours share this font; the label is laid out and dropped.
constexpr const char* kMessageCharacters = "+-0123456789 secs";

// The layer holds the only reference, so the removal at the end of the sequence frees the label.
void showTransientLabel(eng::Label* label, eng::Node* layer, eng::Vec2 point, int zOrder) {
    label->setPosition(point);
    layer->addChild(label, zOrder);
    label->runAction(
        eng::Sequence::create({eng::DelayTime::create(kFullOpacitySeconds),
                               eng::FadeOut::create(kFadeOutSeconds), eng::RemoveSelf::create()}));
}
}  // namespace

void ZGraphicsEffects::showTransientOrangeMessage(const char* text, eng::Node* layer, eng::Vec2 point,
                                                  int zOrder) {
    showTransientLabel(ZLabels::floatingOrangeMessageLabel(text), layer, point, zOrder);
}

void ZGraphicsEffects::showTransientGreenMessage(const char* text, eng::Node* layer, eng::Vec2 point,
                                                 int zOrder) {
    showTransientLabel(ZLabels::floatingGreenMessageLabel(text), layer, point, zOrder);
}

void ZGraphicsEffects::prepareTransientMessages() {
    ZLabels::floatingGreenMessageLabel(kMessageCharacters);
}
