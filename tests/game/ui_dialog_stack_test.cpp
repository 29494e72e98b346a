// The dialog stack of a scene layer, frame by frame in the headless host: where pushed and popped
// dialogs stand, when their hooks run, when the stack changes, what a second tap within a slide does,
// that an open dialog keeps touches from the layers under it, and scene changes.
#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemLabel.h"
#include "game/ui_fixture.h"
#include "ui/ZAbstractDialog.h"
#include "ui/ZAbstractSceneLayer.h"
#include "ui/ZLabels.h"

namespace {

using ui_test::kSlideFrames;

// A dialog that counts its hooks and builds one label and two buttons: "Back" pops it, "Open" pushes
// another dialog of its kind.
class CountingDialog : public ZAbstractDialog {
public:
    static CountingDialog* create(ZAbstractSceneLayer* scene) {
        return eng::createAndInit(new CountingDialog(), scene);
    }

    // The content is built here and not once at creation, because a dialog that has slid out loses
    // its children and must get them again on each return. The counter therefore also tells how
    // often the content was built.
    void onEnter() override {
        ZAbstractDialog::onEnter();
        ++entries;
        addChild(ZLabels::messageLabel("counting"));
        eng::Menu* menu = eng::Menu::create({
            eng::MenuItemLabel::create(ZLabels::buttonLabel("Back"),
                                       eng::makeCallback<ZAbstractDialog>(this, &ZAbstractDialog::popDialog)),
            eng::MenuItemLabel::create(ZLabels::buttonLabel("Open"),
                                       eng::makeCallback(this, &CountingDialog::open)),
        });
        menu->alignItemsHorizontallyWithPadding(60);
        addChild(menu);
    }
    void didEnter() override { ++didEnters; }
    void willExit() override { ++willExits; }
    // The new dialog goes to the same layer, which refuses it while a slide runs; the result is
    // dropped, so a refused tap has no effect here.
    void open(eng::Ref*) { scene()->pushDialog(create(scene())); }

    int entries = 0;
    int didEnters = 0;
    int willExits = 0;

private:
    CountingDialog() = default;
};

// A scene layer with a layer under its dialogs that counts the touches it is offered.
class TouchCountingLayer : public eng::Layer {
public:
    static TouchCountingLayer* create() { return eng::createAndInit(new TouchCountingLayer()); }
    bool touchBegan(eng::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;

private:
    // The layer has to ask for touches itself, or the counter would say nothing about what a
    // dialog holds back.
    TouchCountingLayer() { setTouchEnabled(true); }
};

class DialogStack : public ui_test::UiTest {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use layer()
    // without checking it.
    void SetUp() override {
        launch([] { return new ZAbstractSceneLayer(); });
        ASSERT_NE(sceneLayer(), nullptr);
    }

    ZAbstractSceneLayer* layer() { return sceneLayer(); }

    // Returns the new dialog even if the layer refused it, so a test must let a running slide end
    // before it pushes again. The first push needs no wait, since it starts no slide.
    CountingDialog* push() {
        CountingDialog* dialog = CountingDialog::create(layer());
        layer()->pushDialog(dialog);
        return dialog;
    }

