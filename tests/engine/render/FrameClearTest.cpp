#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestScene.h"

namespace engine::test {
namespace {

class FrameClearTest : public RenderTest {};

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// Each frame starts black wherever the cameras do not clear, whether or not a camera cleared the
// whole frame before.
TEST_F(FrameClearTest, PixelsNoCameraClearsAreBlackInEveryFrame) {
    Camera* camera = MakeCamera({0, 0, -10}, 5, {0, 0, 1, 1});
    StepFrame();
    EXPECT_EQ(Frame().at(10, 10), kBlue);  // the whole frame cleared by the camera

    camera->clearFlags = CameraClearFlags::Depth;
    StepFrame();
    EXPECT_EQ(Frame().at(10, 10), kBlack);  // nothing left over from the blue frame

    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->rect = {0.5f, 0, 0.5f, 1};  // right half only
    StepFrame();
    const PixelBuffer frame = Frame();
    EXPECT_EQ(frame.at(10, 10), kBlack);
    EXPECT_EQ(frame.at(150, 10), kBlue);
}

} // namespace
} // namespace engine::test
