/*
 * Checks the menu's mail, privacy notice, settings and exit popups by the effects they leave
 * behind. Links go to a fake opener that records them, so a test compares the exact addresses in
 * the order of opening and no browser or mail program starts. The MenuPopups fixture writes its
 * own settings.json and resets the preferences before each test, because addresses and the
 * accepted notice are read from there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/device/DevicePlatform.h"
#include "engine/device/LinkOpener.h"
#include "engine/text/Localization.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "src/foundation/Prefs.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/popups/ExitPopup.h"
#include "src/shell/popups/Mail.h"
#include "src/shell/popups/PrivacyPolicyAlert.h"
#include "src/shell/popups/SettingsPopup.h"
#include "src/shell/tween/TweenUI.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;

// Undoes percent escapes so that a link can be compared with the plain text. In "%20" the two
// digits are read as hexadecimal 32, a space, and the index skips them. A percent sign with fewer
// than two characters after it is copied as it is; two characters that do not start with a hex
// digit make std::stoi throw.
std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(MailMessage, SubjectAndBodyArePercentEncodedExceptUnreservedCharacters) {
    struct Case {
        std::string text, escaped;
    };
    // Escaping works byte by byte: the two UTF-8 bytes D0 AF of one letter become two escapes. The
    // percent sign is escaped as well, otherwise "100%" could not be told from the start of an
    // escape.
    for (const Case& c : {Case{"abcXYZ019-._~", "abcXYZ019-._~"}, Case{"a b", "a%20b"}, Case{"x&y=z?", "x%26y%3Dz%3F"},
                          Case{"line\nnext\r", "line%0Anext%0D"}, Case{"100%", "100%25"}, Case{"+/#:@", "%2B%2F%23%3A%40"},
                          Case{"\xD0\xAF", "%D0%AF"}, Case{"", ""}})
        EXPECT_EQ(MailMessage::Escape(c.text), c.escaped) << c.text;
    MailMessage m;
    m.SetEmail("help@example.org");
    m.SetSubject("Hi there");
    m.SetBody("a&b");
    // Only subject and body are escaped. The address keeps its @, which Escape would turn into
    // %40.
    EXPECT_EQ(m.GetMailRequest(), "mailto:help@example.org?subject=Hi%20there&body=a%26b");
    EXPECT_EQ(m.ToString(), m.GetMailRequest());
    EXPECT_TRUE(engine::LinkOpener::IsOpenable(m.GetMailRequest()));
}

class MenuPopups : public engine::test::EngineTest {
protected:
    MenuPopups() {
        Prefs::ResetDefaultPrefs();
        // The file must be written before Reload() reads it; the temporary stream closes it at the
        // end of the statement.
        std::ofstream(engine.persistentDataPath() / "settings.json")
            << R"({"site_url": "https://site.example/", "support_email": "help@site.example"})";
        AppSettings::Reload();
        fakes = engine::DevicePlatform::InstallFakes();
    }
    // The fakes and the preferences are set through static calls, so they are put back here for
    // whatever test runs next.
    ~MenuPopups() override {
        engine::DevicePlatform::Reset();
        Prefs::ResetDefaultPrefs();
        AppSettings::Reload();
    }

    // Builds the notice in its closed state, with scale 0, alpha 0 and both texts hidden, so that
    // a fade-in can be measured from zero. The root is activated last, once the fields are set. If
    // the policy has been accepted already, the notice goes away again within a frame.
    PrivacyPolicyAlert* MakeNotice() {
        GameObject* root = GameObject::Create("Privacy");
        root->SetActive(false);
        auto* notice = root->AddComponent<PrivacyPolicyAlert>();
        GameObject* panel = GameObject::CreateWith<engine::RectTransform>("Content", root->transform());
        panel->transform()->SetLocalScale({0, 0, 0});
        notice->content = static_cast<engine::RectTransform*>(panel->transform());
        notice->fade = GameObject::Create("Fade", root->transform())->AddComponent<engine::CanvasGroup>();
        notice->fade->alpha = 0;
        notice->privacyPolicyView = GameObject::Create("PrivacyText", root->transform());
        notice->termOfUseView = GameObject::Create("TermsText", root->transform());
        notice->privacyPolicyView->SetActive(false);
        notice->termOfUseView->SetActive(false);
        root->SetActive(true);
        return notice;
    }

    engine::DevicePlatformFakes fakes;
};

TEST_F(MenuPopups, ContactMailCarriesVersionSystemAndUserIntact) {
    (void)engine::Localization::LoadTableText(
        R"({"languages": [{"code": "en", "name": "English"}],
            "terms": {"translate_of_store": {"en": "Cars & Shapes"}, "name_of_app": {"en": "App"},
                      "version_of_app": {"en": "Version"}}})");
    // The space, ampersand and line break would each damage the link if they went in raw: an
    // ampersand, for one, would end the body field early.
    UserPreferences::Instance()->SetUserID("id 7&8\nx");
    Mail::OpenContactUs();
    const auto opened = fakes.links->opened();
    // An assertion rather than an expectation, because opened[0] below must exist.
    ASSERT_EQ(opened.size(), 1u);
    const std::string link = opened[0];
    const std::string prefix = "mailto:help@site.example?subject=";
    ASSERT_EQ(link.rfind(prefix, 0), 0u) << link;
    // The first match is the real separator, since an ampersand inside the subject appears as %26.
    const auto bodyAt = link.find("&body=");
    ASSERT_NE(bodyAt, std::string::npos);
    EXPECT_EQ(PercentDecode(link.substr(prefix.size(), bodyAt - prefix.size())), "Cars & Shapes");
    const std::string expectedBody = "App: Cars & Shapes \nVersion: " + engine::Application::version() + " (" +
                                     UserPreferences::OperationSystemInfo() + ")\nuser_id id 7&8\nx";
    // Six is the length of "&body=".
    EXPECT_EQ(PercentDecode(link.substr(bodyAt + 6)), expectedBody);
    EXPECT_EQ(link.find(' '), std::string::npos);
    EXPECT_EQ(link.find('\n'), std::string::npos);
}

TEST_F(MenuPopups, NoticeFadesInPausesTheCarouselAndStaysAwayOnceAccepted) {
    // A carousel without tiles is enough, because only its isDraggingOnPause flag is read.
    auto* swipe = GameObject::Create("Menu")->AddComponent<MenuSwipe>();
    PrivacyPolicyAlert* notice = MakeNotice();
    StepSeconds(0.4f);
    EXPECT_TRUE(notice->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(notice->fade->alpha, 1.0f);
    EXPECT_FLOAT_EQ(notice->content->localScale().x, 1.0f);
    EXPECT_TRUE(swipe->isDraggingOnPause);
    // Accepting frees the carousel and stores the consent at once; the object itself gets 0.4
    // seconds to close before it is checked.
    notice->SavePrefs();
    EXPECT_FALSE(swipe->isDraggingOnPause);
    EXPECT_TRUE(UserPreferences::Instance()->privacyPolicyAccepted());
    StepSeconds(0.4f);
    EXPECT_FALSE(notice->gameObject()->activeSelf());

    // A second notice finds the stored consent and must be inactive after a single frame.
    PrivacyPolicyAlert* later = MakeNotice();
    StepFrame();
    EXPECT_FALSE(later->gameObject()->activeSelf());
}

TEST_F(MenuPopups, NoticeLinksOpenPagesOnlineAndInAppTextsOffline) {
    PrivacyPolicyAlert* notice = MakeNotice();
    StepFrame();
    notice->OpenTermOfUse();
    notice->OpenPrivacyOfPolicy();
    EXPECT_EQ(fakes.links->opened(),
              (std::vector<std::string>{"https://site.example/terms.html", "https://site.example/privacy.html"}));
    EXPECT_FALSE(notice->CheckShowedContent());
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    notice->OpenPrivacyOfPolicy();
    EXPECT_TRUE(notice->privacyPolicyView->activeSelf());
    EXPECT_TRUE(notice->CheckShowedContent());
    notice->HideContent();
    EXPECT_FALSE(notice->CheckShowedContent());
    // Still the two links from before: the offline call showed the text in the app and opened
    // nothing.
    EXPECT_EQ(fakes.links->opened().size(), 2u);
}

TEST_F(MenuPopups, SettingsLinksAndTrimmedButtonLinks) {
    GameObject* root = GameObject::Create("Settings");
    root->SetActive(false);
    auto* settings = root->AddComponent<SettingsPopup>();
    root->SetActive(true);
    EXPECT_EQ(SettingsPopup::instance.get(), settings);
    settings->PrivacyPolicyClicked();
    settings->TermsClicked();
    settings->OpenURL("  https://site.example/help \n");
    settings->OpenURL("javascript:alert(1)");
    settings->OpenURL("https://site.example/a b");
    // Five calls leave three links. The outer blanks of the help address are trimmed, while the
    // javascript scheme and the address with a blank inside are dropped.
    EXPECT_EQ(fakes.links->opened(), (std::vector<std::string>{"https://site.example/privacy/", "https://site.example/terms.html",
                                                               "https://site.example/help"}));
    engine::Object::DestroyImmediate(root);
    EXPECT_EQ(SettingsPopup::instance.get(), nullptr);
}

TEST_F(MenuPopups, ExitButtonQuitsTheApp) {
    GameObject* root = GameObject::Create("Exit");
    auto* exit = root->AddComponent<ExitPopup>();
    exit->Quit();
    // Quit() only raises a request that can be read back, so the test process goes on.
    EXPECT_TRUE(engine::Application::quitRequested());
}

} // namespace
