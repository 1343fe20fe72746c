/*
 * Checks that the logging helpers write nothing until debugMode is set, and what text and type
 * each then sends to the engine log. A LogRecorder held by the fixture collects the entries for
 * comparison.
 */
#include "src/foundation/NDebug.h"

#include <gtest/gtest.h>

#include "tests/support/LogRecorder.h"

namespace {

class NDebugTest : public ::testing::Test {
protected:
    // debugMode is static, so a test that sets it would otherwise change the ones after it.
    void TearDown() override { NDebug::debugMode = false; }
    engine::test::LogRecorder log;
};

TEST_F(NDebugTest, SilentByDefault) {
    EXPECT_FALSE(NDebug::debugMode);
    NDebug::Log("a");
    NDebug::LogError("b");
    NDebug::LogWarning("c");
    NDebug::LogException(std::runtime_error("d"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(NDebugTest, WritesJoinedTextWhenSwitchedOn) {
    NDebug::debugMode = true;
    const char* none = nullptr;
    // The null pointer and the null Value leave no line at all; each other argument is followed by
    // a line break.
    NDebug::Log("start", 3, none, Value(), Value(u"x"), 1.5);
    NDebug::LogError("bad");
    NDebug::LogWarning("careful", true);
    NDebug::LogException(std::runtime_error("boom"));
    // Adds no entry even while debugMode is on, hence four entries for five calls.
    NDebug::LogAssertion("never");
    ASSERT_EQ(log.entries().size(), 4u);
    EXPECT_EQ(log.entries()[0].type, engine::LogType::Log);
    EXPECT_EQ(log.entries()[0].text, "start\n3\nx\n1.5\n");
    EXPECT_EQ(log.entries()[1].type, engine::LogType::Error);
    EXPECT_EQ(log.entries()[1].text, "bad\n");
    EXPECT_EQ(log.entries()[2].type, engine::LogType::Warning);
    EXPECT_EQ(log.entries()[2].text, "careful\nTrue\n");
    EXPECT_EQ(log.entries()[3].type, engine::LogType::Exception);
    EXPECT_NE(log.entries()[3].text.find("boom"), std::string::npos);
}

TEST(NDebug, ConvertToStringSkipsNulls) {
    // An empty string still gives its line break, unlike a missing one.
    EXPECT_EQ(NDebug::ConvertToString({std::string("a"), std::nullopt, std::string(""), std::string("b")}), "a\n\nb\n");
    EXPECT_EQ(NDebug::ConvertToString({}), "");
}

} // namespace
