/*
 * Builds the support mail as a link and passes it to the link opener. The setters of MailMessage
 * encode subject and body on the way in, so ToString only joins finished parts.
 */
#include "src/shell/popups/Mail.h"

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/device/LinkOpener.h"
#include "engine/text/Localization.h"
#include "src/appstate/UserPreferences.h"
#include "src/shell/popups/ShellLinks.h"

namespace {
// Falls back to the term itself, so a missing translation leaves a word in the mail rather than a
// gap.
std::string Translate(const std::string& term) {
    std::string text = engine::Localization::GetTerm(term);
    return text.empty() ? term : text;
}
} // namespace

std::string MailMessage::ToString() const {
    return engine::Format("mailto:{0}?subject={1}&body={2}", _email, _subject, _body);
}

MailMessage Mail::ContactUsMessage() {
    MailMessage message;
    message.SetEmail(ShellLinks::supportEmail());
    const std::string store = Translate("translate_of_store");
    message.SetSubject(store);
    UserPreferences* user = UserPreferences::Instance();
    // Gives three lines, such as "App: Store", "Version: 1.4 (system)" and "User 17". SetBody
    // encodes the finished text, line breaks included.
    message.SetBody(engine::Format("{0}: {1} \n{2}: {3} ({4})\n{5} {6}", Translate("name_of_app"), store,
                                   Translate("version_of_app"), engine::Application::version(),
                                   UserPreferences::OperationSystemInfo(), Translate("user_id"), user->UserID()));
    return message;
}

void Mail::OpenContactUs() { engine::LinkOpener::Open(ContactUsMessage().GetMailRequest()); }
