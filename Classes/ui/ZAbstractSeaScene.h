// The look shared by the home and new-race scenes: a sea-blue window with waves drawn by a particle
// system all over it. Built when the scene enters the stage, dropped when it leaves.
// Depends on ZAbstractSceneLayer, ZColors and the particle description "particle4waves.plist".
#pragma once

namespace eng {
class ColorLayer;
class ParticleSystemQuad;
}  // namespace eng

#include "ui/ZAbstractSceneLayer.h"

class ZAbstractSeaScene : public ZAbstractSceneLayer {
public:
    static constexpr const char* kWavesFile = "particle4waves.plist";

    void onEnter() override;
    void onExit() override;
    // The sea covers the new window.
    void windowDidResize() override;

protected:
    ZAbstractSeaScene() = default;

private:
    eng::ColorLayer* m_sea = nullptr;            // child while on the stage
    eng::ParticleSystemQuad* m_waves = nullptr;  // child while on the stage; null without its file
};
