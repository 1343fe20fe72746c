#pragma once
// The shapes game's parental gate: an addition with three offered answers. The right one lets
// the guarded action happen; a wrong one closes the gate and nothing else happens.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "src/framework/core/OneShotEvent.h"
#include "src/shapes/ui/popups/PopupForm.h"

namespace Game::Shapes {

class ParentalGatePopup : public PopupForm {
public:
    static constexpr int _answersCount = 3;

    int _number1 = 10;        // the fixed first addend
    int _maxValue = 19;       // the largest sum
    int _maxAnswerValue = 40; // the largest offered answer
    engine::Ref<engine::Text> _questionText;
    engine::Ref<engine::Text> _answer1Text;
    engine::Ref<engine::Text> _answer2Text;
    engine::Ref<engine::Text> _answer3Text;

    // Opens the gate; on the right answer opens the popup of that name and runs the action once
    // it has closed. Nothing happens when the gate cannot open.
    static ParentalGatePopup* Show(const std::string& theTypeName, std::function<void()> theAfterClose = {});
    using PopupForm::Show;

    ParentalGatePopup* OnAccessGrantedAction(std::function<void()> theAction);
    ParentalGatePopup* OnAccessDeniedAction(std::function<void()> theAction);

    // The text of the pressed answer button.
    void CheckAnswer(const std::string& theAnswerText);
    // The answer button by number (1 to 3): checks the text it shows.
    void CheckAnswerOf(int theButton);
    const engine::MethodTable* methodTable() const override;

    // Quizzes repeat for a given seed.
    void SetSeed(int theSeed) { mRandom = engine::SystemRandom(theSeed); }
    int Number2() const { return _number2; }
    int Sum() const { return _number1 + _number2; }
    const std::array<int, _answersCount>& Answers() const { return _answers; }

    void GenerateValues();
    void SetValues();

protected:
    void OnExpose() override;
    void OnDispose() override;
    void OnActivate() override;

private:
    int GetRandomValue(int theMin, int theMax); // both ends included
    bool IsInAnswers(int theValue) const;
    void CompleteQuiz();
    void FailQuiz();

    std::array<int, _answersCount> _answers{};
    int _number2 = 0;
    engine::SystemRandom mRandom;
    Engine::Common::OneShotEvent<Form*> mAccessGrantedEvent;
    Engine::Common::OneShotEvent<Form*> mAccessDeniedEvent;
};

} // namespace Game::Shapes
