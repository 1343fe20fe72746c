/*
 * Level data is written to XML, read back and compared, both in memory and through files.
 * MakeFixture supplies three levels that cover the format's variations, Write and ReadText turn
 * them into text and back, and the tests check the exact output, the defaults, the tolerance for
 * letter case and what is left after a failed read. The file tests add the way a path is resolved:
 * the data folder, a packed resource, or a log line when neither has the file.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/content/Resources.h"
#include "src/framework/io/FileEx.h"
#include "src/framework/io/Stream.h"
#include "src/framework/storage/XmlSerializer.h"
#include "src/shapes/data/Levels.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogRecorder.h"

namespace {

using namespace Game::Shapes::Data;
using Game::Shapes::Engine::IO::MemoryStream;
using Game::Shapes::Engine::IO::PathEx;
using Game::Shapes::Engine::StorageEx::Serialization::XmlSerializer;

// The output begins with the three bytes of the UTF-8 byte order mark, so the exact comparison has
// to include them.
const std::string kHead = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Three levels: a plain one, one with a final step before a later step, and a names level.
Levels MakeFixture() {
    Levels levels;
    auto l1 = std::make_shared<Level>(1, LevelType::Colors);
    auto s1 = std::make_shared<Step>(1);
    // Fields left out of the braces keep their defaults. This piece names no speed, direction or
    // anchor and is written with 0, None and Center.
    s1->Add(Entity::Make({.color = "red", .form = "circle", .size = "big", .isHole = true, .position = {-2, 1.5f}}));
    s1->Add(Entity::Make({.color = "red", .form = "circle", .size = "big", .speed = 3, .direction = EntityDirection::UpLeft,
                          .anchor = EntityAnchor::MiddleRight, .position = {2.25f, -1}}));
    l1->Add(s1);
    levels.Add(l1);
    auto l2 = std::make_shared<Level>(2, LevelType::Sizes);
    // A final step without pieces, followed by another step. It is written as a single
    // self-closing element, and being final does not end the level's list.
    l2->Add(std::make_shared<Step>(1, true));
    auto s2 = std::make_shared<Step>(2);
    // Just the form and the hole flag are set, so this piece shows how empty ids and the zero
    // position are written.
    s2->Add(Entity::Make({.form = "star", .isHole = true}));
    l2->Add(s2);
    levels.Add(l2);
    auto l3 = std::make_shared<Level>(3, LevelType::Names);
    auto s3 = std::make_shared<Step>(1);
    s3->Add(Entity::Make({.color = "blue", .form = "square", .size = "small", .speed = 1, .direction = EntityDirection::Down}));
    l3->Add(s3);
    levels.Add(l3);
    return levels;
}

std::string Write(Levels& levels) {
    MemoryStream stream;
    // EXPECT is used because gtest's ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(XmlSerializer::Serialize(&stream, nullptr, &levels));
    return stream.data();
}

bool ReadText(const std::string& text, Levels& levels) {
    // The result of Read is passed on, and a failed read can leave the levels that came before the
    // error in `levels`.
    MemoryStream stream(text, false);
    return levels.Read(stream);
}

TEST(LevelsTest, WritesTheExactDocument) {
    Levels levels = MakeFixture();
    // The comparison is byte for byte, so attribute order, indentation and the missing line break
    // at the end are part of the format. A position is two numbers with a semicolon between them,
    // such as -2;1.5.
    EXPECT_EQ(Write(levels), kHead + R"(<Levels>
  <Level Id="1" Type="Colors">
    <Step Id="1" IsFinal="0">
      <Shape Color="red" Form="circle" IsHole="1" Speed="0" MoveDirection="None" Size="big" Anchor="Center" Position="-2;1.5" />
      <Shape Color="red" Form="circle" IsHole="0" Speed="3" MoveDirection="UpLeft" Size="big" Anchor="MiddleRight" Position="2.25;-1" />
    </Step>
  </Level>
  <Level Id="2" Type="Sizes">
    <Step Id="1" IsFinal="1" />
    <Step Id="2" IsFinal="0">
      <Shape Color="" Form="star" IsHole="1" Speed="0" MoveDirection="None" Size="" Anchor="Center" Position="0;0" />
    </Step>
  </Level>
  <Level Id="3" Type="Names">
    <Step Id="1" IsFinal="0">
      <Shape Color="blue" Form="square" IsHole="0" Speed="1" MoveDirection="Down" Size="small" Anchor="Center" Position="0;0" />
    </Step>
  </Level>
</Levels>)");
}

TEST(LevelsTest, RoundTripKeepsLevelsStepsAndPiecesInOrder) {
    Levels levels = MakeFixture();
    const std::string text = Write(levels);
    Levels back;
    ASSERT_TRUE(ReadText(text, back));
    ASSERT_EQ(back.Count(), 3);
    // Equal text shows that nothing written was lost. An error shared by reader and writer would
    // go unseen here, so single fields are checked below as well.
    EXPECT_EQ(Write(back), text);
    auto l1 = back.GetLevel(1);
    ASSERT_TRUE(l1);
    EXPECT_EQ(l1->Type(), LevelType::Colors);
    ASSERT_TRUE(l1->HasStep(1));
    const auto& pieces = l1->GetStep(1)->Items();
    // Pieces keep their order within the step: the hole was added first and the moving piece
    // second.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(pieces[0]->IsHole());
    EXPECT_EQ(pieces[1]->Direction(), EntityDirection::UpLeft);
    EXPECT_EQ(pieces[1]->Anchor(), EntityAnchor::MiddleRight);
    EXPECT_EQ(pieces[1]->SpeedId(), 3);
    EXPECT_FLOAT_EQ(pieces[1]->Position().x, 2.25f);
    EXPECT_FLOAT_EQ(pieces[1]->Position().y, -1);
    EXPECT_EQ(back.GetLevel(3)->Type(), LevelType::Names);
}

TEST(LevelsTest, MissingAttributesTakeTheirDefaults) {
    Levels levels;
    // The element names are partly in lower case and the hole flag is the word true, so this input
    // also differs in style from what the writer produces.
    ASSERT_TRUE(ReadText(R"(<levels><level Id="4"><step Id="1"><shape Form="moon" IsHole="true" /></step></level>)"
                         R"(<Level><Step Id="1" /></Level></levels>)",
                         levels));
    auto piece = levels.GetLevel(4)->GetStep(1)->Items().at(0);
    EXPECT_EQ(piece->FormId(), "moon");
    EXPECT_TRUE(piece->IsHole());
    EXPECT_EQ(piece->ColorId(), "");
    EXPECT_EQ(piece->SizeId(), "");
    EXPECT_EQ(piece->SpeedId(), 0);
    EXPECT_EQ(piece->Direction(), EntityDirection::None);
    EXPECT_EQ(piece->Anchor(), EntityAnchor::Center);
    EXPECT_EQ(piece->Position().x, 0);
    EXPECT_EQ(piece->Position().y, 0);
    // A missing Type is read as Colors, and a missing IsFinal as false.
    EXPECT_EQ(levels.GetLevel(4)->Type(), LevelType::Colors);
    EXPECT_FALSE(levels.GetLevel(4)->GetStep(1)->IsFinal());
    // A level without an id is filed under the smallest int.
    ASSERT_TRUE(levels.GetLevel(INT_MIN));
    // The level without an id counts like any other, next to level 4.
    EXPECT_EQ(levels.Count(), 2);
}

TEST(LevelsTest, AttributeNamesAndValuesInAnyCase) {
    struct Case {
        const char* attribute;
        const char* value;
        bool isHole;
    };
    // The flag accepts the words true and false in any case, and numbers where anything but 0 is
    // true: 7 and -2 both make a hole.
    const Case cases[] = {{"ISHOLE", "TRUE", true}, {"isHole", "tRuE", true}, {"ishole", "1", true}, {"IsHole", "7", true},
                          {"IsHole", "-2", true},   {"ISHOLE", "0", false},   {"ishole", "false", false}};
    for (const Case& c : cases) {
        Levels levels;
        const std::string text = std::string("<Levels><Level Id=\"1\"><Step Id=\"1\"><Shape ") + c.attribute + "=\"" + c.value +
                                 "\" movedirection=\"upleft\" /></Step></Level></Levels>";
        // ASSERT ends the test at the first text that cannot be read, before the lookups below
        // would use a missing level.
        ASSERT_TRUE(ReadText(text, levels)) << text;
        auto piece = levels.GetLevel(1)->GetStep(1)->Items().at(0);
        EXPECT_EQ(piece->IsHole(), c.isHole) << text;
        EXPECT_EQ(piece->Direction(), EntityDirection::UpLeft) << text;
    }
}

TEST(LevelsTest, RepeatedStepIdLosesThatLevelAndEverythingAfter) {
    engine::test::LogRecorder log;
    Levels levels;
    // Level 2 repeats step id 1, which makes the read fail. Level 1 was complete by then and
    // stays, level 2 is not added, and level 3 is not reached.
    EXPECT_FALSE(ReadText(R"(<Levels><Level Id="1"><Step Id="1" /></Level>)"
                          R"(<Level Id="2"><Step Id="1" /><Step Id="1" /></Level><Level Id="3" /></Levels>)",
                          levels));
    EXPECT_TRUE(levels.GetLevel(1));
    EXPECT_FALSE(levels.GetLevel(2));
    EXPECT_FALSE(levels.GetLevel(3));
}

// The tests that use the data folder or the resources run on the engine fixture, while the others
// are plain tests.
class LevelsFileTest : public engine::test::EngineTest {};

TEST_F(LevelsFileTest, SaveAndLoadThroughTheDataFolder) {
    Levels levels = MakeFixture();
    const std::string path = PathEx::Combine(engine::Application::persistentDataPath(), "levels/test.xml");
    // The subfolder is created first, so that Save has a place to write to in a fresh data folder.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(levels.Save(path));
    Levels back;
    // Save was given the full path, but Load gets the relative one and has to find the data folder
    // itself.
    ASSERT_TRUE(back.Load("levels/test.xml"));
    EXPECT_EQ(Write(back), Write(levels));
}

TEST_F(LevelsFileTest, MissingFileIsLoggedAndKeepsWhatWasLoaded) {
    engine::test::LogRecorder log;
    Levels levels = MakeFixture();
    EXPECT_FALSE(levels.Load("levels/nowhere.xml"));
    // The failure is reported once, as a plain log entry, and names the path as it was passed in.
    EXPECT_EQ(log.Count(engine::LogType::Log, "Can't open file 'levels/nowhere.xml'"), 1);
    // The levels held before the call survive, so a failed load does not leave the game with an
    // empty list.
    EXPECT_EQ(levels.Count(), 3);
}

TEST_F(LevelsFileTest, PackedCopyIsFoundWithoutItsExtension) {
    Levels fixture = MakeFixture();
    // The text is registered without an extension and nothing is written to disk, so Load must
    // drop ".bytes" and look in the resources.
    engine::Resources::RegisterText("Reserve/packed", Write(fixture));
    Levels levels;
    ASSERT_TRUE(levels.Load("Reserve/packed.bytes"));
    EXPECT_EQ(levels.Count(), 3);
}

TEST(LevelsTest, FileNameIsTheLowerCaseGameType) {
    // The name is the game type in lower case with ".xml" added, so Colors gives colors.xml.
    EXPECT_EQ(LevelFileName("Colors"), "colors.xml");
    EXPECT_EQ(LevelFileName("Sizes"), "sizes.xml");
    EXPECT_EQ(LevelFileName("Names"), "names.xml");
}

} // namespace
