#include "ui/ZAbstractSeaScene.h"

#include "engine/ColorLayer.h"
#include "engine/ParticleSystem.h"
#include "ui/ZColors.h"

void ZAbstractSeaScene::onEnter() {
    ZAbstractSceneLayer::onEnter();
    const eng::Size window = getContentSize();
    addChild(eng::ColorLayer::create(ZColors::SEA_BLUE4, window.width, window.height));
    eng::ParticleSystemQuad* waves = eng::ParticleSystemQuad::create(kWavesFile);
    if (!waves) {
        return;  // the engine logged why; the sea stays calm
    }
    waves->setPositionType(eng::ParticleSystem::PositionType::Relative);
    waves->setPosVar(eng::Vec2(window.width, window.height));
    // The pool refills once per particle lifetime.
    waves->setEmissionRate(float(waves->getTotalParticles()) / waves->getLife());
    addChild(waves);
}

void ZAbstractSeaScene::onExit() {
    ZAbstractSceneLayer::onExit();
    removeAllChildren();
}
