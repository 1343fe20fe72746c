#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "src/foundation/StringRing.h"

namespace {

// The distance a plain backwards scan over everything entered gives: the most recent equal entry
// among the last 255.
int ScanDistance(const std::vector<std::u16string>& entered, const std::u16string& s) {
    for (std::size_t distance = 1; distance <= 255 && distance <= entered.size(); ++distance)
        if (entered[entered.size() - distance] == s) return static_cast<int>(distance);
    return 0;
}

TEST(StringRingTest, IndexedLookupAgreesWithABackwardsScanAcrossManyWrapArounds) {
    std::mt19937 random(7);
    // Few enough distinct strings that repeats at every distance, 255 and 256 included, occur often.
    std::uniform_int_distribution<int> pick(0, 299);
    StringRing ring;
    std::vector<std::u16string> entered;
    for (int step = 0; step < 20000; ++step) {
        const std::u16string s = u"s" + std::u16string(static_cast<std::size_t>(pick(random) % 7 + 1), u'x') +
                                 static_cast<char16_t>(u'a' + pick(random) % 43);
        ASSERT_EQ(ring.find(s), ScanDistance(entered, s)) << "step " << step;
        ring.enter(s);
        entered.push_back(s);
    }
}

TEST(StringRingTest, TheSlot256BackIsOutOfReachAndResetEmptiesTheRing) {
    StringRing ring;
    ring.enter(u"first");
    for (int i = 0; i < 254; ++i) ring.enter(u"n" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) +
                                             std::u16string(static_cast<std::size_t>(i / 10 + 1), u'y'));
    EXPECT_EQ(ring.find(u"first"), 255);
    ring.enter(u"filler");
    EXPECT_EQ(ring.find(u"first"), 0);  // 256 back: its slot is the next to be overwritten
    EXPECT_EQ(ring.at(256), u"first");
    ring.reset();
    EXPECT_EQ(ring.find(u"filler"), 0);
    EXPECT_TRUE(ring.at(1).empty());
}

} // namespace
