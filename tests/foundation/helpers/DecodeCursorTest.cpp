#include "src/foundation/DecodeCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(DecodeCursorReservation, NestedClaimsShareOneBudgetOfTheInputSize) {
    const std::vector<std::uint8_t> input(10'000, 0);
    DecodeCursor in(input, 0, "test");
    std::vector<std::unique_ptr<DecodeCursor::Reservation>> open;
    std::size_t beyondBase = 0;
    for (int level = 0; level < 40; ++level) {
        open.push_back(std::make_unique<DecodeCursor::Reservation>(in, 10'000));
        EXPECT_GE(open.back()->size, 256u) << level;
        beyondBase += open.back()->size - 256;
    }
    // Every level claimed the whole input; together they hold no more than the input's size beyond
    // the 256 elements each is always granted.
    EXPECT_EQ(open.front()->size, 10'000u);
    EXPECT_EQ(beyondBase, input.size());
    open.clear();
    // Closed levels give their room back.
    const DecodeCursor::Reservation again(in, 10'000);
    EXPECT_EQ(again.size, 10'000u);
}

TEST(DecodeCursorReservation, SmallClaimsAreGrantedInFull) {
    const std::vector<std::uint8_t> input(10, 0);
    DecodeCursor in(input, 0, "test");
    for (std::uint64_t count : {0u, 1u, 200u, 256u}) {
        const DecodeCursor::Reservation room(in, count);
        EXPECT_EQ(room.size, count);
    }
    const DecodeCursor::Reservation big(in, 1'000);
    EXPECT_EQ(big.size, 266u);
}

} // namespace
