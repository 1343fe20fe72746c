// The localization table against what the app asks of it: the start-up scenes, the menu with
// every popup, the privacy notice and the contact mail ask for their terms while the real app
// runs headless; each of them must be in the table in English and in Russian.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/text/Localization.h"
#include "src/shell/permissions/AndroidPermissionsResolver.h"
#include "src/shell/popups/Mail.h"
#include "src/shell/popups/UIController.h"
#include "src/shell/rate/RatePopup.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = PLAYROOM_CONTENT_DATA;

std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }

// Texts that are terms: lower-case words joined by underscores ("menu_title"); the rest
// ("0%", an empty label) is shown as it is.
bool IsTerm(const std::string& text) {
    static const std::regex term("[a-z][a-z0-9_]*");
    return std::regex_match(text, term);
}

TEST(ContentTerms, EveryTermTheStartUpAndTheMenuAskForIsInTheTableInEnglishAndRussian) {
    engine::test::HeadlessRuntime app;
    engine::Content::Configure({"", app.dataFolder() / "cache", {}});
    playroom::content::RegisterPlayroomContent({kData / "builtin", ""});
    engine::SceneManager::CreateScene("Boot");
    engine::SceneManager::LoadScene(0);

    // The permission dialogs' terms, taken while their scene is up.
    ASSERT_TRUE(road::StepUntil(app, [] { return Scene() == "Permissions"; }, std::chrono::seconds(30)));
    for (auto* resolver : engine::FindObjectsOfType<AndroidPermissionsResolver>())
        for (const auto& p : {resolver->externalStorageReadPermission, resolver->externalStorageWritePermission})
            if (p.request)
                for (const std::string& term : {p.titleTerm, p.messageTerm, p.yesTextTerm, p.askTitleTerm,
                                                p.askMessageTerm, p.askYesTextTerm})
                    engine::Localization::GetTerm(term);

    ASSERT_TRUE(road::StepUntil(app, [] { return Scene() == "Menu"; }, std::chrono::seconds(30)));
    app.StepSeconds(1.0f);
    // Texts asked for when they show: the rate popup's store page and the contact mail.
    UIController* ui = UIController::instance.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->ratePopup.get(), nullptr);
    ui->ratePopup->Show();
    app.StepSeconds(0.5f);
    ui->ratePopup->content->Find("Store")->gameObject()->SetActive(true);
    app.StepFrame();
    Mail::ContactUsMessage();

    std::ifstream file(kData / "builtin" / "localization.json");
    ASSERT_TRUE(file) << "no localization table in the built-in data";
    const nlohmann::json table = nlohmann::json::parse(file);
    const nlohmann::json& terms = table.at("terms");
    std::vector<std::string> missing;
    int asked = 0;
    for (const std::string& term : engine::Localization::AskedTerms()) {
        if (!IsTerm(term)) continue;
        ++asked;
        auto found = terms.find(term);
        for (const char* language : {"en", "ru"})
            if (found == terms.end() || !found->contains(language) || found->at(language).get<std::string>().empty())
                missing.push_back(term + " (" + language + ")");
    }
    EXPECT_GT(asked, 30);
    EXPECT_TRUE(missing.empty()) << "terms the content asks for that the table lacks: "
                                 << ::testing::PrintToString(missing);
}

} // namespace
