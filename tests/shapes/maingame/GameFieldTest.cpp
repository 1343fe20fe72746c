// The level field in a small headless scene: steps appear piece by piece and then fly, the next
// step comes once no hole left can take a shape, the level completes once the field is empty and
// the voice silent, and a damaged or missing level file leaves an empty field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Localization.h"
#include "src/foundation/Prefs.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/levels/LevelGenerator.h"
#include "src/shapes/maingame/GameField.h"
#include "src/shapes/catalog/ShapeVoice.h"
#include "src/shapes/maingame/ShapeAudio.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace {

namespace fs = std::filesystem;
using namespace Game::Shapes::MainGame;
using Game::Shapes::Common::ObjectPool;
using Game::Shapes::Common::PrefabContainer;
using Game::Shapes::Data::Entity;
using Game::Shapes::Data::Level;
using Game::Shapes::Data::Levels;
using Game::Shapes::Data::LevelType;
using Game::Shapes::Data::Step;
using Game::Shapes::Engine::Audio::AudioManager;
using Game::Shapes::Engine::Common::IoC;

// Builds the pattern that a pool copies its pieces from. The components must be linked by hand: a
// hole is given its collider and a shape its body, though both kinds of template carry both.
engine::GameObject* PieceTemplate(const std::string& form, bool hole) {
    engine::GameObject* root = engine::GameObject::CreateTemplate(form);
    root->tag = hole ? Hole::Tag : Shape::Tag;
    root->layer = hole ? 10 : 8;
    auto* renderer = root->AddComponent<engine::SpriteRenderer>();
    auto* group = root->AddComponent<engine::SortingGroup>();
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    // Without gravity a piece moves only as its own mode makes it, so positions and times in the
    // tests are not disturbed by falling.
    body->SetGravityScale(0);
    auto* collider = root->AddComponent<engine::CircleCollider2D>();
    collider->SetRadius(0.6f);
    if (hole) {
        auto* piece = root->AddComponent<Hole>();
        piece->mSpriteRenderer = renderer;
        piece->mSortingGroup = group;
        piece->mCollider = collider;
    } else {
        auto* piece = root->AddComponent<Shape>();
        piece->mSpriteRenderer = renderer;
        piece->mSortingGroup = group;
        piece->mRigidbody2d = body;
    }
    return root;
}

// The length comes from the sample count: 1.5 s at 22050 samples a second makes 33075 samples.
// Tests rely on these lengths to know when the voice falls silent.
engine::AudioClip* Clip(const std::string& name, float seconds) {
    return engine::AudioClip::Create(name, 1, 22050, std::vector<float>(static_cast<std::size_t>(22050 * seconds), 0.1f));
}

class GameFieldTest : public engine::test::EngineTest {
protected:
    // Sets up what a field needs before MakeField creates one: a main camera that sees y from -5
    // to 5, two audio managers told apart by name, and the user's saved data. Init runs before the
    // first AddInstance.
    GameFieldTest() {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        IoC::Init();
        IoC::AddInstance(engine::GameObject::Create("Sfx")->AddComponent<AudioManager>(), "Sfx");
        IoC::AddInstance(engine::GameObject::Create("Voice")->AddComponent<AudioManager>(), "Voice");
        // The test keeps its own hold on the data that it registers, so it can read back which
        // level the field has stored.
        user = std::make_shared<Prefs::Data>(Prefs::Load("user", false));
        IoC::AddInstance(user);
    }

