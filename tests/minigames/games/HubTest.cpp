/*
 * Tests how the hub collects its games, picks the one to play and switches between them. Fake
 * games write their calls to a shared log, so a test can compare the exact order of take, reset
 * and play. HubWith builds the games with matching buttons and starts the hub; afterwards the
 * tests switch through LoadScene or through the end of the finale, whose static IsPlay flag holds
 * switches back.
 */
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "src/minigames/hub/SelecterMove.h"
#include "src/minigames/hub/SwitchSceneComplete.h"
#include "tests/minigames/games/GameFixture.h"

namespace minigames::test {
namespace {

// Static, so that the fake games and the tests reach the same list; it outlives a single test and
// has to be cleared.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class FakeGame : public SceneController {
public:
    void TakeComponentProperties() override { Log().push_back(gameObject()->name + ":take"); }
    void PlayScene() override {
        Log().push_back(gameObject()->name + ":play");
        // A tween of the game, to see the switch kill it.
        tween = engine::tween::DelayedCall(this, 100.0f, [] {});
    }
    void ResetScene() override { Log().push_back(gameObject()->name + ":reset"); }
    engine::Tween tween;
};

class Hub : public GameTest {
protected:
    Hub() { Log().clear(); }

    // `active` lists the indices of the games left switched on; an empty list switches them all
    // off. Buttons are made in the same order, so button i belongs to game i.
    ChangeGames* HubWith(int games, std::vector<int> active = {0}) {
        MakeHub();
        engine::GameObject* row = engine::GameObject::Create("Row");
        selector = row->AddComponent<SelecterMove>();
        selector->initialYPosition = 0;
        selector->selecter = static_cast<engine::RectTransform*>(
            engine::GameObject::CreateWith<engine::RectTransform>("Frame")->transform());
        for (int i = 0; i < games; ++i) {
            engine::GameObject* game = engine::GameObject::Create("Game" + std::to_string(i), hubObject->transform());
            game->AddComponent<FakeGame>();
            bool on = false;
            // True if `i` occurs anywhere in `active`.
            for (int a : active) on = on || a == i;
            game->SetActive(on);
            auto* button = engine::GameObject::CreateWith<engine::RectTransform>("Button" + std::to_string(i));
            selector->transformButtons.emplace_back(static_cast<engine::RectTransform*>(button->transform()));
        }
        return StartHub();
    }
    SelecterMove* selector = nullptr;
};

TEST_F(Hub, CollectsEveryGameOnceBeforeTheHighestActiveOnePlays) {
    // Compared with the value before, as only the increase of one caused by starting the hub
    // matters here.
    const int before = UserPreferences::Instance()->trackFinishCount();
    ChangeGames* hub = HubWith(6, {2, 5});
    EXPECT_EQ(hub->currentScene, 5);
    // The inactive games are collected as well, and this is finished before the first play. Of the
    // active games 2 and 5, the later one wins.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Game0:take", "Game1:take", "Game2:take", "Game3:take", "Game4:take",
                                               "Game5:take", "Game5:play"}));
    EXPECT_EQ(UserPreferences::Instance()->trackFinishCount(), before + 1);
    EXPECT_EQ(ChangeGames::instance.get(), hub);
}

TEST_F(Hub, NoActiveGamePlaysTheFirst) {
    ChangeGames* hub = HubWith(3, {});
    EXPECT_EQ(hub->currentScene, 0);
    EXPECT_EQ(Log().back(), "Game0:play");
}

