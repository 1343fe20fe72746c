// A toggle group driven from code: which toggles are on and which callbacks ran after each step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Three toggles in one group, with T0 on at the start. The log collects each callback as the
// toggle's number with + or −, so "0-2+" means that 0 went off and then 2 went on.
class ToggleGroupTest : public UiTest {
public: // the steps' actions reach the fixture's members
    ToggleGroupTest() {
        canvas = MakeCanvas();
        group = canvas->gameObject()->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Image* image = MakeImage(("T" + std::to_string(i)).c_str(), canvas->transform(), {100.0f + 100 * i, 100}, {60, 40});
            Toggle* t = image->gameObject()->AddComponent<Toggle>();
            t->toggleTransition = Toggle::ToggleTransition::None;
            // The state is set before the toggle joins the group and before its listener is
            // attached. The group thus starts with one toggle on, and building the fixture leaves
            // no trace in the log.
            t->SetIsOnWithoutNotify(i == 0);
            t->SetGroup(group);
            t->onValueChanged.AddListener([this, i](bool on) { log += std::to_string(i) + (on ? "+" : "-"); });
            toggles.push_back(t);
        }
    }
    // "1" or "0" per toggle.
    std::string States() const {
        std::string s;
        for (const Toggle* t : toggles) s += t->isOn() ? '1' : '0';
        return s;
    }
    // Names come in the group's own order, not in the order of creation, so this also shows where
    // a toggle that registers again is placed.
    std::string Active() const {
        std::string s;
        for (Toggle* t : group->ActiveToggles()) s += t->gameObject()->name;
        return s;
    }

    Canvas* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::string log;
};

TEST_F(ToggleGroupTest, StepsKeepAtMostOneOnAndTellOnlyRealChanges) {
    struct Step {
        const char* what;
        std::function<void(ToggleGroupTest&)> act;
        const char* states;
        const char* active; // the group's active toggles
        const char* log;    // callbacks of this step
    };
    // The steps build on one another: each starts from the states the one before it left, so
    // adding, removing or moving one changes what the later ones expect.
    const Step steps[] = {
        {"another goes on", [](auto& f) { f.toggles[2]->SetIsOn(true); }, "001", "T2", "0-2+"},
        {"the one on cannot go off", [](auto& f) { f.toggles[2]->SetIsOn(false); }, "001", "T2", ""},
        {"all off, quietly", [](auto& f) { f.group->SetAllTogglesOff(false); }, "000", "", ""},
        {"all off leaves switch-off as it was", [](auto& f) { f.toggles[1]->SetIsOn(true); }, "010", "T1", "1+"},
        {"quiet switch", [](auto& f) { f.toggles[0]->SetIsOnWithoutNotify(true); }, "100", "T0", ""},
        {"a disabled toggle leaves the group",
         [](auto& f) {
             // While inactive the toggle is outside the group, so turning it on does not turn T0
             // off. Two toggles read as on, but the group counts only T0.
             f.toggles[1]->gameObject()->SetActive(false);
             f.toggles[1]->SetIsOnWithoutNotify(true);
         },
         "110", "T0", ""},
        {"and turns the others off when it comes back", [](auto& f) { f.toggles[1]->gameObject()->SetActive(true); },
         "010", "T1", "0-"},
        {"telling the group about one that is off keeps the last one on",
         [](auto& f) { f.group->NotifyToggleOn(f.toggles[2], false); }, "010", "T1", ""},
        {"unregistered, it no longer counts",
         [](auto& f) {
             // Once T1 is out of the group, turning T2 on leaves it alone, and both stay on.
             f.group->UnregisterToggle(f.toggles[1]);
             f.toggles[2]->SetIsOn(true);
         },
         "011", "T2", "2+"},
        {"registered again, once however often",
         [](auto& f) {
             // T1 joins behind T2, which gives "T2T1", and the second call must not list it twice.
             // Joining this way does not turn either of them off.
             f.group->RegisterToggle(f.toggles[1]);
             f.group->RegisterToggle(f.toggles[1]);
         },
         "011", "T2T1", ""},
        {"switch-off allowed",
         [](auto& f) {
             // Without this flag a single toggle refuses to go off, as the second step shows. The
             // callbacks follow the group's order, T2 before T1.
             f.group->allowSwitchOff = true;
             f.group->SetAllTogglesOff();
         },
         "000", "", "2-1-"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Cleared before each action, so that the log compared below holds the callbacks of this
        // step alone.
        log.clear();
        step.act(*this);
        EXPECT_EQ(States(), step.states);
        EXPECT_EQ(Active(), step.active);
        EXPECT_EQ(log, step.log);
        EXPECT_EQ(group->AnyTogglesOn(), std::string(step.active) != "");
    }
    EXPECT_TRUE(group->allowSwitchOff);
}

TEST_F(ToggleGroupTest, TheCheckGraphicShowsTheState) {
    Image* check = MakeImage("Check", toggles[1]->transform(), {0, 0}, {10, 10});
    toggles[1]->SetGraphic(check);
    EXPECT_EQ(toggles[1]->graphic(), check);
    // Graphics are brought up to date by a frame, so one is stepped before each alpha check. With
    // the transition set to None the alpha jumps straight between 0 and 1 without a fade.
    StepFrame();
    EXPECT_FLOAT_EQ(check->canvasRenderer().GetAlpha(), 0.0f);
    toggles[1]->SetIsOn(true);
    StepFrame();
    EXPECT_FLOAT_EQ(check->canvasRenderer().GetAlpha(), 1.0f);
}

} // namespace
} // namespace engine::test
