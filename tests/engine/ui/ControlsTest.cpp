/*
 * Drives buttons, toggles, sliders, scrollbars and input fields with simulated presses and typing,
 * then compares their values and the callbacks they raised. The fixture supplies an event system
 * and one canvas, so input takes the route from screen point to hit graphic to control. Listeners
 * append to local vectors or counters, which lets a test check the order and number of
 * notifications as well as the final state. Cross-fading and rich text parsing are tested at the
 * end, the latter from a table without any canvas.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

class ControlsTest : public UiTest {
protected:
    ControlsTest() {
        system = MakeEventSystem();
        canvas = MakeCanvas();
    }
    void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    // The counter is captured by reference, so it must outlive the button's last click.
    Button* MakeButton(const char* name, Vector2 centre, int& clicks) {
        Button* b = MakeImage(name, canvas->transform(), centre, {60, 40})->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    EventSystem* system = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, ButtonClicksOnlyWhenInteractable) {
    int clicks = 0;
    Button* button = MakeButton("Button", {100, 100}, clicks);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    button->SetInteractable(false);
    Tap({100, 100});
    // The button is made interactable again first, so the next blocked tap tests the group alone.
    button->SetInteractable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
    group->interactable = true;
    Tap({100, 100});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, CanvasGroupThatDoesNotBlockLetsTapsThrough) {
    int below = 0, above = 0;
    MakeButton("Below", {100, 100}, below);
    // Panel is a later sibling and covers Below, so it takes the first tap; once its group stops
    // blocking, the same tap reaches Below.
    Image* panel = MakeImage("Panel", canvas->transform(), {100, 100}, {200, 200});
    panel->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++above; });
    Tap({100, 100});
    EXPECT_EQ(above, 1);
    panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap({100, 100});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        Image* image = MakeImage(("T" + std::to_string(i)).c_str(), canvas->transform(), {100.0f + 100 * i, 100}, {60, 40});
        Toggle* t = image->gameObject()->AddComponent<Toggle>();
        // The start state is set without notification and before the listener is added, so the log
        // holds only changes caused by taps.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.AddListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Tap({200, 100});
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    Tap({200, 100}); // the one on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_THAT(log, ElementsAre("0-", "1+"));

    group->allowSwitchOff = true;
    Tap({200, 100});
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderFollowsPressAndDragAlongItsTrack) {
    Image* track = MakeImage("Track", canvas->transform(), {400, 300}, {200, 20});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fillArea = MakeRect("FillArea", track->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform* fill = MakeRect("Fill", fillArea, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    slider->SetFillRect(fill);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    Press({450, 300}); // 75 % along
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    // The track spans x 300 to 500, so 350 is a quarter of the way along and the fill becomes 0.25
    // * 200 = 50 wide.
    Move({350, 300});
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    Release({350, 300});
    EXPECT_NEAR(fill->rect().width, 50, 1e-3f) << "the fill shows the value";
    // One change comes from the press and one from the move; the release at the same point reports
    // nothing.
    EXPECT_EQ(values.size(), 2u);

    slider->SetMaxValue(10);
    slider->wholeNumbers = true;
    // Whole numbers round 3.6 to 4, and 42 is clamped to the maximum of 10.
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    slider->SetValue(42);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(ControlsTest, ScrollbarHandleFollowsTheDrag) {
    Image* bar = MakeImage("Bar", canvas->transform(), {400, 300}, {20, 200});
    auto* scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
    scrollbar->direction = Scrollbar::Direction::BottomToTop;
    RectTransform* area = MakeRect("Area", bar->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image* handle = MakeImage("Handle", area, {0, 0}, {0, 0});
    scrollbar->SetHandleRect(handle->rectTransform());
    scrollbar->SetSize(0.2f);
    scrollbar->SetValue(0);
    // The handle covers the lowest 40 pixels (y 200..240 on screen).
    EXPECT_NEAR(handle->rectTransform()->rect().height, 40, 1e-3f);
    std::vector<float> values;
    scrollbar->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // The press grips the handle at its centre, and the value counts all 80 pixels from the press,
    // including the move that starts the drag. The handle is 0.2 * 200 = 40 high, which leaves 160
    // to travel: 80 / 160 = 0.5.
    Press({400, 220});
    Move({400, 260});
    Move({400, 300});
    Release({400, 300});
    EXPECT_NEAR(scrollbar->value(), 80.0f / 160, 1e-3f) << "80 of the 160 free pixels";
    EXPECT_FALSE(values.empty());
}

TEST_F(ControlsTest, InputFieldTakesTypedTextWhileFocused) {
    Image* box = MakeImage("Field", canvas->transform(), {400, 300}, {200, 40});
    auto* field = box->gameObject()->AddComponent<InputField>();
    RectTransform* labelRect = MakeRect("Label", box->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text* label = labelRect->gameObject()->AddComponent<Text>();
    RectTransform* hintRect = MakeRect("Hint", box->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Text* hint = hintRect->gameObject()->AddComponent<Text>();
    field->SetTextComponent(label);
    field->SetPlaceholder(hint);
    field->characterLimit = 5;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    InputField::TypeText("ignored"); // not focused
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());
    Tap({400, 300});
    ASSERT_TRUE(field->isFocused());
    // The limit of 5 counts characters, not bytes: the accented letter takes two bytes in UTF-8,
    // so the kept text is 6 bytes long and only the exclamation mark is dropped.
    InputField::TypeText("h\xC3\xA9llo!"); // "héllo!" is six characters
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    EXPECT_EQ(label->text(), "h\xC3\xA9llo");
    EXPECT_FALSE(hint->enabled());
    engine.PressKey(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "h\xC3\xA9ll");

    field->contentType = InputField::ContentType::Password;
    // Only the label is masked, one star per character; the listeners still receive the real text.
    field->SetText("abc");
    EXPECT_EQ(label->text(), "***");

    MakeImage("Elsewhere", canvas->transform(), {100, 100}, {50, 50});
    Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    // A TypeText call reports one change, not one per character, and SetText reports too. Text
    // typed without focus left no entry, and the edit ends once, with the final text, when the tap
    // elsewhere takes the focus.
    EXPECT_THAT(changes, ElementsAre("h\xC3\xA9llo", "h\xC3\xA9ll", "abc"));
    EXPECT_THAT(ends, ElementsAre("abc"));
}

TEST_F(ControlsTest, CrossFadeRunsOnUnscaledTimeWhenAsked) {
    Image* a = MakeImage("A", canvas->transform(), {100, 100}, {10, 10});
    Image* b = MakeImage("B", canvas->transform(), {200, 100}, {10, 10});
    // At time scale 0 only the fade on unscaled time can progress: 0.25 of its 0.5 seconds brings
    // A to half, and 0.55 in all takes it to 0.
    Time::SetTimeScale(0);
    a->CrossFadeAlpha(0, 0.5f, true);
    b->CrossFadeAlpha(0, 0.5f, false);
    StepSeconds(0.25f);
    EXPECT_NEAR(a->canvasRenderer().GetAlpha(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(b->canvasRenderer().GetAlpha(), 1) << "scaled time is frozen";
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(a->canvasRenderer().GetAlpha(), 0);
    EXPECT_FLOAT_EQ(a->color().a, 1) << "the colour itself is untouched";

    a->CrossFadeAlpha(1, 0, true);
    EXPECT_FLOAT_EQ(a->canvasRenderer().GetAlpha(), 1) << "zero duration sets it at once";
}

// One parser case. The name becomes the test's suffix, so it must be unique and valid in a
// GoogleTest name; runs lists the expected pieces in order.
struct RichCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextParse, SplitsRuns) { EXPECT_EQ(RichText::Parse(GetParam().text, 14, false, false), GetParam().runs); }

// Nested shows styles adding up and unwinding: a is bold at 14, b is bold at 20, and c is back to
// the plain 14 that Parse was given. Tags that are unknown or have a bad value stay as text, while
// a stray closing tag is dropped but still splits the text into two runs of equal style.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextParse,
    ::testing::Values(
        RichCase{"Plain", "3 days", {{"3 days", 14, false, false, false, {}}}},
        RichCase{"Size", "<size=40>3</size> days", {{"3", 40, false, false, false, {}}, {" days", 14, false, false, false, {}}}},
        RichCase{"Nested", "<b>a<size=20>b</size></b>c",
                 {{"a", 14, true, false, false, {}}, {"b", 20, true, false, false, {}}, {"c", 14, false, false, false, {}}}},
        RichCase{"Colour", "<color=#FF0000>r</color>", {{"r", 14, false, false, true, {1, 0, 0, 1}}}},
        RichCase{"UnknownTagStays", "<u>x</u>", {{"<u>x</u>", 14, false, false, false, {}}}},
        RichCase{"BadSizeStays", "<size=abc>x", {{"<size=abc>x", 14, false, false, false, {}}}},
        RichCase{"UnbalancedCloseIgnored", "a</size>b", {{"a", 14, false, false, false, {}}, {"b", 14, false, false, false, {}}}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace engine::test
