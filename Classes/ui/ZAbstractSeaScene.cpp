/*
 * Puts a colour layer and, over it, a particle system on the stage at entry, fits both to the
 * window when it changes size, and forgets both at exit.
 */
#include "ui/ZAbstractSeaScene.h"

#include "engine/ColorLayer.h"
#include "engine/ParticleSystem.h"
#include "ui/ZColors.h"

void ZAbstractSeaScene::onEnter() {
    ZAbstractSceneLayer::onEnter();
    const eng::Size window = getContentSize();
    m_sea = eng::ColorLayer::create(ZColors::SEA_BLUE4, window.width, window.height);
    addChild(m_sea);
    m_waves = eng::ParticleSystemQuad::create(kWavesFile);
    if (!m_waves) {
        return;  // the engine logged why; the sea stays calm
    }
    m_waves->setPositionType(eng::ParticleSystem::PositionType::Relative);
    m_waves->setPosVar(eng::Vec2(window.width, window.height));
    // The pool refills once per particle lifetime.
    m_waves->setEmissionRate(float(m_waves->getTotalParticles()) / m_waves->getLife());
    addChild(m_waves);
}

void ZAbstractSeaScene::onExit() {
    ZAbstractSceneLayer::onExit();
    // Every child goes, those a derived scene added included, so a derived scene has to build its
    // own again on entry. The pointers are cleared with them because windowDidResize tests them
    // for null.
    removeAllChildren();
    m_sea = nullptr;
    m_waves = nullptr;
}

void ZAbstractSeaScene::windowDidResize() {
    ZAbstractSceneLayer::windowDidResize();
    const eng::Size window = getContentSize();
    if (m_sea) {
        m_sea->setContentSize(window);
    }
    if (m_waves) {
        m_waves->setPosVar(eng::Vec2(window.width, window.height));
    }
}
