// The shell's statics that outlive scene loads by design (the menu page to come back to,
// whether the child returns from a game) are process-wide. Every test of a program that links
// this starts with them as a fresh app has them; no test resets them by hand.
#include <gtest/gtest.h>

#include "src/shell/menu/MenuSwipe.h"

namespace {

void ResetShellStatics() {
    MenuSwipe::instance = nullptr;
    MenuSwipe::currentId = 0;
    MenuSwipe::IsFromGames = false;
}

class ShellStaticsReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetShellStatics(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetShellStatics(); }
};

// Runs before main(): the listener is in place before the first test.
const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShellStaticsReset);
    return true;
}();

} // namespace
