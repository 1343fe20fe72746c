/*
 * Asks an addition and lets the guarded action run only on the right sum. Each activation makes a
 * new quiz in GenerateValues and writes it out in SetValues; a pressed answer goes through
 * CheckAnswer, which ends in CompleteQuiz or FailQuiz. Both hide the gate and raise one of the two
 * one-shot events, whose handlers are added after the gate is opened.
 */
#include "src/shapes/ui/popups/ParentalGatePopup.h"

#include <charconv>

namespace Game::Shapes {

ParentalGatePopup* ParentalGatePopup::Show(const std::string& theTypeName, std::function<void()> theAfterClose) {
    ParentalGatePopup* gate = PopupForm::Show<ParentalGatePopup>("ParentalGate");
    if (!gate) return nullptr;
    // The lambda keeps its own copies of the name and the action, because it runs after this call
    // has returned. If the named popup fails to open, the action is dropped.
    gate->OnAccessGrantedAction([theTypeName, after = std::move(theAfterClose)] {
        if (PopupForm* popup = PopupForm::Show(theTypeName)) popup->OnDeactivateAction(after);
    });
    return gate;
}

ParentalGatePopup* ParentalGatePopup::OnAccessGrantedAction(std::function<void()> theAction) {
    if (theAction) mAccessGrantedEvent.event().Add([action = std::move(theAction)](Form*) { action(); });
    return this;
}

ParentalGatePopup* ParentalGatePopup::OnAccessDeniedAction(std::function<void()> theAction) {
    if (theAction) mAccessDeniedEvent.event().Add([action = std::move(theAction)](Form*) { action(); });
    return this;
}

void ParentalGatePopup::OnExpose() { PopupForm::OnExpose(); }

void ParentalGatePopup::OnDispose() {
    mAccessGrantedEvent.Clear();
    mAccessDeniedEvent.Clear();
    PopupForm::OnDispose();
}

void ParentalGatePopup::OnActivate() {
    PopupForm::OnActivate();
    GenerateValues();
    SetValues();
}

int ParentalGatePopup::GetRandomValue(int theMin, int theMax) {
    // Next leaves its upper end out, hence the + 1: for 1 to 9 it is called with (1, 10). An empty
    // range gives theMin.
    return theMax <= theMin ? theMin : mRandom.Next(theMin, theMax + 1);
}

bool ParentalGatePopup::IsInAnswers(int theValue) const {
    for (int answer : _answers)
        if (answer == theValue) return true;
    return false;
}

void ParentalGatePopup::GenerateValues() {
    // With the default 10 and 19 this draws 1 to 9, so the sum lies between 11 and 19.
    _number2 = GetRandomValue(1, _maxValue - _number1);
    // Each slot gets a number none of the current three holds (the last quiz's count until
    // overwritten), so the three differ. A range too small for that takes what it drew last.
    for (int& slot : _answers) {
        int value = 0;
        for (int attempt = 0; attempt < 1000; ++attempt) {
            value = GetRandomValue(_number1, _maxAnswerValue);
            if (!IsInAnswers(value)) break;
        }
        slot = value;
    }
    // Puts the sum in a random slot unless it was drawn already. Slots that differed still differ,
    // since none of them held it.
    if (!IsInAnswers(Sum())) _answers[static_cast<std::size_t>(GetRandomValue(0, _answersCount - 1))] = Sum();
}

void ParentalGatePopup::SetValues() {
    if (_questionText) _questionText->SetText(std::to_string(_number1) + " + " + std::to_string(_number2) + " =");
    const std::array<engine::Text*, _answersCount> texts{_answer1Text.get(), _answer2Text.get(), _answer3Text.get()};
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i]) texts[i]->SetText(std::to_string(_answers[i]));
}

void ParentalGatePopup::CheckAnswer(const std::string& theAnswerText) {
    int value = 0;
    const auto parsed = std::from_chars(theAnswerText.data(), theAnswerText.data() + theAnswerText.size(), value);
    // Text that doesn't start with a number, or a number too large for int, counts as a wrong
    // answer.
    if (parsed.ec == std::errc() && value == Sum()) CompleteQuiz();
    else FailQuiz();
}

void ParentalGatePopup::CheckAnswerOf(int theButton) {
    const std::array<engine::Text*, _answersCount> texts{_answer1Text.get(), _answer2Text.get(), _answer3Text.get()};
    if (theButton < 1 || theButton > _answersCount) return;
    engine::Text* text = texts[static_cast<std::size_t>(theButton - 1)];
    CheckAnswer(text ? text->text() : std::to_string(_answers[static_cast<std::size_t>(theButton - 1)]));
}

const engine::MethodTable* ParentalGatePopup::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(PopupForm::methodTable())
                                                 .Add("CheckAnswer", &ParentalGatePopup::CheckAnswer)
                                                 .Add("CheckAnswerOf", &ParentalGatePopup::CheckAnswerOf);
    return &table;
}

void ParentalGatePopup::CompleteQuiz() {
    // Hide takes the newest entry off the back key's list, so it goes before the granted handlers,
    // which may open a popup that adds an entry of its own.
    Hide();
    mAccessGrantedEvent.Raise(this);
}

void ParentalGatePopup::FailQuiz() {
    mAccessDeniedEvent.Raise(this);
    Hide();
}

} // namespace Game::Shapes
