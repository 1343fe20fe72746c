/*
 * Checks the shell's button components: hover fade, pulsing size, colour groups, click sound and
 * the combined colour button. Objects are built in code, pointer handlers are called directly with
 * an empty event, and time is stepped to look at the tweens on their way. Results are read from
 * the colours, sizes and sprites of the graphics and from the audio system's record of played
 * clips. Several tests fix what happens when a press and a release overlap, since both may be
 * changing the same colours at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/shell/buttons/BtnSound.h"
#include "src/shell/buttons/ButtonAnimation.h"
#include "src/shell/buttons/ButtonColor.h"
#include "src/shell/buttons/ButtonController.h"
#include "src/shell/buttons/CustomButtonColor.h"
#include "src/shell/sounds/SoundsPlayer.h"
#include "src/shell/tween/TweenUI.h"
#include "src/shell/tween/TweenUiSecond.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

// A hundred equal samples are enough, because the tests look at the record of what was played and
// not at the sound.
engine::AudioClip* Clip(const std::string& name) {
    return engine::AudioClip::Create(name, 1, 1000, std::vector<float>(100, 0.1f));
}

class Buttons : public engine::test::EngineTest {
protected:
    static GameObject* Ui(const char* name, engine::Transform* parent = nullptr) {
        return GameObject::CreateWith<RectTransform>(name, parent);
    }
    const std::vector<engine::AudioSystem::PlayRecord>& played() { return engine::AudioSystem::Current()->played(); }

    engine::PointerEventData data;
};

// ---- hover highlight --------------------------------------------------------------------

ButtonController* HoverButton(const char* name, engine::Image** hoverOut) {
    // Builds a button with a hover image as its child. The three colour channels differ, so a fade
    // that touched more than alpha would be noticed.
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    auto* hover = GameObject::CreateWith<RectTransform>("Hover", go->transform())->AddComponent<engine::Image>();
    hover->SetColor({1, 0.5f, 0.25f, 1});
    auto* button = go->AddComponent<ButtonController>();
    button->hover = hover;
    *hoverOut = hover;
    return button;
}

TEST_F(Buttons, HoverSnapsOnAtPressAndFadesLinearlyAfterRelease) {
    engine::Image* hover;
    ButtonController* button = HoverButton("Play", &hover);
    // The highlight is created opaque; this frame lets the button start and hide it.
    StepFrame();
    EXPECT_EQ(hover->color(), Color(1, 0.5f, 0.25f, 0)) << "invisible at start, hue kept";
    button->OnPointerDown(data);
    EXPECT_EQ(hover->color().a, 1);
    button->OnPointerUp(data);
    // Half the alpha is gone after 0.25 s, so the whole fade takes about 0.5 s. One step of 0.05 s
    // is worth 0.1 of alpha, which is why the tolerance is a little above that.
    StepSeconds(0.25f, 0.05f);
    EXPECT_NEAR(hover->color().a, 0.5f, 0.11f);
    StepSeconds(0.35f, 0.05f);
    EXPECT_EQ(hover->color().a, 0);
    EXPECT_EQ(hover->color().r, 1);
}

TEST_F(Buttons, ANewPressCutsTheFade) {
    engine::Image* hover;
    ButtonController* button = HoverButton("Play", &hover);
    StepFrame();
    button->OnPointerDown(data);
    button->OnPointerUp(data);
    StepSeconds(0.2f, 0.05f);
    button->OnPointerDown(data);
    // Longer than what was left of the fade, so a fade that was still running would have brought
    // alpha down by now.
    StepSeconds(0.5f, 0.05f);
    EXPECT_EQ(hover->color().a, 1) << "the fade was stopped";
}

// Both buttons carry the same object name on purpose: cutting a fade must be tied to the button
// itself and not to its name.
TEST_F(Buttons, SameNamedButtonsDoNotStopEachOthersFade) {
    engine::Image *hoverA, *hoverB;
    ButtonController* a = HoverButton("Same", &hoverA);
    ButtonController* b = HoverButton("Same", &hoverB);
    StepFrame();
    a->OnPointerDown(data);
    a->OnPointerUp(data);
    StepSeconds(0.2f, 0.05f);
    b->OnPointerDown(data);
    float before = hoverA->color().a;
    StepSeconds(0.1f, 0.05f);
    EXPECT_LT(hoverA->color().a, before) << "a's fade goes on";
}

TEST_F(Buttons, WithoutAHoverImagePressAndReleaseDoNothing) {
    auto* button = Ui("Bare")->AddComponent<ButtonController>();
    StepFrame();
    button->OnPointerDown(data);
    button->OnPointerUp(data);
    // Without an image there is nothing to fade, so no tween may be left running either.
    EXPECT_EQ(TweenUI::count(), 0);
}

// ---- pulsing size -----------------------------------------------------------------------

TEST_F(Buttons, AnimationPulsesBetweenTheSizesAndStopsBackAtTheDefault) {
    GameObject* go = Ui("Pulse");
    auto* rect = static_cast<RectTransform*>(go->transform());
    // With both anchors at one point sizeDelta is the size itself, so the figures below can be
    // read as width and height.
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    rect->SetSizeDelta({200, 100});
    auto* pulse = go->AddComponent<ButtonAnimation>();
    StepFrame();
    // Nothing sets the larger size here: it comes out as the starting size plus 100 on each side,
    // 200 by 100 becoming 300 by 200.
    EXPECT_EQ(pulse->_scaledState, engine::Vector2(300, 200));
    pulse->ScaleAnimation();
    // One way takes about 0.7 s. After the first stretch the size is at its largest, after the
    // second it is back, and 0.35 s into the third it is growing again.
    StepSeconds(0.7f, 0.01f);
    EXPECT_NEAR(rect->sizeDelta().x, 300, 2);
    EXPECT_NEAR(rect->sizeDelta().y, 200, 2);
    StepSeconds(0.7f, 0.01f);
    EXPECT_NEAR(rect->sizeDelta().x, 200, 2);
    EXPECT_NEAR(rect->sizeDelta().y, 100, 2);
    StepSeconds(0.35f, 0.01f);
    EXPECT_GT(rect->sizeDelta().x, 220) << "the next cycle has begun";
    pulse->StopAnimation();
    StepSeconds(0.5f, 0.01f);
    // Compared exactly, unlike the checks during the pulse: stopping has to land on the default
    // size and not merely near it. The further second is longer than one stretch, so a pulse still
    // running would show.
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(200, 100));
    StepSeconds(1.0f, 0.01f);
    EXPECT_EQ(rect->sizeDelta(), engine::Vector2(200, 100)) << "no more pulses";
}

// ---- colour groups ----------------------------------------------------------------------

TEST_F(Buttons, ButtonColorSetsEveryPresentGraphic) {
    auto* group = Ui("Group")->AddComponent<ButtonColor>();
    auto* image = Ui("Image")->AddComponent<engine::Image>();
    auto* text = Ui("Text")->AddComponent<engine::Text>();
    ColoredItem withImage;
    withImage.image = image;
    ColoredItem withText;
    withText.text = text;
    withText.pressedColor = {1, 0, 0, 1};
    // The third item has neither image nor text and must be passed over without harm.
    group->coloredItems = {withImage, withText, ColoredItem{}};
    group->heightlightedColor();
    // The image item sets no pressed colour, so this grey is the default of ColoredItem, while the
    // text item shows its own red.
    EXPECT_EQ(image->color(), Color(150.0f / 255, 150.0f / 255, 150.0f / 255, 1));
    EXPECT_EQ(text->color(), Color(1, 0, 0, 1));
    group->RestoreColor();
    EXPECT_EQ(image->color(), Color(1, 1, 1, 1));
    EXPECT_EQ(text->color(), Color(1, 1, 1, 1));
}

// ---- click sound ------------------------------------------------------------------------

TEST_F(Buttons, BtnSoundPlaysOnceAtFullVolumeOnTheSharedPlayer) {
    GameObject* sounds = GameObject::Create("Sounds");
    // Playing on waking is switched off so that the record stays empty until a click adds to it.
    sounds->AddComponent<engine::AudioSource>()->playOnAwake = false;
    sounds->AddComponent<SoundsPlayer>();
    auto* button = Ui("Button")->AddComponent<BtnSound>();
    button->OnPointerClick(data);  // no clip: nothing
    EXPECT_TRUE(played().empty());
    button->clickSound = Clip("click");
    button->OnPointerClick(data);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clip, "click");
    EXPECT_TRUE(played()[0].oneShot);
    EXPECT_FLOAT_EQ(played()[0].volume, 1.0f);
}

// ---- combined colour button -------------------------------------------------------------

class CustomButtons : public Buttons {
protected:
    // The object stays off while it is wired up. Switching it on applies the normal colours, so
    // the image entry has to be in place by then.
    CustomButtonColor* Make() {
        GameObject* go = Ui("Custom");
        go->SetActive(false);
        auto* button = go->AddComponent<CustomButtonColor>();
        image = Ui("Image", go->transform())->AddComponent<engine::Image>();
        text = Ui("Text", go->transform())->AddComponent<engine::Text>();
        CustomButtonColor::ButtonImage entry;
        entry.image = image;
        entry.text = text;
        entry.colorNormal = {1, 1, 1, 1};
        // Alpha differs from the normal colour too, so the tests also see whether it is tinted
        // along with the rest.
        entry.colorPressed = {0, 0, 0, 0.5f};
        button->images = {entry};
        // The three listeners share one log, which lets a test check the order of events as well
        // as their number.
        button->onPointerDown.AddListener([this] { log.push_back("down"); });
        button->onPointerUp.AddListener([this] { log.push_back("up"); });
        button->onClick.AddListener([this] { log.push_back("click"); });
        go->SetActive(true);
        return button;
    }
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    std::vector<std::string> log;
};

TEST_F(CustomButtons, PressTintsToThePressedColourAndReleaseBack) {
    CustomButtonColor* button = Make();
    button->OnPointerDown(data);
    EXPECT_EQ(image->color(), Color(1, 1, 1, 1)) << "the press tween starts at 0";
    StepFrames(3);
    EXPECT_EQ(image->color(), Color(0, 0, 0, 0.5f));
    EXPECT_EQ(text->color(), Color(0, 0, 0, 0.5f));
    button->OnPointerUp(data);
    // At 0.05 s the red channel is halfway from 0 to 1, so the release takes about 0.1 s. The next
    // 0.1 s carries it past the end.
    StepSeconds(0.05f, 0.01f);
    EXPECT_NEAR(image->color().r, 0.5f, 0.11f);
    StepSeconds(0.1f, 0.01f);
    EXPECT_EQ(image->color(), Color(1, 1, 1, 1));
    // No click appears, because that event comes from OnPointerClick alone and not from a press
    // followed by a release.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(CustomButtons, ReleasedBeforeThePressTweenEndedEndsAtTheNormalColours) {
    CustomButtonColor* button = Make();
    button->OnPointerDown(data);
    button->OnPointerUp(data);  // same frame: both tweens run side by side
    // The release leaves the press tween running. Both write the same colours, and the release
    // tween ends later, so the normal colours are the ones that stay.
    EXPECT_FALSE(button->downTween->stop);
    StepSeconds(0.2f);
    EXPECT_EQ(image->color(), Color(1, 1, 1, 1));
}

TEST_F(CustomButtons, APressDoesNotStopAnEarlierTween) {
    CustomButtonColor* button = Make();
    // Makes the press outlast the release, which turns the outcome round: the tween that ends last
    // decides the colours, even though the button has been let go. The 0.7 s below covers both.
    button->pressTime = 0.5f;
    button->OnPointerDown(data);
    StepFrame();
    button->OnPointerUp(data);
    StepSeconds(0.7f);
    EXPECT_EQ(image->color(), Color(0, 0, 0, 0.5f)) << "the longer press tween ends last";
}

TEST_F(CustomButtons, ATemplateOverridesTheOwnColourPair) {
    CustomButtonColor* button = Make();
    auto* shared = GameObject::Create("Template")->AddComponent<CustomButtonColorTemplate>();
    shared->normal = {0, 1, 0, 1};
    shared->pressed = {0, 0, 1, 1};
    button->images[0].prefabColor = shared;
    button->SetImagesLerp(0.5f);
    // Halfway from green to blue gives 0.5 in each of the two channels. The entry's own white and
    // black would have given grey, so the pair must come from the template.
    EXPECT_EQ(image->color(), Color(0, 0.5f, 0.5f, 1));
    button->SetImagesLerp(3);  // clamped
    EXPECT_EQ(image->color(), Color(0, 0, 1, 1));
}

TEST_F(CustomButtons, OnlyTheFirstImageSwapsSprites) {
    CustomButtonColor* button = Make();
    auto* texture = engine::Object::New<engine::Texture2D>(4, 4);
    // Two different rectangles of one texture give two sprites that can be told apart by pointer.
    engine::Sprite* normal = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
    engine::Sprite* pressed = engine::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f});
    button->images[0].normalSprite = normal;
    button->images[0].pressedSprite = pressed;
    button->OnPointerDown(data);
    // Sprites swap inside the handlers, with no frame stepped, while the colours take time to
    // follow.
    EXPECT_EQ(image->sprite(), pressed);
    button->OnPointerUp(data);
    EXPECT_EQ(image->sprite(), normal);
}

TEST_F(CustomButtons, ClickInvokesTheEventAndPlaysTheSoundOnTheTarget) {
    CustomButtonColor* button = Make();
    button->OnPointerClick(data);
    EXPECT_EQ(log, (std::vector<std::string>{"click"})) << "no sound: the event still runs";
    EXPECT_TRUE(played().empty());

    GameObject* speaker = GameObject::Create("Speaker");
    auto* target = speaker->AddComponent<engine::AudioSource>();
    target->playOnAwake = false;
    button->clickSound = Clip("pop");
    button->audioTarget = target;
    button->volume = 0.4f;
    button->OnPointerClick(data);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_EQ(played()[0].clip, "pop");
    EXPECT_FLOAT_EQ(played()[0].volume, 0.4f);
    // The clip is set on the given audio source, so the sound goes through that target and at the
    // button's own volume.
    EXPECT_EQ(target->clip->name, "pop");
}

TEST_F(CustomButtons, DisablingStopsAndForgetsTheTweens) {
    CustomButtonColor* button = Make();
    // A press of one second is certain to be still running when the button is switched off.
    button->pressTime = 1;
    button->OnPointerDown(data);
    // Copied beforehand because the button clears its own pointer when disabled, and the test
    // still has to see that the tween was told to stop.
    auto down = button->downTween;
    button->gameObject()->SetActive(false);
    EXPECT_TRUE(down->stop);
    EXPECT_EQ(button->downTween, nullptr);
    button->gameObject()->SetActive(true);
    EXPECT_EQ(image->color(), Color(1, 1, 1, 1)) << "enabling shows the normal colours";
}

} // namespace
