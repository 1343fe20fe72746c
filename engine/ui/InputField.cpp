/*
 * Edits a UTF-8 string and mirrors it into a label and a placeholder. Typed characters arrive
 * through TypeText, while Update polls Backspace and Return. Edits go through Set, which trims,
 * stores, refreshes the label and then notifies. Typing depends on focused_, which OnSelect sets
 * and DeactivateInputField clears.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Counts the bytes that start a character, so a two-byte letter counts once.
std::size_t CodePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// The first `count` code points of `s`.
std::string_view FirstCodePoints(std::string_view s, std::size_t count) {
    // Stops at the lead byte of the first character too many, so no character is split: with a
    // limit of 2, "aéb" keeps three bytes.
    std::size_t i = 0, n = 0;
    while (i < s.size()) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            if (n == count) break;
            ++n;
        }
        ++i;
    }
    return s.substr(0, i);
}

} // namespace

Text* InputField::textComponent() const { return textComponent_.get(); }
void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    UpdateLabel();
}
Graphic* InputField::placeholder() const { return placeholder_.get(); }
void InputField::SetPlaceholder(Graphic* graphic) {
    placeholder_ = graphic;
    UpdateLabel();
}

void InputField::Set(std::string value, bool notify) {
    // Trimming comes before the comparison, so typing into a full field changes nothing and raises
    // no event.
    if (characterLimit > 0 && CodePoints(value) > static_cast<std::size_t>(characterLimit))
        value = std::string(FirstCodePoints(value, characterLimit));
    if (value == text_) return;
    text_ = std::move(value);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Append(std::string_view utf8) {
    std::string filtered;
    for (char c : utf8)
        if (c != '\n' && c != '\r') filtered.push_back(c); // one line only
    if (filtered.empty()) return;
    // Going through SetText applies the limit and the notification.
    SetText(text_ + filtered);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the lead byte, removing a whole character.
    std::size_t i = text_.size() - 1;
    while (i > 0 && IsContinuation(static_cast<unsigned char>(text_[i]))) --i;
    SetText(text_.substr(0, i));
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent()) {
        if (contentType == ContentType::Password) t->SetText(std::string(CodePoints(text_), '*'));
        else t->SetText(text_);
    }
    if (Graphic* p = placeholder()) p->SetEnabled(text_.empty());
}

void InputField::TypeText(std::string_view utf8) {
    EventSystem* es = EventSystem::current();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return;
    if (InputField* field = selected->GetComponent<InputField>(); field && field->focused_ && field->IsInteractable())
        field->Append(utf8);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    // A field that is not interactable can be selected but does not take the focus.
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so a handler that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::Update() {
    if (!focused_ || !IsInteractable()) return;
    // Backspace comes before Return, so when both fall in one frame the end-of-edit text is
    // already shortened.
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Return)) {
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
        else DeactivateInputField();
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends a running edit, with its event, before the base class shuts down.
    DeactivateInputField();
    Selectable::OnDisable();
}

} // namespace engine
