/*
 * Checks how TracksGenerator picks, places and trims track pieces over several frames, and then
 * shows those near the car. The fixture's builder sets up a new generator at each scene load, and
 * Generate starts it and steps frames until the track is laid. DriveTo then moves the car and
 * updates the window of active pieces. The random seed comes from a hook that reads the fixture's
 * seed member, so a test that changes it has to load the scene again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "src/cars/race/TrackBackdrop.h"
#include "src/cars/race/RoadDecorations.h"
#include "src/cars/race/TracksGenerator.h"
#include "tests/cars/support/CarsTestScene.h"

namespace cars::test {
namespace {

using engine::GameObject;
using engine::Ref;
using race::TracksGenerator;

// A track scene: start piece, ten candidates "Piece0".."Piece9" (each with three scenery and two
// attraction variants), a finish and a background set in the scene, pieces 40 apart from x = 20.
class TracksGeneratorTest : public CarsTest {
protected:
    TracksGeneratorTest() {
        // The hook reads the member when it is called, so a later assignment to seed takes effect
        // without setting the hook again.
        engine::SeedSource::Set([this] { return seed; });
        AddScene("City_City", [this] { Build(); });
        LoadThroughCars("City_City");
        car = MakeCar({0, 0}, false);
    }
    // The hook captures this fixture, so it must be removed before the fixture is gone.
    ~TracksGeneratorTest() override { engine::SeedSource::Set(nullptr); }

    void Build() {
        GameObject* root = GameObject::Create("Track");
        generator = root->AddComponent<TracksGenerator>();
        generator->startTrackPiece = GameObject::Create("Start");
        GameObject* begin = GameObject::Create("Begin");
        begin->transform()->SetPosition({20, 0, 0});
        generator->firstTrackBeginPoint = begin->transform();
        GameObject* backBegin = GameObject::Create("BackBegin");
        backBegin->transform()->SetPosition({0, 0, 0});
        generator->firstBackgroundBeginPoint = backBegin->transform();
        generator->deltaTrackDistance = 40;
        // The count is read while the scene is being built, so changing it later needs a new load.
        generator->onSceneTrackPiecesCount = count;
        for (int i = 0; i < 10; ++i) {
            GameObject* piece = GameObject::Create("Piece" + std::to_string(i));
            auto* trim = piece->AddComponent<race::TrackPiece>();
            for (int v = 0; v < 3; ++v) {
                GameObject* variant = GameObject::Create("Env" + std::to_string(v), piece->transform());
                // The variants start hidden. Trimming must keep one of each kind and show it.
                variant->SetActive(false);
                trim->environmentObjects.emplace_back(variant);
            }
            for (int v = 0; v < 2; ++v) {
                GameObject* variant = GameObject::Create("Fun" + std::to_string(v), piece->transform());
                variant->SetActive(false);
                trim->entertainmentObjects.emplace_back(variant);
            }
            generator->trackPiceses.emplace_back(piece);
            // The fixture keeps its own references so that a test can see which candidates were
            // destroyed: a Ref to a destroyed object tests false.
            candidates.emplace_back(piece);
        }
        generator->_finishTrackPiece = GameObject::Create("Finish");
        GameObject* background = GameObject::Create("Background");
        auto* data = background->AddComponent<race::BackgroundPiece>();
        data->length = 100;
        data->onSceneCount = 4;
        data->positionY = 5;
        generator->_backgroundPiece = background;
    }

    // Initializes and steps until the track is generated.
    void Generate() {
        generator->Initialize([this] { ++completed; });
        // The limit of 200 frames makes a generator that never finishes fail the assertion instead
        // of hanging the test.
        for (int i = 0; i < 200 && !generator->_isTrackGenerated; ++i) StepFrame();
        ASSERT_TRUE(generator->_isTrackGenerated);
    }

    // Returns names in pool order. The finish is the last entry of the pool, so it is listed too
    // when active, while empty entries are skipped.
    std::vector<std::string> ActivePieces() const {
        std::vector<std::string> names;
        for (const auto& piece : generator->_trackPiecesPool)
            if (piece && piece->activeSelf()) names.push_back(piece->name);
        return names;
    }
    // Turns a place in the row into the name of the candidate laid there: if laidOrder()[0] is 3,
    // Laid(0) gives "Piece3".
    std::string Laid(int i) const { return "Piece" + std::to_string(generator->laidOrder()[static_cast<std::size_t>(i)]); }
    // Moves the car in one jump and updates the window once, without stepping a frame, so a long
    // drive has to be made of several calls.
    void DriveTo(float x) {
        car->transform()->SetPosition({x, car->transform()->position().y, 0});
        generator->UpdateWindow();
    }

    int seed = 7;
    int count = 6;
    TracksGenerator* generator = nullptr;
    GameObject* car = nullptr;
    std::vector<Ref<GameObject>> candidates;
    int completed = 0;
};

TEST_F(TracksGeneratorTest, LaysTheChosenPiecesInARowBehindTheStartThenTheFinish) {
    Generate();
    ASSERT_EQ(generator->laidOrder().size(), 6u);
    std::set<int> distinct(generator->laidOrder().begin(), generator->laidOrder().end());
    EXPECT_EQ(distinct.size(), 6u) << "each candidate at most once";
    ASSERT_EQ(generator->_trackPiecesPool.size(), 7u);
    for (int i = 0; i < 6; ++i) {
        GameObject* piece = generator->_trackPiecesPool[static_cast<std::size_t>(i)].get();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->name, Laid(i));
        // The row starts at the begin point, x 20, with a spacing of 40, so the six pieces stand
        // at 20, 60 and so on up to 220, and the finish follows at 260.
        EXPECT_FLOAT_EQ(piece->transform()->position().x, 20 + 40.0f * static_cast<float>(i));
    }
    GameObject* finish = generator->_trackPiecesPool.back().get();
    EXPECT_EQ(finish->name, "Finish");
    EXPECT_FLOAT_EQ(finish->transform()->position().x, 20 + 40 * 6);
    int alive = 0;
    for (const auto& c : candidates) alive += c ? 1 : 0;
    EXPECT_EQ(alive, 6) << "the four unused candidates are destroyed";
    EXPECT_EQ(completed, 1);
}

TEST_F(TracksGeneratorTest, EachPieceKeepsOneSceneryAndOneAttraction) {
    Generate();
    // Trimming goes on after the track counts as generated, so some more frames are needed before
    // looking at the children.
    StepFrames(10);
    GameObject* first = generator->_trackPiecesPool[0].get();
    EXPECT_TRUE(first->activeSelf()) << "the first piece stays active after trimming";
    EXPECT_FALSE(generator->_trackPiecesPool[1]->activeSelf()) << "later pieces hide once trimmed";
    int env = 0, fun = 0, active = 0;
    // The children are counted whether active or not, so the variants not chosen must be removed
    // and not merely hidden. Of five variants two remain, both active.
    for (int i = 0; i < first->transform()->childCount(); ++i) {
        GameObject* child = first->transform()->GetChild(i)->gameObject();
        env += child->name.rfind("Env", 0) == 0 ? 1 : 0;
        fun += child->name.rfind("Fun", 0) == 0 ? 1 : 0;
        active += child->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(env, 1);
    EXPECT_EQ(fun, 1);
    EXPECT_EQ(active, 2);
}

TEST_F(TracksGeneratorTest, TheSameSeedLaysTheSameTrackAndAnotherSeedAnother) {
    Generate();
    // This is a copy, because the generator that owns the order goes away when the scene is loaded
    // again.
    const std::vector<int> first = generator->laidOrder();
    LoadThroughCars("City_City");
    car = MakeCar({0, 0}, false);
    Generate();
    EXPECT_EQ(generator->laidOrder(), first) << "seed 7 again";
    // The seed is changed before the load, so the new generator starts from it.
    seed = 12345;
    LoadThroughCars("City_City");
    car = MakeCar({0, 0}, false);
    Generate();
    EXPECT_NE(generator->laidOrder(), first);
}

TEST_F(TracksGeneratorTest, OnlyThePiecesNextToTheCarStayActive) {
    Generate();
    StepFrames(20); // trimming done everywhere
    struct Step {
        float x;
        std::vector<int> active; // indices into the laid pieces; 6 is the finish
        bool start;
    };
    // The h in these notes fits (x - 20) / 20 cut toward zero, where 20 is both the begin point
    // and half a piece. At x 45 that is 1.25, so h is 1; at x 85 it is 3.25, so h is 3. An even h
    // is the first half of piece h / 2 and an odd one its second half.
    const std::vector<Step> steps = {
        {45, {0, 1}, false},        // second half of piece 0 (h = 1)
        {70, {0, 1}, false},        // first half of piece 1 (h = 2): piece 0 again, piece 2 hidden
        {85, {1, 2}, false},        // second half of piece 1
        {70, {0, 1}, false},        // driving back
        {45, {0, 1}, false},
        {30, {0}, true},            // back within half a spacing of the start: start piece, piece 1 hidden
        {225, {4, 5, 6}, false},    // the last piece shows the finish (window moved through 205 first)
        {400, {4, 5, 6}, false},    // past the finish nothing changes
    };
    for (const Step& s : steps) {
        if (s.x == 225) {
            // The window moves on from its last state, so the car is first led along the track.
            // Steps of 10 are shorter than the half piece of 20, so no half is skipped before the
            // jump to 225.
            for (float x = 40; x <= 205; x += 10) DriveTo(x);
        }
        DriveTo(s.x);
        std::vector<std::string> expected;
        for (int i : s.active) expected.push_back(i == 6 ? "Finish" : Laid(i));
        std::vector<std::string> active = ActivePieces();
        // Both lists are sorted, so the comparison asks which pieces are active and not in what
        // order.
        std::sort(active.begin(), active.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(active, expected) << "car at " << s.x;
        EXPECT_EQ(generator->startTrackPiece->activeSelf(), s.start) << "car at " << s.x;
    }
}

// Positions before the start give a negative h: -50 gives -3.5, cut to -3, and -61 gives -4.05,
// cut to -4. The window must stay as it was at x 45 for odd and even values alike.
TEST_F(TracksGeneratorTest, ACarFarBehindTheStartChangesNothing) {
    Generate();
    StepFrames(20);
    DriveTo(45);
    const std::vector<std::string> before = ActivePieces();
    DriveTo(-50); // h = -3
    DriveTo(-80); // h = -5
    DriveTo(-61); // h = -4: no piece there
    EXPECT_EQ(ActivePieces(), before);
}

// The pool holds onSceneCount = 4 pieces, and the scene's own background is the first of them.
// With length 100 and a begin point at 0 they stand at 0, 100, 200 and 300, at the height from
// positionY, and the first alone is active.
TEST_F(TracksGeneratorTest, BackgroundsTakeTheTemplateSpacingAndTheSceneOneComesFirst) {
    Generate();
    ASSERT_EQ(generator->_backgroundPiecesPool.size(), 4u);
    EXPECT_EQ(generator->_backgroundPiecesPool[0].get(), generator->_backgroundPiece.get());
    for (int i = 0; i < 4; ++i) {
        GameObject* piece = generator->_backgroundPiecesPool[static_cast<std::size_t>(i)].get();
        EXPECT_FLOAT_EQ(piece->transform()->position().x, 100.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(piece->transform()->position().y, 5);
        EXPECT_EQ(piece->activeSelf(), i == 0);
    }
}

TEST_F(TracksGeneratorTest, TheCompletionComesOnlyAfterThePause) {
    // Generate is not used here, because the test needs to look between the laying of the track
    // and the callback. The work takes 6 + 4 + 1 = 11 frames, so after 12 the pause is running,
    // and 0.5 s more outlasts its 0.4 s.
    generator->Initialize([this] { ++completed; });
    // Six pieces, four backgrounds (one frame each), the unload frame, then 0.4 s.
    StepFrames(12);
    EXPECT_EQ(completed, 0);
    StepSeconds(0.5f);
    EXPECT_EQ(completed, 1);
}

TEST(UniqueRandomArray, DiffersFromTheInputAndRefusesTooShortInput) {
    engine::SystemRandom rnd(3);
    const std::vector<int> input{1, 2, 3};
    // A plain shuffle of three values returns the input one time in six, so twenty draws would
    // very probably expose a missing check.
    for (int i = 0; i < 20; ++i) EXPECT_NE(TracksGenerator::UniqueRandomArray(input, rnd), input);
    // A single element has one arrangement, which can never differ from the input, so the call
    // must throw.
    EXPECT_THROW(TracksGenerator::UniqueRandomArray(std::vector<int>{1}, rnd), std::invalid_argument);
}

} // namespace
} // namespace cars::test
