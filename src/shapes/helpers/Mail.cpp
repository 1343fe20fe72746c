/*
 * Builds a mail request and hands it to the system's link opener. ContactUsMessage gathers the
 * address, subject and body, the setters escape the last two, and GetMailRequest joins the parts,
 * so no further escaping may be done on the way.
 */
#include "src/shapes/helpers/Mail.h"

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/device/LinkOpener.h"
#include "engine/text/Localization.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/helpers/Misc.h"
#include "src/shapes/settings/Config.h"

namespace Game::Shapes::Common {

std::string MailMessage::GetMailRequest() const {
    return engine::FormatPositional("mailto:{0}?subject={1}&body={2}", {_email, _subject, _body});
}

std::string MailMessage::Escape(std::string_view theText) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: as a negative char, one of 0x80 or more would give a negative
    // index into digits. Text is escaped byte by byte, so 0xC3 becomes "%C3" and a line break
    // "%0A".
    for (unsigned char c : theText) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0x0F]);
        }
    }
    return out;
}

namespace {
// A term without a translation stands for itself, so the mail has no blank labels.
std::string Term(const std::string& theTerm) {
    std::string text = engine::Localization::GetTerm(theTerm);
    return text.empty() ? theTerm : text;
}
} // namespace

MailMessage Mail::ContactUsMessage() {
    // Stays null when no settings are registered, which selects the built-in address below.
    Settings::Config* config = nullptr;
    Engine::Common::IoC::TryResolve(config);
    MailMessage message;
    message.SetEmail(config ? config->SupportMail : std::string(DefaultSupportMail));
    message.SetSubject(Term("translate_of_name"));
    message.SetBody(engine::FormatPositional("{0}: {1}\n{2}: {3} ({4})\n",
                                             {Term("name_of_app"), Term("translate_of_name"), Term("version_of_app"),
                                              engine::Application::version(), Misc::GetOperationSystemInfo()}));
    return message;
}

void Mail::OpenContactUs() { engine::LinkOpener::Open(ContactUsMessage().GetMailRequest()); }

} // namespace Game::Shapes::Common
