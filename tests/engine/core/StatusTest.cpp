/*
 * Checks a pair of return types for failures without exceptions: Status says whether something
 * worked and why not, and Result adds the value. Check and Make produce them the way ordinary code
 * would, with Make passing on the failure of Check.
 */
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Status.h"

namespace engine {
namespace {

Status Check(int n) { return n >= 0 ? Status::Ok() : Status::Error("negative: " + std::to_string(n)); }

Result<std::unique_ptr<int>> Make(int n) {
    // A failed Status converts to a failed Result with the same message, so -1 comes out of Make
    // as "negative: -1".
    if (Status checked = Check(n); !checked) return checked;
    return std::make_unique<int>(n);
}

TEST(StatusTest, SuccessAndFailureReadAsTheyShould) {
    struct Case {
        int n;
        bool ok;
        std::string error;
    } cases[] = {{3, true, ""}, {0, true, ""}, {-2, false, "negative: -2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        Status s = Check(c.n);
        EXPECT_EQ(s.ok(), c.ok);
        EXPECT_EQ(static_cast<bool>(s), c.ok);
        EXPECT_EQ(s.error(), c.error);
    }
    EXPECT_EQ(Status::Error("").error(), "failed"); // a failure always says something
    EXPECT_EQ(Status(), Status::Ok());
}

TEST(StatusTest, ResultCarriesTheValueOrTheFailure) {
    auto made = Make(7);
    ASSERT_TRUE(made);
    EXPECT_EQ(**made, 7);
    EXPECT_EQ(made.error(), "");
    // A unique_ptr cannot be copied, so the value has to be moved out of a Result that is given
    // up.
    std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 7);

    auto refused = Make(-1);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), "negative: -1");
    EXPECT_FALSE(refused.status().ok());
    // Asking a failure for its value throws; value_or is the way to read it without checking
    // first.
    EXPECT_THROW((void)refused.value(), std::logic_error);
    EXPECT_EQ(Result<int>(Status::Error("x")).value_or(5), 5);
    EXPECT_EQ(Result<int>(4).value_or(5), 4);
}

TEST(StatusTest, ASuccessfulStatusWithoutAValueIsAFailure) {
    // Accepting this as success would leave a Result that tests true but holds nothing. It becomes
    // a failure with its own message instead.
    Result<int> r = Status::Ok();
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error(), "no value");
}

} // namespace
} // namespace engine
