/*
 * Steps real components through frames under a faked clock and simulated touches, then reads back
 * the colours, positions and particle states they reach. The base fixture fixes local time and
 * builds a configured NightMode; a derived one builds rows of objects that move when MenuSwipe
 * raises its callbacks. NightMode::_state, NightMode::SequenceColor, MenuSwipe::IsFromGames and
 * the clock overrides are static and outlive a single object, so the order of steps inside a test
 * matters. Most components are configured while their object is inactive, then activated, and a
 * further frame lets Start run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/scenery/MenuRingFollower.h"
#include "src/shell/scenery/MovingObjects.h"
#include "src/shell/scenery/PointerParticleMenu.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/scenery/NightMode.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color;
using engine::GameObject;

// Red, green and blue all differ between kDay and kNight (blue goes from 0.5 to 0.3), so a
// half-finished fade matches neither; alpha stays 1.
const Color kDay{1, 1, 0.5f, 1};

::testing::AssertionResult Near(Color a, Color b) {
    // Absorbs the rounding that interpolated floats pick up. Channels are compared one by one, so
    // a difference of 0.00002 in a single channel already fails.
    const float e = 1e-5f;
    if (std::fabs(a.r - b.r) < e && std::fabs(a.g - b.g) < e && std::fabs(a.b - b.b) < e && std::fabs(a.a - b.a) < e)
        return ::testing::AssertionSuccess();
    // Carries both colours in the failure text, since EXPECT_TRUE on a plain bool would only
    // report that it was false.
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ", " << a.a << ") vs (" << b.r
                                         << ", " << b.g << ", " << b.b << ", " << b.a << ")";
}
const Color kNight{0.1f, 0.1f, 0.3f, 1};

class MenuScenery : public engine::test::EngineTest {
protected:
    MenuScenery() {
        // Local time is UTC+3 in these tests.
        engine::WallClock::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(3 * 3600));
    }
    // The colour sequence is static and could otherwise run on after this test's objects. The two
    // nulls drop the clock and zone set here, so the next test does not inherit this one's hour.
    ~MenuScenery() override {
        NightMode::SequenceColor.Kill();
        engine::WallClock::SetTimeSource(nullptr);
        engine::WallClock::SetTimeZone(nullptr);
    }

    // Turns a local time into the UTC seconds the clock reports. 20:00 becomes 17:00 UTC, and 0:00
    // on the 26th becomes 21:00 UTC on the 25th. The three hours subtracted must equal the offset
    // set in the constructor.
    static void SetLocalTime(int hour, int minute) {
        engine::DateTime local;
        local.year = 2026;
        local.month = 12;
        local.day = 26;
        local.hour = hour;
        local.minute = minute;
        const double utc = static_cast<double>(engine::UnixFromCivil(local) - 3 * 3600);
        // The lambda keeps its own copy of the value, so the clock stands still: stepping frames
        // advances fades but never moves the hour.
        engine::WallClock::SetTimeSource([utc] { return utc; });
    }

    // The day/night button with one recoloured sprite; Start runs at the next frame.
    NightMode* MakeNightMode() {
        // Each call overwrites sprite and image, so after a second call the fixture's pointers
        // refer to the newest button.
        sprite = GameObject::Create("Hill")->AddComponent<engine::SpriteRenderer>();
        sprite->color = kDay;
        GameObject* button = GameObject::CreateWith<engine::RectTransform>("DayNight");
        image = button->AddComponent<engine::Image>();
        // Inactive while the fields are filled, so that the component wakes with its sprites and
        // groups already in place.
        button->SetActive(false);
        auto* mode = button->AddComponent<NightMode>();
        auto* texture = engine::Object::New<engine::Texture2D>(2, 2);
        // The two sprites cut different rectangles out of one texture; tests tell them apart by
        // address.
        mode->nightModeSprite = engine::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f});
        mode->dayModeSprite = engine::Sprite::Create(texture, {0, 0, 1, 1}, {0.5f, 0.5f});
        NightMode::ChangeableSprites group;
        group.sprites = {sprite};
        group.day = kDay;
        group.night = kNight;
        mode->spriteObjects = {group};
        button->SetActive(true);
        return mode;
    }

    engine::SpriteRenderer* sprite = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(MenuScenery, NightRunsFromEightInTheEveningToEightInTheMorning) {
    struct Case {
        int hour, minute;
        NightMode::State state;
    };
    // The first four cases straddle both switches: 20:00 already counts as night and 8:00 already
    // as day. Midnight checks the range that wraps past 0, where a plain test for 20 <= hour and
    // hour < 8 would never hold.
    for (Case c : {Case{19, 59, NightMode::State::Day}, Case{20, 0, NightMode::State::Night},
                   Case{7, 59, NightMode::State::Night}, Case{8, 0, NightMode::State::Day},
                   Case{0, 0, NightMode::State::Night}, Case{12, 0, NightMode::State::Day}}) {
        SetLocalTime(c.hour, c.minute);
        NightMode* mode = MakeNightMode();
        StepFrame();
        EXPECT_EQ(NightMode::_state, c.state) << c.hour << ":" << c.minute;
        EXPECT_EQ(image->sprite(),
                  c.state == NightMode::State::Night ? mode->nightModeSprite.get() : mode->dayModeSprite.get());
        // Long enough for the fade to end; before that the sprite would show a colour between the
        // two.
        StepSeconds(0.6f);
        EXPECT_TRUE(Near(sprite->color, c.state == NightMode::State::Night ? kNight : kDay)) << c.hour << ":" << c.minute;
        // Removes this case's button so that the next one is alone when it reads the changed
        // clock.
        GameObject::DestroyImmediate(mode->gameObject());
    }
}

TEST_F(MenuScenery, AfterAGameTheChosenModeStaysWhateverTheHour) {
    SetLocalTime(12, 0);
    NightMode* mode = MakeNightMode();
    StepFrame();
    mode->ChangeState();  // the child picks night at noon
    EXPECT_EQ(NightMode::_state, NightMode::State::Night);
    StepSeconds(0.6f);
    // _state is static, so Night outlives the button that set it.
    GameObject::DestroyImmediate(mode->gameObject());

    MenuSwipe::IsFromGames = true;  // back from a game
    // At noon the clock alone would give Day, so Night after this start can only come from the
    // kept state.
    MakeNightMode();
    StepFrame();
    EXPECT_EQ(NightMode::_state, NightMode::State::Night);

    MenuSwipe::IsFromGames = false;  // a fresh start follows the clock again
    MakeNightMode();
    StepFrame();
    EXPECT_EQ(NightMode::_state, NightMode::State::Day);
}

TEST_F(MenuScenery, TwoQuickSwitchesEndWhereTheyBeganFromTheColoursReached) {
    SetLocalTime(12, 0);
    NightMode* mode = MakeNightMode();
    StepSeconds(0.6f);
    ASSERT_TRUE(Near(sprite->color, kDay));
    mode->ChangeState();  // to night
    // Stops partway through the fade that the other tests give 0.6 s to finish, which leaves blue
    // somewhere between 0.5 and 0.3.
    StepSeconds(0.25f);
    const Color reached = sprite->color;
    EXPECT_NE(reached, kDay);
    EXPECT_NE(reached, kNight);
    mode->ChangeState();  // back to day before the first ended
    StepFrame();
    // The second recolouring starts from the reached colour, not from the night colour.
    EXPECT_GT(sprite->color.b, reached.b - 1e-4f);
    // Still below the day's blue after one frame, so the second fade runs gradually and does not
    // jump to its end.
    EXPECT_LT(sprite->color.b, kDay.b);
    StepSeconds(0.6f);
    EXPECT_TRUE(Near(sprite->color, kDay));
    EXPECT_EQ(NightMode::_state, NightMode::State::Day);
}

TEST_F(MenuScenery, SpriteShapesAndTheBackgroundFollowTheMode) {
    SetLocalTime(21, 0);
    auto* shape = GameObject::Create("Shape")->AddComponent<engine::SpriteShapeRenderer>();
    shape->color = kDay;
    // The material has no shader; the test just needs it to keep colours under their property
    // names.
    auto* material = engine::Object::New<engine::Material>(static_cast<engine::Shader*>(nullptr));
    GameObject* button = GameObject::CreateWith<engine::RectTransform>("DayNight");
    // This button has no Image and no sprite groups, so the test also covers a NightMode that
    // recolours nothing but shapes and a background.
    button->SetActive(false);
    auto* mode = button->AddComponent<NightMode>();
    NightMode::ChangeableSpriteShapes shapes;
    shapes.spriteShapeRenderers = {shape};
    shapes.day = kDay;
    shapes.night = kNight;
    mode->spriteShapes = {shapes};
    mode->background.background = material;
    mode->background.nightTop = {0, 0, 0.2f, 1};
    mode->background.nightBottom = {0, 0, 0.4f, 1};
    button->SetActive(true);
    StepSeconds(0.6f);
    EXPECT_TRUE(Near(shape->color, kNight));
    ASSERT_NE(mode->spriteShapes[0].colors, nullptr);
    // colors holds one entry per renderer, in the order of spriteShapeRenderers, and must end on
    // the same colour as the renderer itself.
    EXPECT_TRUE(Near((*mode->spriteShapes[0].colors)[0], kNight));
    // The top colour goes to _Color2 and the bottom one to _Color; the different blues, 0.2 and
    // 0.4, would expose a swap.
    EXPECT_TRUE(Near(material->GetColor("_Color2"), Color(0, 0, 0.2f, 1)));
    EXPECT_TRUE(Near(material->GetColor("_Color"), Color(0, 0, 0.4f, 1)));
}

TEST_F(MenuScenery, TileTitlesTakeTheModesColours) {
    SetLocalTime(22, 30);
    GameObject* tile = GameObject::Create("Tile");
    // The canvas, image and text are all in place before the tile wakes.
    tile->SetActive(false);
    auto* platform = tile->AddComponent<GamePlatform>();
    GameObject* title = GameObject::CreateWith<engine::RectTransform>("Title", tile->transform());
    platform->titleCanvas = title->AddComponent<engine::Canvas>();
    auto* bg = GameObject::CreateWith<engine::RectTransform>("Bg", title->transform())->AddComponent<engine::Image>();
    auto* label = GameObject::CreateWith<engine::RectTransform>("Label", title->transform())->AddComponent<engine::Text>();
    tile->SetActive(true);
    NightMode* mode = MakeNightMode();
    // Setting these after MakeNightMode has activated the button still works, because Start has
    // not run until the first frame below.
    mode->attractions.gamePlatforms = {platform};
    mode->attractions.nightBg = {0, 0, 0.5f, 1};
    mode->attractions.nightText = {1, 1, 0, 1};
    StepSeconds(0.6f);
    EXPECT_TRUE(Near(bg->color(), Color(0, 0, 0.5f, 1)));
    EXPECT_TRUE(Near(label->color(), Color(1, 1, 0, 1)));
    EXPECT_TRUE(Near(sprite->color, kNight)) << "one sequence recolours everything together";
}

// ---- ring followers ---------------------------------------------------------------------

class RingFollowers : public MenuScenery {
protected:
    // Builds an active row of n children and steps one frame, so that the row has laid itself out
    // before the test looks at it. Children are added in index order, which X relies on.
    FollowOnSwipe* MakeRow(int n, float spacing, float speed) {
        GameObject* row = GameObject::Create("Row");
        row->SetActive(false);
        auto* follow = row->AddComponent<FollowOnSwipe>();
        follow->distance = spacing;
        follow->speed = speed;
        for (int i = 0; i < n; ++i) follow->followingObjects.emplace_back(GameObject::Create("Cloud", row->transform()));
        row->SetActive(true);
        StepFrame();
        return follow;
    }
    // Reads the position relative to the row, so the row's own offset does not enter the expected
    // numbers.
    static float X(FollowOnSwipe* f, int i) {
        return f->followingObjects[static_cast<size_t>(i)]->transform()->localPosition().x;
    }
};

TEST_F(RingFollowers, OddRowsAreOffsetByHalfASpacingEvenRowsAreNot) {
    struct Case {
        int n;
        float expectedOrigin;
    };
    // The origin is minus half the ring length, plus half a spacing when n is odd. Three objects
    // give -6 + 2 = -4, four give -8, and one gives -2 + 2 = 0.
    for (Case c : {Case{3, 2 - 6}, Case{4, -8}, Case{1, 0}}) {  // spacing 4
        FollowOnSwipe* row = MakeRow(c.n, 4, 1);
        EXPECT_FLOAT_EQ(row->transform()->localPosition().x, c.expectedOrigin) << c.n;
        for (int i = 0; i < c.n; ++i) EXPECT_FLOAT_EQ(X(row, i), 4.0f * i);
        EXPECT_FLOAT_EQ(row->_distanceAll, 4.0f * c.n);
    }
}

TEST_F(RingFollowers, MovesFollowTheRingAtTheirRateAndWrap) {
    GameObject* menuObject = GameObject::Create("Menu");
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<MenuSwipe>();
    menuObject->SetActive(true);
    // The row is handed no pointer to the menu, so instance is set before MakeRow to be there when
    // the row starts.
    MenuSwipe::instance = menu;
    FollowOnSwipe* row = MakeRow(3, 4, 2);  // ring length 12
    menu->onSwipe.Raise(-1.0f, false);     // moves by -1 / 2
    EXPECT_FLOAT_EQ(X(row, 0), -0.5f);
    EXPECT_FLOAT_EQ(X(row, 1), 3.5f);
    // A move that takes an object below 0 leaves it there, as the -0.5 above shows. Even a move of
    // zero length then adds the ring length: -0.5 + 12 = 11.5.
    menu->onSwipe.Raise(0.0f, false);  // the next move wraps the first object to the far end
    EXPECT_FLOAT_EQ(X(row, 0), 11.5f);
    row->gameObject()->SetActive(false);
    // A row still listening would move by -4 / 2 and put the object at 9.5.
    menu->onSwipe.Raise(-4.0f, false);
    EXPECT_FLOAT_EQ(X(row, 0), 11.5f) << "a disabled row leaves the carousel's callbacks";
}

TEST_F(RingFollowers, AttractionRowsUseTwiceTheTileSpacingAndANinthOfTheMove) {
    GameObject* offset = GameObject::CreateWith<engine::RectTransform>("Offset");
    // The offset point's x of 3 is the tile spacing. Twice that gives a distance of 6, so two
    // rides make a ring of 12 that starts at -6.
    offset->transform()->SetPosition({3, 0, 0});
    GameObject* menuObject = GameObject::Create("Menu");
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<MenuSwipe>();
    menu->offsetPoint = static_cast<engine::RectTransform*>(offset->transform());
    menuObject->SetActive(true);
    GameObject* row = GameObject::Create("Attractions");
    row->SetActive(false);
    auto* attractions = row->AddComponent<AttractionObjects>();
    for (int i = 0; i < 2; ++i) attractions->attractionObjects.emplace_back(GameObject::Create("Ride", row->transform()));
    row->SetActive(true);
    StepFrame();
    EXPECT_FLOAT_EQ(attractions->_distance, 6);
    EXPECT_FLOAT_EQ(row->transform()->localPosition().x, -6) << "even count: no half spacing";
    // 9 / 9 moves the rides by 1: the second goes from 6 to 7 and the first from 0 to 1.
    menu->onSwipe.Raise(9.0f, false);
    EXPECT_FLOAT_EQ(attractions->attractionObjects[1]->transform()->localPosition().x, 7);
    menu->onTween.Raise(-2.0f);  // the snap moves by the distance itself, with an overshoot
    // Gives the snap time to settle after its overshoot. The second ride ends at 7 - 2 = 5; the
    // first goes from 1 to -1 and wraps to 11.
    StepSeconds(1.1f);
    EXPECT_NEAR(attractions->attractionObjects[1]->transform()->localPosition().x, 5, 1e-4f);
    EXPECT_NEAR(attractions->attractionObjects[0]->transform()->localPosition().x, 11 - 12 + 12, 1e-4f);
}

TEST_F(MenuScenery, DriftingObjectsArePushedByTheFingersLastMove) {
    GameObject* menuObject = GameObject::Create("Menu");
    auto* menu = menuObject->AddComponent<MenuSwipe>();
    GameObject* row = GameObject::Create("Clouds");
    row->transform()->SetPosition({-50, 0, 0});  // the row is 100 long
    GameObject* cloud = GameObject::Create("Cloud", row->transform());
    cloud->transform()->SetLocalPosition({10, 0, 0});
    row->AddComponent<MovingObjects>()->objects = {MovingObjects::MoveObjects{cloud, 2}};
    // A speed of 2 over a quarter second adds 0.5.
    StepFrame(0.25f);
    EXPECT_NEAR(cloud->transform()->localPosition().x, 10.5f, 1e-4f);
    // The finger's last move is added to the object's own speed: (2 + 4) * 0.25 = 1.5, which takes
    // the cloud from 10.5 to 12.
    menu->deltaInretia = 4;
    menu->SetEnabled(false);  // keep its decay out of the way
    StepFrame(0.25f);
    EXPECT_NEAR(cloud->transform()->localPosition().x, 12, 1e-4f);
    // One unit past the end of the row: 101 - 100 + 2 * 0.25 = 1.5.
    cloud->transform()->SetLocalPosition({101, 0, 0});
    menu->deltaInretia = 0;
    StepFrame(0.25f);
    EXPECT_NEAR(cloud->transform()->localPosition().x, 1.5f, 1e-4f) << "wrapped into the row, then moved";
}

TEST_F(MenuScenery, OnlyAShortTouchBurstsThePressParticles) {
    GameObject* cam = GameObject::Create("Main Camera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    GameObject* host = GameObject::Create("Pointer");
    auto* follow = GameObject::Create("Follow", host->transform())->AddComponent<engine::ParticleSystem>();
    auto* press = GameObject::Create("Press", host->transform())->AddComponent<engine::ParticleSystem>();
    // Both systems are stopped first, so a later isPlaying comes from the pointer component and
    // not from how they were created.
    for (auto* p : {follow, press}) p->Stop();
    auto* pointer = host->AddComponent<Game::Menu::PointerParticleMenu>();
    pointer->targetCamera = camera;
    pointer->followParticle = follow;
    pointer->pressParticle = press;
    struct Case {
        int heldFrames;
        bool burst;
    };
    // Two frames hold the touch for about 0.03 s and twelve for 0.2 s, on either side of the limit
    // for a short touch.
    for (Case c : {Case{2, true}, Case{12, false}}) {  // frames of 1/60 s
        press->Stop();
        engine.TouchDown(0, {640, 360});
        StepFrame();
        EXPECT_TRUE(follow->isPlaying());
        // Starts at 1 because the frame after TouchDown already counts as held.
        for (int i = 1; i < c.heldFrames; ++i) StepFrame();
        engine.TouchUp(0, {640, 360});
        StepFrame();
        EXPECT_EQ(press->isPlaying(), c.burst) << c.heldFrames;
        EXPECT_FALSE(follow->isPlaying());
        StepFrame();
        // Reset by hand so that the release in this case does not influence the next one.
        pointer->_timeUpMouse = 0;
    }
}

} // namespace
