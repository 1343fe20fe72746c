/*
 * Asks an addition and compares the pressed button's label with the sum. Enabling the object draws
 * the numbers, writes the labels and shuffles the buttons, so each opening poses a new question.
 * The Show overloads store the callbacks before the popup opens, and CheckAnswer leads to
 * CompleteQuiz or FailQuiz, which move their callback out before calling it.
 */
#include "src/shell/popups/ParentGateNumbers.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

void ParentGateNumbers::OnEnable() {
    _xPosition = {450, 0, -450};
    RefreshParentGate();
}

void ParentGateNumbers::Show(Callback success, Callback fail) {
    onFail = std::move(fail);
    Show(std::move(success));
}

// The callback here means a passed gate, not the end of the slide-in as in the base class, so
// BasePopup gets nullptr.
void ParentGateNumbers::Show(Callback success) {
    onSuccess = std::move(success);
    BasePopup::Show(nullptr);
}

void ParentGateNumbers::ShowInFailUpdateMode(Callback success) {
    isUpdateOnFailMode = true;
    Show(std::move(success));
}

void ParentGateNumbers::Hide(Callback onComplete) {
    // The base class's Hide without arguments dispatches here too, so closing by that route also
    // ends the mode and the next plain Show closes on a wrong answer.
    isUpdateOnFailMode = false;
    BasePopup::Hide(std::move(onComplete));
}

void ParentGateNumbers::RefreshParentGate() {
    GenerateValues();
    SetValues();
    ResetButtonPosition();
}

void ParentGateNumbers::GenerateValues() {
    // The upper bound is exclusive. With 10 and 19 this draws from 1 to 9, so the sum lies between
    // 11 and 19 and does not pass _maxValue.
    _number2 = engine::Random::Range(1, _maxValue - _number1 + 1);
    const int right = _number1 + _number2;
    // Slots not yet filled still hold the previous question's answers, so those numbers are
    // avoided as well.
    auto taken = [this, right](int value) {
        return value == right || std::find(_answers.begin(), _answers.end(), value) != _answers.end();
    };
    bool reported = false;
    for (int i = 0; i < _answersCount; ++i) {
        // Draw among the values still free. Values set in the content may leave too few of them
        // (a narrow answer range); then the next free numbers above the range serve, so the
        // question can always be answered and the gate never spins.
        std::vector<int> free;
        for (int value = _number1; value <= _maxAnswerValue; ++value)
            if (!taken(value)) free.push_back(value);
        int candidate;
        if (!free.empty()) {
            candidate = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
        } else {
            if (!reported)
                engine::Debug::LogWarning("ParentGateNumbers: answers " + std::to_string(_number1) + ".." +
                                          std::to_string(_maxAnswerValue) + " leave no wrong answer for " +
                                          std::to_string(right) + "; taking numbers above the range");
            reported = true;
            // Starting above both the range and the sum avoids the right answer. On a first
            // question with range 10..12 and sum 11, two slots use up 10 and 12 and the third gets
            // 13.
            candidate = std::max(_maxAnswerValue, right) + 1;
            while (taken(candidate)) ++candidate;
        }
        _answers[static_cast<size_t>(i)] = candidate;
    }
    // Slot 0 drew a wrong number like the others and gives it up here. The right answer is thus
    // always on the first label, and only the shuffled button positions hide that.
    _answers[0] = right;
}

void ParentGateNumbers::SetValues() {
    if (engine::Text* q = _questionText.get()) q->SetText(std::to_string(_number1) + " + " + std::to_string(_number2) + " =");
    for (size_t i = 0; i < _answerTexts.size() && i < _answers.size(); ++i)
        if (engine::Text* label = _answerTexts[i].get()) label->SetText(std::to_string(_answers[i]));
}

// Each position is removed once drawn, so no two buttons get the same one. The label's parent is
// what moves, and it keeps its height. Labels beyond the third stay where they are.
void ParentGateNumbers::ResetButtonPosition() {
    std::vector<float> free = {450, 0, -450};
    for (auto& labelRef : _answerTexts) {
        engine::Text* label = labelRef.get();
        if (!label || free.empty()) continue;
        int pick = engine::Random::Range(0, static_cast<int>(free.size()));
        float x = free[static_cast<size_t>(pick)];
        free.erase(free.begin() + pick);
        engine::Transform* button = label->transform()->parent();
        if (!button) continue;
        button->SetLocalPosition({x, button->localPosition().y, 0});
    }
}

void ParentGateNumbers::CheckAnswer(engine::Text* textAtButton) {
    if (!textAtButton) return;
    const std::string& label = textAtButton->text();
    int value = 0;
    auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), value);
    // The whole label has to be a number: "14" counts, while "14a" stops early and, like an empty
    // label, is a wrong answer.
    bool parsed = error == std::errc() && end == label.data() + label.size();
    if (parsed && value == _number1 + _number2) CompleteQuiz();
    else FailQuiz();
}

void ParentGateNumbers::CompleteQuiz() {
    // Hiding comes first because it pops the last entry off the stack. The success action may show
    // the waiting popup, which pushes its own entry, and that one has to stay.
    Hide();
    Callback success = std::move(onSuccess);
    onSuccess = nullptr;
    if (success) success();
}

void ParentGateNumbers::FailQuiz() {
    // Cleared before the call, so in update-on-fail mode it runs for the first wrong answer and
    // not for later ones unless it is set again.
    Callback fail = std::move(onFail);
    onFail = nullptr;
    if (fail) fail();
    if (isUpdateOnFailMode) RefreshParentGate();
    else Hide();
}

const engine::MethodTable* ParentGateNumbers::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(BasePopup::methodTable())
                                                 .Add("HideFromFade", &ParentGateNumbers::HideFromFade)
                                                 .Add("HideFromClose", &ParentGateNumbers::HideFromClose)
                                                 .Add("RefreshParentGate", &ParentGateNumbers::RefreshParentGate)
                                                 .Add("CheckAnswer", &ParentGateNumbers::CheckAnswer);
    return &table;
}