    GameField* MakeField() {
        // One builder serves both pools. Each knows the forms circle and square, so a level text
        // used with this field should keep to these two.
        auto pool = [](bool holes) {
            auto* prefabs = engine::Object::New<PrefabContainer>();
            for (const char* form : {"circle", "square"}) prefabs->_items.push_back(PieceTemplate(form, holes));
            auto* p = engine::GameObject::Create(holes ? "Holes" : "Shapes")->AddComponent<ObjectPool>();
            p->mPrefabs = prefabs;
            return p;
        };
        engine::GameObject* go = engine::GameObject::Create("GameField");
        audio = go->AddComponent<ShapeAudio>();
        GameField* field = go->AddComponent<GameField>();
        field->mShapePool = pool(false);
        field->mHolePool = pool(true);
        // The link back can be set only once the field exists, because the voice component is
        // added first.
        audio->mGameField = field;
        return field;
    }

    void WriteLevelFile(const std::string& name, const std::string& text) {
        const fs::path dir = fs::path(engine::Application::persistentDataPath()) / "levels";
        fs::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // Level 1: two steps of a red circle pair and a blue square pair; level 2: one final step.
    static std::string TwoLevels() {
        // The text is produced by the project's own writer, so these tests cover writing and
        // reading together.
        Levels levels;
        auto one = std::make_shared<Level>(1, LevelType::Colors);
        for (int id : {1, 2}) {
            auto step = std::make_shared<Step>(id);
            // Holes are added before shapes, and pieces appear in this order. The first test
            // depends on it when it counts one hole and then two.
            step->Add(Entity::Make({.color = "red", .form = "circle", .isHole = true, .position = {-2, 2}}));
            step->Add(Entity::Make({.color = "blue", .form = "square", .isHole = true, .position = {2, 2}}));
            step->Add(Entity::Make({.color = "blue", .form = "square", .position = {-2, -2}}));
            step->Add(Entity::Make({.color = "red", .form = "circle", .position = {2, -2}}));
            one->Add(step);
        }
        levels.Add(one);
        auto two = std::make_shared<Level>(2, LevelType::Colors);
        // The second argument marks the step as final. The empty step 2 added below it is there to
        // show that a final step ends the level even if another follows.
        auto last = std::make_shared<Step>(1, true);
        last->Add(Entity::Make({.color = "red", .form = "circle", .isHole = true}));
        last->Add(Entity::Make({.color = "red", .form = "circle", .position = {0, -2}}));
        two->Add(last);
        two->Add(std::make_shared<Step>(2));
        levels.Add(two);
        return Game::Shapes::Levels::WriteLevels(levels);
    }

    // Size is not compared because the levels built here leave it at its default for every piece.
    // The result is null if no hole matches.
    static Hole* HoleFor(GameField* field, Shape* shape) {
        for (const auto& hole : field->Holes())
            if (hole && hole->FormId() == shape->FormId() && hole->ColorId() == shape->ColorId()) return hole.get();
        return nullptr;
    }

    // Snaps a shape into its hole as a drag would.
    static void Snap(GameField* field, Shape* shape) {
        Hole* hole = HoleFor(field, shape);
        ASSERT_NE(hole, nullptr);
        ASSERT_TRUE(shape->FixTo(hole, Shape::kFixDuration));
        // FixTo is called directly here and not through a touch, so the event that tells listeners
        // about the snap is raised by hand.
        shape->FixingEvent().Raise(shape, hole);
    }

    std::shared_ptr<Prefs::Data> user;
    ShapeAudio* audio = nullptr;
};

TEST_F(GameFieldTest, AStepAppearsPieceByPieceThenFliesAndTheNextComesWhenNoHoleCanBeFilled) {
    WriteLevelFile("colors.xml", TwoLevels());
    GameField* field = MakeField();
    ASSERT_TRUE(field->Load("Colors"));
    ASSERT_TRUE(field->StartLevel(1));
    // Starting a level stores its id in the user's data under the name that was loaded.
    EXPECT_EQ(user->Get<int>("Colors", 0), 1);
    EXPECT_TRUE(field->IsStepGeneration());
    // The first hole is there as soon as StartLevel returns, without waiting for a frame.
    EXPECT_EQ(field->Holes().size(), 1u) << "one piece at a time";
    StepSeconds(0.7f);
    EXPECT_EQ(field->Holes().size(), 2u);
    StepSeconds(1.5f);
    ASSERT_FALSE(field->IsStepGeneration());
    ASSERT_EQ(field->Shapes().size(), 2u);
    for (const auto& shape : field->Shapes()) EXPECT_EQ(shape->Mode(), ShapeMode::Fly);
    // Both pairs are still complete, so neither hole has run out of shapes.
    EXPECT_FALSE(field->CheckNextStep());

    Snap(field, field->Shapes()[0].get());
    // Snapping and shrinking take 0.7 s together, so after 0.8 s the first pair has left the
    // field.
    StepSeconds(0.8f);
    EXPECT_EQ(field->StepId(), 1) << "a hole can still be filled";
    // Index 0 now means the other shape, since the first one is no longer in the list.
    Snap(field, field->Shapes()[0].get());
    // 0.2 s to snap in, 0.5 s to shrink away: the next step starts the frame after.
    StepSeconds(0.75f);
    EXPECT_EQ(field->StepId(), 2);
    EXPECT_TRUE(field->IsStepGeneration());
}

TEST_F(GameFieldTest, TheFinalStepCompletesOnceTheFieldIsEmptyAndTheVoiceSilent) {
    WriteLevelFile("colors.xml", TwoLevels());
    auto* descriptions = engine::Object::New<ShapeDescriptions>();
    descriptions->_items = {{"Colors", {{"en", {DescriptionWord::Color, DescriptionWord::Name}}}}};
    auto* sounds = engine::Object::New<ShapeSounds>();
    // The two recordings last 1.5 s and 1.0 s, so the voice speaks for about 2.5 s, well past the
    // 0.7 s that the pieces need to vanish. That gap is what the test looks into.
    sounds->_items = {{"circle", {{"en", Clip("circle", 1.5f)}}}, {"red", {{"en", Clip("red", 1.0f)}}}};
    GameField* field = MakeField();
    audio->mShapeDescriptions = descriptions;
    audio->mShapeSounds = sounds;
    int completed = 0;
    field->LevelCompleteEvent().Add([&](GameField*) { ++completed; });
    ASSERT_TRUE(field->Load("Colors"));
    field->StartLevel(2);
    StepSeconds(1.5f);
    ASSERT_EQ(field->Shapes().size(), 1u);
    Snap(field, field->Shapes()[0].get());
    EXPECT_TRUE(audio->IsPlay());
    // After 1.0 s the field is empty but the voice is not done, so completion must still wait.
    StepSeconds(1.0f);
    EXPECT_TRUE(field->Shapes().empty() && field->Holes().empty()) << "both pieces gone";
    EXPECT_EQ(completed, 0) << "the voice is still speaking";
    // This brings the time since the snap to 3.0 s, beyond the 2.5 s of speech.
    StepSeconds(2.0f);
    EXPECT_FALSE(audio->IsPlay());
    EXPECT_EQ(completed, 1);
    // Another second shows that an empty, silent field does not report completion again.
    StepSeconds(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(field->StepId(), 1) << "the final step ends the level though a step 2 exists";
}

TEST_F(GameFieldTest, StartingALevelAgainStopsTheStepStillAppearing) {
    WriteLevelFile("colors.xml", TwoLevels());
    GameField* field = MakeField();
    ASSERT_TRUE(field->Load("Colors"));
    field->StartLevel(1);
    // Level 1's step has four pieces and only two of them have appeared by now, so the restart
    // interrupts it halfway.
    StepSeconds(0.7f);
    field->StartLevel(2);
    StepSeconds(2.0f);
    EXPECT_FALSE(field->IsStepGeneration());
    // Level 2 has one hole and one shape. Pieces kept or still arriving from level 1 would raise
    // these counts.
    EXPECT_EQ(field->Holes().size(), 1u) << "nothing of level 1's step went on appearing";
    EXPECT_EQ(field->Shapes().size(), 1u);
    EXPECT_EQ(user->Get<int>("Colors", 0), 2);
}

TEST_F(GameFieldTest, TheSameFileIsNotReadTwice) {
    WriteLevelFile("colors.xml", TwoLevels());
    GameField* field = MakeField();
    engine::test::LogRecorder log;
    EXPECT_TRUE(field->Load("Colors"));
    EXPECT_FALSE(field->Load("Colors"));
    EXPECT_TRUE(log.Contains("File already opened  'colors.xml'"));
    // The refused second call leaves the levels of the first in place, neither dropped nor added
    // twice.
    EXPECT_EQ(field->LevelCount(), 2);
}

TEST_F(GameFieldTest, ADamagedOrMissingLevelFileLeavesAnEmptyField) {
    struct Case {
        const char* name;
        const char* text; // null: no file
    };
    // The texts fail in different ways: one breaks off inside an attribute, one is not XML at all,
    // and in the last case there is no file to open.
    for (const Case c : {Case{"damaged", "<Levels><Level Id=\"1\"><Step Id=\"1\"><Shape Form=\"circ"},
                         Case{"not xml", "\x01\x02 garbage \xff"}, Case{"missing", nullptr}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = fs::path(engine::Application::persistentDataPath()) / "levels" / "sizes.xml";
        std::error_code ec;
        // The form with an error code is used because the file or its folder may not exist yet,
        // and that must not throw.
        fs::remove(file, ec);
        if (c.text) WriteLevelFile("sizes.xml", c.text);
        GameField* field = MakeField();
        field->Load("Sizes");
        // StartLevel answers true even though nothing was loaded, so its result does not promise
        // that pieces will appear.
        EXPECT_TRUE(field->StartLevel(1));
        StepSeconds(1.0f);
        EXPECT_TRUE(field->Shapes().empty());
        EXPECT_TRUE(field->Holes().empty());
        // Each case gets a field of its own. The old one is destroyed and given a frame before the
        // next is built.
        engine::Object::Destroy(field->gameObject());
        StepFrame();
    }
}

TEST_F(GameFieldTest, TheVoiceFallsBackToEnglishWordsAndRecordings) {
    WriteLevelFile("colors.xml", TwoLevels());
    // The table makes both languages known, so the switch to Russian on the next line has an entry
    // to select.
    ASSERT_TRUE(engine::Localization::LoadTableText(
        R"({"languages": [{"code": "en", "name": "English"}, {"code": "ru", "name": "Russian"}], "terms": {}})"));
    engine::Localization::SetLanguage("ru");
    auto* descriptions = engine::Object::New<ShapeDescriptions>();
    descriptions->_items = {{"Colors", {{"en", {DescriptionWord::Color, DescriptionWord::Name}}}}};
    auto* sounds = engine::Object::New<ShapeSounds>();
    engine::AudioClip* combined = Clip("red_circle ru", 0.3f);
    engine::AudioClip* circle = Clip("circle en", 0.3f);
    sounds->_items = {{"circle", {{"en", circle}}}, {"red", {{"en", Clip("red en", 0.3f)}}}, {"red_circle", {{"ru", combined}}}};
    // The descriptions hold English words only, while the language asked for is Russian, so a
    // non-null result proves the fallback.
    const ShapeDescriptionWords* words = ShapeVoice::FindWords(*descriptions, "Colors", engine::Localization::currentLanguageCode());
    ASSERT_NE(words, nullptr);
    const auto clips = ShapeVoice::CollectClips(*words, {"red", "small", "circle"}, *sounds, engine::Localization::currentLanguageCode());
    // The colour word takes the Russian recording of red_circle ahead of the English one of red.
    // The name word finds no Russian circle and falls back to English. The size is not among the
    // described words, so "small" adds no clip.
    EXPECT_EQ(clips, (std::vector<engine::AudioClip*>{combined, circle}));
}

} // namespace
