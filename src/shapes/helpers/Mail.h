#pragma once
// A "mailto:" request, and the shapes game's contact mail.

#include <string>
#include <string_view>

namespace Game::Shapes::Common {

class MailMessage {
public:
    void SetEmail(std::string theEmail) { _email = std::move(theEmail); }
    // Kept escaped: every byte outside the unreserved set is percent-encoded.
    void SetSubject(std::string_view theSubject) { _subject = Escape(theSubject); }
    void SetBody(std::string_view theBody) { _body = Escape(theBody); }
    std::string GetMailRequest() const;
    std::string ToString() const { return GetMailRequest(); }

    static std::string Escape(std::string_view theText);

private:
    std::string _email;
    std::string _subject;
    std::string _body;
};

class Mail {
public:
    static constexpr const char* DefaultSupportMail = "support@playroom.example";

    // Opens the mail client addressed to the settings' support address (the built-in one without
    // settings), with the app's name, version and system in the body.
    static void OpenContactUs();
    static MailMessage ContactUsMessage();
};

} // namespace Game::Shapes::Common
