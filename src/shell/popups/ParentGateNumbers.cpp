#include "src/shell/popups/ParentGateNumbers.h"

#include <algorithm>
#include <charconv>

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

void ParentGateNumbers::Show(Callback success) {
    onSuccess = std::move(success);
    BasePopup::Show(nullptr);
}

void ParentGateNumbers::ShowInFailUpdateMode(Callback success) {
    isUpdateOnFailMode = true;
    Show(std::move(success));
}

void ParentGateNumbers::Hide(Callback onComplete) {
    isUpdateOnFailMode = false;
    BasePopup::Hide(std::move(onComplete));
}

void ParentGateNumbers::RefreshParentGate() {
    GenerateValues();
    SetValues();
    ResetButtonPosition();
}

void ParentGateNumbers::GenerateValues() {
    _number2 = engine::Random::Range(1, _maxValue - _number1 + 1);
    const int right = _number1 + _number2;
    for (int i = 0; i < _answersCount; ++i) {
        int candidate;
        do {
            candidate = engine::Random::Range(_number1, _maxAnswerValue + 1);
        } while (candidate == right || std::find(_answers.begin(), _answers.end(), candidate) != _answers.end());
        _answers[static_cast<size_t>(i)] = candidate;
    }
    _answers[0] = right;
}

void ParentGateNumbers::SetValues() {
    if (engine::Text* q = _questionText.get()) q->SetText(std::to_string(_number1) + " + " + std::to_string(_number2) + " =");
    for (size_t i = 0; i < _answerTexts.size() && i < _answers.size(); ++i)
        if (engine::Text* label = _answerTexts[i].get()) label->SetText(std::to_string(_answers[i]));
}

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
    bool parsed = error == std::errc() && end == label.data() + label.size();
    if (parsed && value == _number1 + _number2) CompleteQuiz();
    else FailQuiz();
}

void ParentGateNumbers::CompleteQuiz() {
    Hide();
    Callback success = std::move(onSuccess);
    onSuccess = nullptr;
    if (success) success();
}

void ParentGateNumbers::FailQuiz() {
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
