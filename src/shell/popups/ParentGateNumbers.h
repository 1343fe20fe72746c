#pragma once
// The parental gate: "10 + n =" with three answer buttons. The right answer runs the waiting
// action; a wrong one runs the fail action and closes the gate (or asks anew in
// update-on-fail mode).

#include <array>
#include <vector>

#include "engine/ui/Text.h"
#include "src/shell/popups/BasePopup.h"

class ParentGateNumbers : public BasePopup {
public:
    static constexpr int _answersCount = 3;

    int _number1 = 10;
    int _maxValue = 19;
    int _maxAnswerValue = 40;
    engine::Ref<engine::Text> _questionText;
    std::vector<engine::Ref<engine::Text>> _answerTexts;
    std::vector<float> _xPosition;
    int _number2 = 0;
    bool isUpdateOnFailMode = false;
    std::array<int, _answersCount> _answers{};
    Callback onSuccess;
    Callback onFail;

    void OnEnable() override;

    using BasePopup::Hide;
    using BasePopup::Show;
    void Show(Callback success, Callback fail);
    void Show(Callback success) override;
    void ShowInFailUpdateMode(Callback success);
    void Hide(Callback onComplete) override;
    void HideFromFade() { Hide(); }
    void HideFromClose() { Hide(); }
    // Bound to each answer button with its own label.
    void CheckAnswer(engine::Text* textAtButton);
    void RefreshParentGate();

    const engine::MethodTable* methodTable() const override;

private:
    void GenerateValues();
    void SetValues();
    void ResetButtonPosition();
    void CompleteQuiz();
    void FailQuiz();
};
