// The core's share of a frame: timers, actions and the tree walk over many nodes, drawn into a null
// renderer so that only the engine's own bookkeeping is measured.
#include <benchmark/benchmark.h>

#include "engine/Actions.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace {

class Spinner : public eng::Node {
public:
    static Spinner* create() {
        auto* s = new Spinner();
        s->autorelease();
        return s;
    }
    void tick(float dt) { setRotation(getRotation() + dt); }
};

// `count` nodes under one scene, each with an endless blink and a 0.04 s timer, as buoys and markers have.
void buildScene(int count) {
    eng::SceneManager& manager = eng::SceneManager::instance();
    manager.reset();
    manager.setFrameSize(eng::Size(1536, 1024));
    manager.setDesignResolutionSize(1536, 1024);
    eng::Scene* scene = eng::Scene::create();
    for (int i = 0; i < count; ++i) {
        Spinner* node = Spinner::create();
        node->setPosition(float(i % 64) * 24, float(i / 64) * 24);
        node->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::FadeOut::create(0.5f), eng::FadeIn::create(0.5f)})));
        node->schedule(&Spinner::tick, 0.04f);
        scene->addChild(node, i % 5);
    }
    manager.runWithScene(scene);
}

void BM_CoreFrame(benchmark::State& state) {
    buildScene(int(state.range(0)));
    eng::Renderer renderer(nullptr);
    for (auto _ : state) eng::SceneManager::instance().drawFrame(renderer, 1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    eng::SceneManager::instance().reset();
    eng::ReleasePool::drain();
}
BENCHMARK(BM_CoreFrame)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace
