/*
 * Tests a localization table read from tab-separated text with one column per language. The
 * fixture writes kTable to the data folder and points the table at it; each load then picks one
 * column and replaces the previous contents. Load only fills the table, while SetLanguage also
 * tracks the current language and raises the change event.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "src/framework/io/FileEx.h"
#include "src/framework/localization/Localization.h"
#include "tests/support/EngineTest.h"

namespace {

using Game::Shapes::Engine::Localization::Localization;
using Game::Shapes::Engine::Storage::TextReader;

// Holds the awkward cases together: a byte order mark before the header, a line break tag, an
// indented comment, a blank line, a line without tabs, a row lacking the last column, and a key
// repeated in another case.
const char* kTable =
    "\xEF\xBB\xBFid\ten\tru\n"
    "Hello\tHi\tPrivet\n"
    "Bye\tSee you<br>soon\tPoka\n"
    "  # note\tx\ty\n"
    "\n"
    "no tab here\n"
    "Short\tonly english\n"
    "hello\tHi again\tPrivet snova\n";

class LocalizationTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        engine::File::WriteAllText(engine::Application::persistentDataPath() + "/texts.txt", kTable);
        table.SetPath("texts.txt");
    }
    Localization table;
};

TEST_F(LocalizationTest, ReadsTheLanguageColumn) {
    ASSERT_TRUE(table.Load("RU"));
    EXPECT_EQ(table.Get("HELLO"), "Privet snova"); // a later line replaces an earlier one
    EXPECT_EQ(table.Get("bye"), "Poka");
    EXPECT_FALSE(table.Contains("short")); // too few columns for this language
    EXPECT_FALSE(table.Contains("# note"));
    // Hello and its repeat share one entry, Bye is the second, and the other lines give none.
    EXPECT_EQ(table.Count(), 2);

    ASSERT_TRUE(table.Load("en"));
    EXPECT_EQ(table.Get("bye"), "See you\nsoon");
    EXPECT_EQ(table.Get("short"), "only english");
    // An unknown key shows up in braces, so a missing text is noticeable on screen; an empty key
    // gives an empty text.
    EXPECT_EQ(table.Get("missing"), "{missing}");
    EXPECT_EQ(table.Get(""), "");
}

TEST_F(LocalizationTest, FailedLoadsLeaveTheTableEmptyAndTheLanguageUnchanged) {
    int changes = 0;
    struct Listener {
        int* count;
        void OnChanged(Localization*) { ++*count; }
    } listener{&changes};
    // Removing a listener that was never added must do no harm. After the remove and add pairs one
    // subscription is left, so a change counts 1, not 2.
    table.LanguageChanged().Remove(&listener, &Listener::OnChanged);
    table.LanguageChanged().Add(&listener, &Listener::OnChanged);
    table.LanguageChanged().Remove(&listener, &Listener::OnChanged);
    table.LanguageChanged().Add(&listener, &Listener::OnChanged);
    table.SetLanguage("en");
    EXPECT_EQ(changes, 1);
    table.SetLanguage("EN"); // the same language: no event
    EXPECT_EQ(changes, 1);
    table.SetLanguage("de"); // not a column
    EXPECT_EQ(table.Language(), "en");
    // The English rows are gone although the language still reads "en", so a failed switch leaves
    // lookups without texts.
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(changes, 1);

    table.SetPath("absent.txt");
    EXPECT_FALSE(table.Load("en"));
    // The first line is taken as the header, and a blank one has no language column. The
    // header-only text below loads, because having no rows is not an error.
    TextReader empty{std::string("\nHello\tHi\n")};
    EXPECT_FALSE(table.Load(empty, "en"));
    TextReader headerOnly{std::string("id\ten")};
    EXPECT_TRUE(table.Load(headerOnly, "en"));
}

} // namespace