TEST_F(Hub, SwitchResetsTheOldGameAfterRestartActionAndKillsItsTweens) {
    ChangeGames* hub = HubWith(3);
    auto* first = hub->scenes[0]->gameObject()->GetComponent<FakeGame>();
    // A copy of the handle, which lets the tween be checked after the switch.
    engine::Tween oldTween = first->tween;
    engine::EventToken token = ChangeGames::RestartAction.Add([] { Log().push_back("restart"); });
    Log().clear();

    hub->LoadScene(0);  // the game shown: nothing at all
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(oldTween.IsActive());

    hub->LoadScene(2);
    // Listeners hear of the restart while the old game is still as the child left it; its reset
    // follows, then the new game plays.
    EXPECT_EQ(Log(), (std::vector<std::string>{"restart", "Game0:reset", "Game2:play"}));
    EXPECT_FALSE(oldTween.IsActive());
    EXPECT_FALSE(hub->scenes[0]->gameObject()->activeSelf());
    EXPECT_FALSE(hub->scenes[0]->enabled());
    EXPECT_TRUE(hub->scenes[2]->gameObject()->activeSelf());
    EXPECT_TRUE(hub->scenes[2]->enabled());
    // The frame moves under the chosen button, so it rises and grows along with it.
    EXPECT_EQ(selector->selecter->parent(), selector->transformButtons[2].get());
    engine.StepSeconds(0.4f);
    EXPECT_NEAR(selector->transformButtons[2]->anchoredPosition().y, 10.0f, 1e-3f);
    EXPECT_NEAR(selector->transformButtons[2]->localScale().x, 1.07f, 1e-3f);
    EXPECT_NEAR(selector->transformButtons[0]->anchoredPosition().y, 0.0f, 1e-3f);
    // RestartAction is static, so a handler left in place would also run in later tests.
    ChangeGames::RestartAction.Remove(token);
}

TEST_F(Hub, ButtonsWaitWhileTheFinalePlays) {
    ChangeGames* hub = HubWith(3);
    FinalParticlesController* finale = FinalParticlesController::instance.get();
    ASSERT_NE(finale, nullptr);
    EXPECT_FALSE(finale->gameObject()->activeSelf());
    finale->EnableRaccon();
    EXPECT_TRUE(finale->gameObject()->activeSelf());
    // Ignored while the finale plays, so the current game stays 0.
    hub->LoadScene(1);
    EXPECT_EQ(hub->currentScene, 0);
    finale->CompleteAnimation();
    hub->LoadScene(1);
    EXPECT_EQ(hub->currentScene, 1);
    // The switch is allowed as soon as the animation completes, although the finale object stays
    // active for up to 2.1 seconds more.
    EXPECT_TRUE(finale->gameObject()->activeSelf());
    engine.StepSeconds(2.1f);
    EXPECT_FALSE(finale->gameObject()->activeSelf());
}

TEST_F(Hub, AFinaleCutOffByLeavingDoesNotBlockTheNextVisit) {
    // Stands for a flag left over from an earlier visit. Starting the hub has to clear it, or the
    // LoadScene below would be refused.
    FinalParticlesController::IsPlay = true;
    ChangeGames* hub = HubWith(2);
    hub->LoadScene(1);
    EXPECT_EQ(hub->currentScene, 1);
}

TEST_F(Hub, FinaleOverMovesToTheNextGameAndWraps) {
    struct Case {
        int games;
        int from;
        int next;
    };
    // The next index is (from + 1) % games: from 7 of 8 it wraps to 0, and from 3 of 5 it goes to
    // 4.
    const Case cases[] = {{8, 0, 1}, {8, 3, 4}, {8, 6, 7}, {8, 7, 0}, {5, 3, 4}, {5, 4, 0}};
    for (const Case& c : cases) {
        Log().clear();
        engine.CreateScene("Hub");
        // The static instances still refer to the previous case's scene, so they are emptied
        // before a new hub is built.
        ChangeGames::instance = nullptr;
        FinalParticlesController::instance = nullptr;
        SelecterMove::instance = nullptr;
        ChangeGames* hub = HubWith(c.games, {c.from});
        ASSERT_EQ(hub->currentScene, c.from);
        FinalParticlesController::instance->EnableRaccon();
        // SwitchScene must end the finale before it loads, since a load during the finale is
        // ignored.
        engine::GameObject::Create("End")->AddComponent<SwitchSceneComplete>()->SwitchScene();
        EXPECT_FALSE(FinalParticlesController::IsPlay);
        EXPECT_EQ(hub->currentScene, c.next) << c.games << " games, from " << c.from;
        EXPECT_EQ(Log().back(), "Game" + std::to_string(c.next) + ":play");
    }
}

TEST_F(Hub, TutorialFlagIsReadOnceAtStart) {
    UserPreferences::Instance()->SetTutorialPass("Hub", true);
    ChangeGames* hub = HubWith(2);
    EXPECT_TRUE(hub->isPassTutorial);
    EXPECT_FALSE(hub->TutorialDue());
    UserPreferences::Instance()->SetTutorialPass("Hub", false);
    // The running hub keeps the value from its start, so a later change to the preferences does
    // not reach it.
    EXPECT_TRUE(hub->isPassTutorial);
}

} // namespace
} // namespace minigames::test
