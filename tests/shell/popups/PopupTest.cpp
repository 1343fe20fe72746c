/*
 * Puts popups through showing, hiding, stacking and the sum question that guards some of them,
 * then checks how error texts are matched to keys. The fixture wires an event system, a
 * UIController and a gate together, and popups are then made on demand with MakePopup. Show and
 * Hide change the controller's stack at once, while sliding, fading and callbacks need simulated
 * time. So the tests act, step about half a second and then compare, and a check placed before the
 * step is about what happens at once.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "src/shell/popups/BasePopup.h"
#include "src/shell/popups/ErrorTerm.h"
#include "src/shell/popups/ParentGateNumbers.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/tween/TweenUI.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

class Popups : public engine::test::EngineTest {
protected:
    Popups() {
        eventSystem = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        controller = GameObject::Create("UI")->AddComponent<UIController>();
        gate = MakePopup<ParentGateNumbers>("Gate");
        gate->_questionText = GameObject::Create("Question", gate->transform())->AddComponent<engine::Text>();
        // Each label sits under a button object of its own, because the slot check further down
        // reads the position from the label's parent.
        for (int i = 0; i < 3; ++i) {
            GameObject* button = GameObject::Create("Answer" + std::to_string(i), gate->transform());
            gate->_answerTexts.emplace_back(GameObject::Create("Label", button->transform())->AddComponent<engine::Text>());
        }
        // A popup with canShowParentalGateBeforeShow gets its question from here, so the gate has
        // to be linked before such a popup is shown.
        controller->parentGateNumber = gate;
    }

    template <class T = BasePopup>
    T* MakePopup(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        GameObject* backdrop = GameObject::Create("Fade", root->transform());
        GameObject* panel = engine::GameObject::CreateWith<engine::RectTransform>("Panel", root->transform());
        // Switched off before the component is added, so the popup starts hidden and both
        // references below are set before anything activates it.
        root->SetActive(false);
        T* popup = root->AddComponent<T>();
        popup->fadeScreen = backdrop->AddComponent<engine::CanvasGroup>();
        popup->content = static_cast<engine::RectTransform*>(panel->transform());
        return popup;
    }

    // Finds the answer by its text, so a test need not know which slot holds it: with 10 and 4 it
    // is the label reading "14". Returns nullptr when no label shows the sum.
    engine::Text* RightAnswerLabel() {
        for (auto& label : gate->_answerTexts)
            if (label->text() == std::to_string(gate->_number1 + gate->_number2)) return label.get();
        return nullptr;
    }
    // At most one of three different answers equals the sum, so this ends at the first or second
    // label.
    engine::Text* WrongAnswerLabel() {
        for (auto& label : gate->_answerTexts)
            if (label->text() != std::to_string(gate->_number1 + gate->_number2)) return label.get();
        return nullptr;
    }

    engine::EventSystem* eventSystem;
    UIController* controller;
    ParentGateNumbers* gate;
};

TEST_F(Popups, ShowSlidesInWithTouchesOffAndCompletesAfterFourTenths) {
    BasePopup* popup = MakePopup("Download");
    bool done = false;
    popup->Show([&] { done = true; });
    EXPECT_EQ(controller->OpenPopUpsCount(), 1);
    EXPECT_FALSE(eventSystem->enabled());
    // Set inside Show, before a frame has run; the slide ends at local y 0, checked last.
    EXPECT_EQ(popup->content->anchoredPosition3D().y, -2048);
    // The small step keeps overshoot low: 0.35 s stays short of the 0.4 s animation, and the next
    // 0.1 s carries it to 0.45 s.
    StepSeconds(0.35f, 0.01f);
    EXPECT_FALSE(done);
    EXPECT_FALSE(eventSystem->enabled());
    StepSeconds(0.1f, 0.01f);
    EXPECT_TRUE(done);
    EXPECT_TRUE(eventSystem->enabled());
    EXPECT_FLOAT_EQ(popup->fadeScreen->alpha, 1.0f);
    EXPECT_EQ(popup->content->localPosition().y, 0);
}

TEST_F(Popups, HideRunsItsCallbackThenOnCloseOnce) {
    BasePopup* popup = MakePopup("Exit");
    popup->Show();
    StepSeconds(0.5f);
    std::vector<std::string> calls;
    popup->onClose = [&] { calls.push_back("close"); };
    popup->Hide([&] { calls.push_back("complete"); });
    // The popup leaves the stack inside the Hide call, before a frame of the closing animation has
    // run.
    EXPECT_EQ(controller->OpenPopUpsCount(), 0);
    StepSeconds(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"complete", "close"}));
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    popup->Hide([&] { calls.push_back("again"); });  // inactive: nothing runs
    // A full second show and hide adds no entry, so neither the complete callback nor onClose
    // outlives the first hide.
    popup->Show();
    StepSeconds(0.5f);
    popup->Hide();
    StepSeconds(0.5f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Popups, StackRulesAsTheBackKeyUsesThem) {
    BasePopup* a = MakePopup("A");
    BasePopup* b = MakePopup("B");
    BasePopup* c = MakePopup("C");
    for (BasePopup* p : {a, b, c}) p->Show();
    StepSeconds(0.5f);
    // Closes the entry pushed last, here c, and returns true because there was one to close.
    EXPECT_TRUE(UIController::HideActive());
    StepSeconds(0.5f);
    EXPECT_FALSE(c->gameObject()->activeSelf());
    ASSERT_EQ(controller->OpenPopUpsCount(), 2);
    a->Hide();  // not the top one: the top entry (b) leaves the stack
    ASSERT_EQ(controller->OpenPopUpsCount(), 1);
    EXPECT_EQ(controller->popupsAtScene[0].get(), a);
    a->Show();  // already open: pushed again
    StepSeconds(0.5f);
    // The stack now holds a twice, so two calls empty it and the third runs on an empty stack.
    // HideActive then has nothing to close and returns false.
    UIController::RemoveLastPopup(true);
    UIController::RemoveLastPopup(true);
    UIController::RemoveLastPopup(true);
    EXPECT_FALSE(UIController::HideActive());
}

TEST_F(Popups, GatedPopupWaitsForTheRightAnswer) {
    BasePopup* settings = MakePopup("Settings");
    settings->canShowParentalGateBeforeShow = true;
    bool closed = false;
    settings->onClose = [&] { closed = true; };
    settings->Show();
    StepSeconds(0.5f);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    gate->CheckAnswer(WrongAnswerLabel());
    StepSeconds(0.5f);
    // The settings popup never opened, yet its onClose runs: a wrong answer ends the request, and
    // a caller waiting for the close is still told.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(settings->gameObject()->activeSelf());
    EXPECT_FALSE(gate->gameObject()->activeSelf());

    // A refused request leaves nothing behind; showing the popup again asks the question again.
    settings->Show();
    StepSeconds(0.5f);
    gate->CheckAnswer(RightAnswerLabel());
    // Checked before stepping: the right answer activates the waiting popup inside CheckAnswer,
    // while the gate still needs its closing animation.
    EXPECT_TRUE(settings->gameObject()->activeSelf());
    StepSeconds(0.5f);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
}

TEST_F(Popups, GateQuestionsAndAnswers) {
    // Numbers and places are drawn anew on each refresh, so one round could pass by luck.
    for (int round = 0; round < 50; ++round) {
        gate->RefreshParentGate();
        EXPECT_GE(gate->_number2, 1);
        EXPECT_LE(gate->_number2, 9);
        EXPECT_EQ(gate->_questionText->text(), "10 + " + std::to_string(gate->_number2) + " =");
        // Sets drop duplicates and order. Three values mean three different answers, and the slot
        // comparison holds for any arrangement that uses -450, 0 and 450.
        std::set<int> values;
        std::set<float> slots;
        for (auto& label : gate->_answerTexts) {
            int v = std::stoi(label->text());
            EXPECT_GE(v, 10);
            EXPECT_LE(v, 40);
            values.insert(v);
            slots.insert(label->transform()->parent()->localPosition().x);
        }
        EXPECT_EQ(values.size(), 3u);
        EXPECT_EQ(values.count(10 + gate->_number2), 1u);
        EXPECT_EQ(slots, (std::set<float>{-450, 0, 450}));
    }
}

TEST_F(Popups, GateSettingsThatLeaveTooFewWrongAnswersStillGiveThreeDifferentOnes) {
    struct Case {
        int number1, maxValue, maxAnswer;
    };
    // A range of two values, one value, an answer range below the sum, and a sum that cannot grow.
    for (Case c : {Case{10, 19, 11}, Case{10, 11, 10}, Case{10, 19, 5}, Case{10, 10, 40}}) {
        gate->_number1 = c.number1;
        gate->_maxValue = c.maxValue;
        gate->_maxAnswerValue = c.maxAnswer;
        for (int round = 0; round < 5; ++round) {
            gate->RefreshParentGate();
            std::set<int> values;
            for (auto& label : gate->_answerTexts) values.insert(std::stoi(label->text()));
            // Three different values that include the sum mean two wrong answers were found, even
            // where the configured range cannot supply them.
            EXPECT_EQ(values.size(), 3u) << c.number1 << " " << c.maxValue << " " << c.maxAnswer;
            EXPECT_EQ(values.count(gate->_number1 + gate->_number2), 1u);
        }
    }
}

TEST_F(Popups, GateClosedWithoutAnAnswerRunsNothingAndUpdateModeAsksAnew) {
    int success = 0, fail = 0;
    gate->Show([&] { ++success; }, [&] { ++fail; });
    StepSeconds(0.5f);
    // Closes the gate without an answer, which counts neither as success nor as failure.
    gate->HideFromFade();
    StepSeconds(0.5f);
    EXPECT_EQ(success + fail, 0);

    // In this mode a wrong answer reports a failure but leaves the gate open, so the right one can
    // still follow.
    gate->ShowInFailUpdateMode([&] { ++success; });
    gate->onFail = [&] { ++fail; };
    StepSeconds(0.5f);
    gate->CheckAnswer(WrongAnswerLabel());
    EXPECT_EQ(fail, 1);
    EXPECT_TRUE(gate->gameObject()->activeSelf());
    gate->CheckAnswer(RightAnswerLabel());
    // Answered again before a frame has passed; success must still be counted once.
    gate->CheckAnswer(RightAnswerLabel());
    EXPECT_EQ(success, 1);
}

TEST(ErrorTerms, MatchIgnoringCaseBlanksAndUnderscores) {
    ErrorTerm entry{"User_Not_Found", "error_user_not_found"};
    struct Case {
        const char* text;
        bool matches;
    };
    // The text has to hold the whole entry, not the other way round. "user not found: id 7"
    // matches despite its tail, while "user_not" is too short.
    for (Case c : {Case{"user not found", true}, Case{"  USER_NOT_FOUND  ", true}, Case{"user not found: id 7", true},
                   Case{"user_not", false}, Case{"", false}, Case{"wrong password", false}})
        EXPECT_EQ(entry.GetTerm(c.text) == "error_user_not_found", c.matches) << c.text;
    const ErrorTerm any{"", "any"};
    EXPECT_EQ(any.GetTerm("x"), "any");
    EXPECT_EQ(any.GetTerm(""), "");
    // Case is ignored outside ASCII too: the entry is in capitals, the text in small letters with
    // a further word.
    const ErrorTerm cyrillic{"ПАРОЛЬ", "bad_password"};
    EXPECT_EQ(cyrillic.GetTerm("пароль неверный"), "bad_password");
}

TEST_F(Popups, TranslateErrorKeyTakesTheFirstMatchOrKeepsTheText) {
    // "Email taken" fits both entries, and list order decides, so the longer second entry is not
    // reached. Specific entries therefore belong before general ones.
    controller->errorTerms = {{"email", "err_email"}, {"email taken", "err_taken"}};
    EXPECT_EQ(controller->TranslateErrorKey("Email taken"), "err_email");
    EXPECT_EQ(controller->TranslateErrorKey("Timeout"), "Timeout");
}

} // namespace
