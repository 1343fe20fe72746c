#pragma once
// GoogleTest fixture: a fresh headless runtime with an active empty scene "Test" per test.

#include <gtest/gtest.h>

#include "tests/support/HeadlessRuntime.h"
#include "tests/support/LogRecorder.h"

namespace engine::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { engine.CreateScene("Test"); }

    void StepFrame(float dt = HeadlessRuntime::kFrame) { engine.StepFrame(dt); }
    void StepFrames(int n, float dt = HeadlessRuntime::kFrame) { engine.StepFrames(n, dt); }
    void StepSeconds(float s, float dt = HeadlessRuntime::kFrame) { engine.StepSeconds(s, dt); }

    HeadlessRuntime engine;
};

} // namespace engine::test