    // Being on the stage is not the same as being on the stack: a covered dialog stays on the
    // stack but has no place on the stage once the slide is over.
    static bool onStage(const eng::Node* dialog) { return dialog->isRunning() && dialog->getParent(); }
    static float x(const eng::Node* dialog) { return dialog->getPosition().x; }
};

TEST_F(DialogStack, APushOnAnEmptyStackShowsTheDialogAtOnceWithoutSlideOrDidEnter) {
    CountingDialog* dialog = push();
    EXPECT_TRUE(onStage(dialog));
    EXPECT_EQ(dialog->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(dialog->entries, 1);
    EXPECT_EQ(dialog->numberOfRunningActions(), 0u);
    EXPECT_FALSE(layer()->isSliding());
    // Twice the length of a slide, so that a slide or a didEnter that came late would still be
    // caught.
    runFrames(kSlideFrames * 2);
    EXPECT_EQ(dialog->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(dialog->didEnters, 0);
    EXPECT_EQ(dialog->willExits, 0);
    EXPECT_EQ(layer()->topDialog(), dialog);
}

TEST_F(DialogStack, APushOnOneSlidesTheOldTopOutLeftAndTheNewOneInFromTheRight) {
    CountingDialog* first = push();
    CountingDialog* second = push();
    EXPECT_EQ(layer()->topDialog(), second);
    // No frame has run yet, so this is the starting place of the slide, as far to the right as the
    // old dialog will end up to the left.
    EXPECT_EQ(x(second), 1636.f);
    EXPECT_EQ(first->willExits, 0);

    runFrames(1);
    EXPECT_EQ(first->willExits, 1) << "willExit is the first step of the slide";
    // Only the side and the bounds are checked in mid-slide, so the test does not depend on the
    // exact pace of the movement.
    EXPECT_LT(x(first), 0.f);
    EXPECT_LT(x(second), 1636.f);
    EXPECT_GT(x(second), 0.f);
    EXPECT_TRUE(layer()->isSliding());

    runFrames(kSlideFrames);
    EXPECT_FALSE(onStage(first));
    // The old dialog gives up its children when it has left, yet it remains on the stack as the
    // parent.
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_EQ(x(first), -1636.f);
    EXPECT_EQ(second->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(second->didEnters, 1);
    EXPECT_FALSE(layer()->isSliding());
    EXPECT_EQ(layer()->parentDialog(), first);

    // A second slide's worth of frames shows that the hooks do not run again.
    runFrames(kSlideFrames);
    EXPECT_EQ(second->didEnters, 1);
    EXPECT_EQ(first->willExits, 1);
}

TEST_F(DialogStack, PoppingTheOnlyDialogKeepsItOpenUntilItsSlideEnds) {
    CountingDialog* dialog = push();
    // Holds the dialog beyond its pop, so that it can still be examined after the layer has let go
    // of it.
    eng::RefPtr<CountingDialog> watch(dialog);
    layer()->popDialog();
    runFrames(1);
    EXPECT_EQ(dialog->willExits, 1);
    // Together with the frame before, this stops one frame short of kSlideFrames, while the dialog
    // must still be open.
    runFrames(kSlideFrames - 2);
    EXPECT_TRUE(layer()->isDialogOpen());
    EXPECT_EQ(layer()->topDialog(), dialog);
    EXPECT_GT(x(dialog), 0.f);
    EXPECT_TRUE(onStage(dialog));
    runFrames(2);
    EXPECT_FALSE(layer()->isDialogOpen());
    EXPECT_EQ(layer()->topDialog(), nullptr);
    EXPECT_FALSE(onStage(dialog));
    EXPECT_EQ(watch->referenceCount(), 1u) << "only this test holds the popped dialog";
}

TEST_F(DialogStack, PoppingOneOfTwoBringsTheLowerBackFromTheLeftRebuiltWithoutDidEnter) {
    CountingDialog* first = push();
    CountingDialog* second = push();
    runFrames(kSlideFrames + 1);
    // Makes sure the content is really gone; otherwise the label found below could be the one from
    // the first entry.
    ASSERT_EQ(first->getChildrenCount(), 0u);

    layer()->popDialog();
    // Checked before any frame runs: the pop itself puts the lower dialog back on the stage, at
    // the left end of its way.
    EXPECT_EQ(x(first), -1636.f);
    EXPECT_TRUE(onStage(first));
    EXPECT_EQ(first->entries, 2);
    // Exactly one label, so the return has not added a second set of content to the first.
    EXPECT_EQ(texts(first), std::vector<std::string>{"counting"});
    EXPECT_EQ(layer()->topDialog(), second) << "the leaving dialog stays on top during its slide";

    runFrames(kSlideFrames + 1);
    EXPECT_EQ(first->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(first->didEnters, 0);
    EXPECT_EQ(layer()->topDialog(), first);
    EXPECT_EQ(layer()->parentDialog(), nullptr);
}

TEST_F(DialogStack, TheParentIsTheDialogJustBelowTheTop) {
    EXPECT_EQ(layer()->parentDialog(), nullptr);
    push();
    EXPECT_EQ(layer()->parentDialog(), nullptr);
    push();
    runFrames(kSlideFrames + 1);
    // The cast holds because these tests push nothing but CountingDialogs.
    CountingDialog* middle = static_cast<CountingDialog*>(layer()->topDialog());
    push();
    // The parent changes with the push itself, without waiting for the slide.
    EXPECT_EQ(layer()->parentDialog(), middle);
}

// A second tap on a button within the 0.75 s of a slide: the leaving dialog's buttons are dead, and
// pushes or pops asked meanwhile are ignored, so the stack and the stage stay as one.
TEST_F(DialogStack, ASecondTapOnBackWithinTheSlideLeavesOneDialogStandingOnTheStage) {
    CountingDialog* first = push();
    push();
    runFrames(kSlideFrames + 1);

    tapButton("Back");
    ASSERT_TRUE(layer()->isSliding());
    tapButton("Back");  // still the top: it is sliding out
    runFrames(10);
    tap(buttonWithCaption(first, "Back"));  // the dialog coming back, mid-slide
    runFrames(kSlideFrames);

    EXPECT_EQ(layer()->topDialog(), first);
    EXPECT_TRUE(onStage(first));
    EXPECT_EQ(first->getPosition(), eng::Vec2(0, 0));
    // One entry from the push and one from the return; a third would mean that the extra taps had
    // brought it in again.
    EXPECT_EQ(first->entries, 2);
    // This one exit dates from when the second dialog covered it. Had the tap in mid-slide popped
    // it, there would be two.
    EXPECT_EQ(first->willExits, 1);
    int dialogsOnStage = 0;
    // Counts what really stands in the layer, since the stack could be right while a stray dialog
    // was left on the stage.
    for (eng::Node* child : layer()->getChildren()) {
        dialogsOnStage += dynamic_cast<ZAbstractDialog*>(child) ? 1 : 0;
    }
    EXPECT_EQ(dialogsOnStage, 1);
}

TEST_F(DialogStack, ASecondTapOnAButtonThatPushesWithinTheSlidePushesOnce) {
    CountingDialog* first = push();
    tapButton("Open");
    CountingDialog* second = static_cast<CountingDialog*>(layer()->topDialog());
    ASSERT_NE(second, first);
    // The button is looked up now, while the leaving dialog still has its children.
    eng::MenuItem* open = buttonWithCaption(first, "Open");
    ASSERT_NE(open, nullptr);
    tap(open);          // the leaving dialog's button
    tapButton("Open");  // the arriving dialog's button, while the slide runs
    runFrames(kSlideFrames);

    EXPECT_EQ(layer()->topDialog(), second);
    EXPECT_EQ(layer()->parentDialog(), first);
    EXPECT_EQ(second->getPosition(), eng::Vec2(0, 0));
    EXPECT_FALSE(onStage(first));
    // With the slide over, a push is accepted again and starts the next slide, during which the
    // two calls after it must be refused.
    EXPECT_TRUE(layer()->pushDialog(CountingDialog::create(layer())));
    EXPECT_FALSE(layer()->pushDialog(CountingDialog::create(layer()))) << "refused during the slide";
    EXPECT_FALSE(layer()->popDialog()) << "refused during the slide";
    runFrames(kSlideFrames + 1);
    EXPECT_TRUE(layer()->popDialog());
    runFrames(kSlideFrames + 1);
    tapButton("Back");
    runFrames(kSlideFrames + 1);
    // Three dialogs were stacked and two popped. If the refused push had been kept, or the refused
    // pop carried out later, the first dialog would not be on top now.
    EXPECT_EQ(layer()->topDialog(), first);
}

TEST_F(DialogStack, AnOpenDialogKeepsEveryTouchFromTheLayersUnderIt) {
    TouchCountingLayer* under = TouchCountingLayer::create();
    layer()->addChild(under);
    host().tap(eng::Vec2(100, 100));
    // Shows that the layer does receive touches, so that an unchanged count later can only be due
    // to the dialog.
    ASSERT_EQ(under->touches, 1);

    // The reference keeps the dialog alive after its pop, because onStage reads it once more
    // below.
    const eng::RefPtr<CountingDialog> dialog(push());
    const eng::Size size = window();
    // Points close to the window's edges, away from the dialog's label and buttons, to show that
    // the whole window is covered.
    for (const eng::Vec2 point : {eng::Vec2(5, 5), eng::Vec2(size.width / 2, size.height - 5),
                                  eng::Vec2(size.width - 5, size.height / 2)}) {
        host().tap(point);
    }
    EXPECT_EQ(under->touches, 1);

    layer()->popDialog();
    runFrames(kSlideFrames + 1);
    ASSERT_FALSE(onStage(dialog.get()));
    host().tap(eng::Vec2(100, 100));
    EXPECT_EQ(under->touches, 2);
}

// A layer whose initialisation fails, and that says when it dies.
class FailingLayer : public eng::Layer {
public:
    // The flag belongs to the test and must outlive the layer, as the destructor writes to it.
    explicit FailingLayer(bool* destroyed) : m_destroyed(destroyed) {}
    ~FailingLayer() override { *m_destroyed = true; }
    bool init() override { return false; }

private:
    bool* m_destroyed;
};

TEST_F(DialogStack, ANewSceneWhoseLayerFailsIsDestroyedAndTheRunningSceneStays) {
    ZAbstractSceneLayer* before = layer();
    bool destroyed = false;
    // The caller keeps no pointer to the layer: setNewScene has to destroy it when init fails, and
    // the flag proves that it did so before returning.
    EXPECT_FALSE(ZAbstractSceneLayer::setNewScene(new FailingLayer(&destroyed)));
    EXPECT_TRUE(destroyed);
    // Gives a scene change that was wrongly queued the time to happen before the layer is
    // compared.
    runFrames(2);
    EXPECT_EQ(layer(), before);
}

TEST_F(DialogStack, TheBackKeyQuitsWithOrWithoutADialog) {
    host().backKey();
    EXPECT_TRUE(eng::SceneManager::instance().hasEnded());

    launch([] { return new ZAbstractSceneLayer(); });
    push();
    push();
    // Three frames leave the second dialog still sliding in, so the key is tried during a slide as
    // well.
    runFrames(3);
    host().backKey();
    EXPECT_TRUE(eng::SceneManager::instance().hasEnded());
}

}  // namespace
