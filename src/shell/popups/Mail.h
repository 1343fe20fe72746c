#pragma once
// The contact mail: a "mailto:" link whose subject and body are percent-encoded (RFC 3986,
// everything but the unreserved characters), so blanks, line breaks and "&" reach the mail
// client intact.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/net/UrlPolicy.h"

class MailMessage {
public:
    void SetEmail(const std::string& email) { _email = email; }
    void SetSubject(const std::string& subject) { _subject = Escape(subject); }
    void SetBody(const std::string& body) { _body = Escape(body); }
    std::string GetMailRequest() const { return ToString(); }
    std::string ToString() const;

    static std::string Escape(const std::string& text) { return engine::UrlEncode(text); }

private:
    std::string _email, _subject, _body;
};

class Mail : public engine::Behaviour {
public:
    // The support mail with the localized subject and a body naming the app version, the
    // operating system and the user.
    static MailMessage ContactUsMessage();
    static void OpenContactUs();
};
