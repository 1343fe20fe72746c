#pragma once
// A one-line text entry: `text` shown through its text component (as asterisks for
// passwords), a placeholder while empty, `onValueChanged` on every change and `onEndEdit`
// when it loses focus. It has the focus while selected; typed text comes from the window
// front-end through TypeText, Backspace deletes.

#include <string>
#include <string_view>

#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    enum class ContentType { Standard = 0, Password = 1 };

    InputField() = default;
    InputField(const InputField& other) = default;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { Set(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { Set(std::move(value), false); }

    int characterLimit = 0; // in characters (UTF-8 code points); 0: none
    ContentType contentType = ContentType::Standard;
    CallbackList<const std::string&> onValueChanged;
    CallbackList<const std::string&> onEndEdit;

    Text* textComponent() const;
    void SetTextComponent(Text* text);
    Graphic* placeholder() const;
    void SetPlaceholder(Graphic* graphic);

    bool isFocused() const { return focused_; }
    void ActivateInputField() { Select(); }
    void DeactivateInputField();

    // Text typed on the keyboard, for the focused field of the current event system.
    static void TypeText(std::string_view utf8);

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEventData& data) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string value, bool notify);
    void Append(std::string_view utf8);
    void Backspace();
    void UpdateLabel();

    std::string text_;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

} // namespace engine
