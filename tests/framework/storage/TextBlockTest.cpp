/*
 * Checks the tab-separated text storage in both directions: values written through BlockWriter
 * must give exact text, and text read through BlockReader must give the expected values, also when
 * it is short or damaged. Small record types supply matching WriteData and ReadData methods; they
 * are tested alone through GetData and SetData, and as items of sorted lists that add a count,
 * unique ids and parents. A block has to be loaded before its fields can be read, and fields are
 * consumed from left to right, so the order of calls within a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "src/framework/storage/BlockCollections.h"
#include "src/framework/storage/DataBlock.h"

namespace {

using namespace Game::Shapes::Engine::Storage;

enum class Mode { Off, Slow, Fast };

struct LevelRecord : DataBlock {
    // A failed TryRead of a number leaves 0, so -1 lets a test tell a record that was never read
    // from one whose fields could not be parsed.
    std::string name = "none";
    int count = -1;
    float weight = -1;
    void WriteData(BlockWriter& w) override {
        w.Write(name);
        w.Write(count);
        w.Write(weight);
    }
    // Fields carry no names in the text, so the reads must follow the order of WriteData. The
    // results are ignored: a bad field does not stop the ones after it from being read.
    void ReadData(BlockReader& r) override {
        r.TryRead(name);
        r.TryRead(count);
        r.TryRead(weight);
    }
};

struct Pair : DataBlock {
    std::string key;
    int value = 0;
    void WriteData(BlockWriter& w) override {
        w.Write(key);
        w.Write(value);
    }
    void ReadData(BlockReader& r) override {
        r.TryRead(key);
        r.TryRead(value);
    }
};

// Loads the first block, since there are no fields to read before that. The reader works on a
// pointer to the text, so the caller's TextReader must outlive it. EXPECT is used because ASSERT
// needs a function returning void.
BlockReader ReaderOver(TextReader& text) {
    BlockReader r(&text, '\t');
    EXPECT_TRUE(r.ReadBlock());
    return r;
}

} // namespace

// A specialization has to be declared in a namespace enclosing its template, so the anonymous
// namespace is closed for it and reopened below. It must come before the first code that uses
// EnumInfo for Mode.
template <>
struct Game::Shapes::Engine::Common::EnumInfo<Mode> {
    static constexpr EnumMember<Mode> members[] = {{"Off", Mode::Off}, {"Slow", Mode::Slow}, {"Fast", Mode::Fast}};
};

namespace {

TEST(TextBlockTest, RecordIsOneTabSeparatedLine) {
    LevelRecord r;
    r.name = "level1";
    r.count = 7;
    r.weight = 2.5f;
    EXPECT_EQ(r.GetData(), "level1\t7\t2.5\n");
    LevelRecord back;
    back.SetData("level1\t7\t2.5\n");
    EXPECT_EQ(back.name, "level1");
    EXPECT_EQ(back.count, 7);
    EXPECT_EQ(back.weight, 2.5f);

    Pair p;
    p.key = "x";
    p.value = 5;
    EXPECT_EQ(p.GetData(), "x\t5\n");

    // At the end of the text the record keeps its values.
    LevelRecord untouched;
    untouched.SetData("");
    EXPECT_EQ(untouched.name, "none");
    EXPECT_EQ(untouched.count, -1);
}

// Three separators make four fields: "a", "", "b" and "".
TEST(TextBlockTest, EmptyFieldsAreKeptAndConsumed) {
    TextReader text{std::string("a\t\tb\t\n")};
    BlockReader r = ReaderOver(text);
    // The length counts fields, not characters: the line has 5 characters before its end, but 4
    // fields.
    EXPECT_EQ(r.BufferLength(), 4);
    std::string s;
    // Starts at 9 so that the reset to 0 shows. The empty field is no number, yet it is used up:
    // the next read gives "b", not the empty text again.
    int i = 9;
    EXPECT_TRUE(r.TryReadString(s));
    EXPECT_EQ(s, "a");
    EXPECT_FALSE(r.TryRead(i));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(r.ReadString(), "b");
    EXPECT_TRUE(r.TryReadString(s));
    EXPECT_EQ(s, ""); // a separator at the end gives an empty last field
    EXPECT_TRUE(r.Eob());
    EXPECT_FALSE(r.TryReadString(s));
    float f = 3;
    // With no field left a number is reset too, so a caller that ignores the result gets 0 and not
    // its old value.
    EXPECT_FALSE(r.TryRead(f));
    EXPECT_EQ(f, 0);
    EXPECT_FALSE(r.ReadBlock()); // end of the text
}

TEST(TextBlockTest, LineEndsAndByteOrderMarks) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A line end is "\n", "\r" or "\r\n", and the last line may lack one. In "a\rb\r\n\nc" the
    // pair counts once, so just one empty line follows "b". Texts holding zero bytes need the
    // explicit length, or the string would stop at the first. The last mark, FF FE 00 00, begins
    // with the two bytes of the UTF-16 mark, so the longer one has to be recognised first.
    const std::vector<Case> cases = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r\n\nc", {"a", "b", "", "c"}},
        {"\xEF\xBB\xBFx\n", {"x"}},
        {std::string("\xFF\xFEx\0\n\0", 6), {"x"}},
        {std::string("\xFE\xFF\0y\0\r", 6), {"y"}},
        {std::string("\xFF\xFE\0\0z\0\0\0", 8), {"z"}},
    };
    for (const Case& c : cases) {
        TextReader text{c.bytes};
        std::vector<std::string> lines;
        std::string line;
        while (text.ReadLine(line)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
    TextReader empty{std::string("\n")};
    BlockReader r(&empty, '\t');
    ASSERT_TRUE(r.ReadBlock()); // an empty line is a block without fields
    EXPECT_TRUE(r.Eob());
    // The old text "x" must not survive the failed read.
    std::string s = "x";
    EXPECT_FALSE(r.TryReadString(s));
    EXPECT_EQ(s, "");
}

// Twelve writes give 15 fields, because a vector takes one field per component (2 and 3), while a
// list or a bit array stays in one field with commas inside. Reading back must therefore use the
// same types in the same order.
TEST(TextBlockTest, FieldTextsTable) {
    std::string out;
    TextWriter tw(out);
    BlockWriter w(&tw, '\t');
    w.Write(true);
    w.Write(false);
    w.Write(std::int64_t{-12});
    w.Write(1.5f);
    // Floats are written with seven significant digits, so 12345678 becomes 1.234568E+07 and comes
    // back as 12345680.
    w.Write(12345678.0f);
    w.Write(0.1);
    w.Write(engine::Vector2{1, 2});
    w.Write(engine::Vector3{1, -2, 0.5f});
    w.Write(Mode::Fast);
    w.WriteArray(std::vector<int>{1, 2, 3});
    w.WriteBitArray({true, false, true});
    w.WriteFormat("{0}-{1}", {"a", "b"});
    w.WriteBlock();
    EXPECT_EQ(out, "True\tFalse\t-12\t1.5\t1.234568E+07\t0.1\t1\t2\t1\t-2\t0.5\tFast\t1,2,3\t1,0,1\ta-b\n");

    TextReader text{out};
    BlockReader r = ReaderOver(text);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadLong(), -12);
    EXPECT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_EQ(r.ReadFloat(), 12345680.0f);
    EXPECT_EQ(r.ReadDouble(), 0.1);
    EXPECT_EQ(r.ReadVector2().y, 2);
    EXPECT_EQ(r.ReadVector3().z, 0.5f);
    EXPECT_EQ(r.ReadEnum<Mode>(), Mode::Fast);
    std::vector<int> list;
    EXPECT_TRUE(r.TryRead(list));
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
}

// Letter case and surrounding spaces do not matter, but the word must be true or false.
TEST(TextBlockTest, BoolsReadOnlyTheirNames) {
    TextReader text{std::string(" TRUE \t1\tfalse\tyes")};
    BlockReader r = ReaderOver(text);
    bool b = false;
    EXPECT_TRUE(r.TryRead(b) && b);
    EXPECT_FALSE(r.TryRead(b)); // "1" is no bool here
    // The result tells whether the field was a bool, and b tells which one: "false" is a
    // successful read.
    EXPECT_TRUE(r.TryRead(b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(r.TryRead(b));
}

// The text has neither seconds nor a mark for the half of the day, so 15:30:45 is written as 03:30
// and read back as 3:30:00. Hour 12 is read as 0, so noon times come back just after midnight.
// Just times before noon with zero seconds survive the round trip.
TEST(TextBlockTest, DatesUseTwelveHourClockWithoutMark) {
    struct Case {
        ::DateTime written;
        const char* text;
        ::DateTime readBack;
    };
    const Case cases[] = {
        {::DateTime::FromParts(2024, 3, 5, 15, 30, 45), "2024.03.05_03:30", ::DateTime::FromParts(2024, 3, 5, 3, 30, 0)},
        {::DateTime::FromParts(2024, 3, 5, 12, 10, 0), "2024.03.05_12:10", ::DateTime::FromParts(2024, 3, 5, 0, 10, 0)},
        {::DateTime::FromParts(2024, 3, 5, 0, 5, 0), "2024.03.05_12:05", ::DateTime::FromParts(2024, 3, 5, 0, 5, 0)},
        {::DateTime::FromParts(1999, 12, 31, 9, 59, 0), "1999.12.31_09:59", ::DateTime::FromParts(1999, 12, 31, 9, 59, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatBlockDate(c.written), c.text);
        ::DateTime d;
        EXPECT_TRUE(ParseBlockDate(c.text, d)) << c.text;
        EXPECT_EQ(d, c.readBack) << c.text;
    }
    // In order: hours outside 1 to 12 (13 and 00), a month with one digit, a leading space, a day
    // that February lacks, wrong separators and an empty text. The date starts at a valid value to
    // show that failure overwrites it.
    for (const char* bad : {"2024.03.05_13:30", "2024.03.05_00:30", "2024.3.05_01:30", " 2024.03.05_01:30",
                            "2024.02.30_01:30", "2024-03-05_01:30", ""}) {
        ::DateTime d = ::DateTime::FromParts(2000, 1, 1, 0, 0, 0);
        EXPECT_FALSE(ParseBlockDate(bad, d)) << bad;
        EXPECT_EQ(d, ::DateTime()) << bad; // the minimum date
    }
}

TEST(TextBlockTest, ListAndBitFields) {
    TextReader text{std::string("1,x,3\t1,x,3\t\t,\t1,0\ta,,b")};
    BlockReader r = ReaderOver(text);
    // A growable list is replaced, and items that do not parse are dropped: the old 7 and the "x"
    // both vanish, and 3 moves up to index 1.
    std::vector<int> growable{7};
    EXPECT_TRUE(r.TryRead(growable));
    EXPECT_EQ(growable, (std::vector<int>{1, 3}));
    // A fixed span keeps positions instead: "x" leaves the 9 at index 1, 3 lands at index 2, and
    // index 3, which the text does not reach, keeps its 9.
    std::array<int, 4> fixed{9, 9, 9, 9};
    EXPECT_TRUE(r.TryReadFixed(std::span<int>(fixed)));
    EXPECT_EQ(fixed, (std::array<int, 4>{1, 9, 3, 9}));
    std::vector<std::uint8_t> bytes{1};
    EXPECT_TRUE(r.TryRead(bytes));
    EXPECT_TRUE(bytes.empty()); // a number list from an empty field stays empty
    // For strings a lone comma separates two empty items, and both are kept.
    std::vector<std::string> strings;
    EXPECT_TRUE(r.TryRead(strings));
    EXPECT_EQ(strings, (std::vector<std::string>{"", ""}));
    // Bits are set in place: "1,0" changes the first two, the other three stay, and the size does
    // not follow the text.
    std::vector<bool> bits{false, true, true, true, true};
    EXPECT_TRUE(r.TryReadBits(bits));
    EXPECT_EQ(bits, (std::vector<bool>{true, false, true, true, true}));
    EXPECT_TRUE(r.TryRead(strings));
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "", "b"}));
}

TEST(TextBlockTest, CountedRecordsInOneBlock) {
    std::vector<Pair> pairs(2);
    pairs[0].key = "a";
    pairs[0].value = 1;
    pairs[1].key = "b";
    pairs[1].value = 2;
    std::string out;
    TextWriter tw(out);
    BlockWriter w(&tw, '\t');
    // The count comes first, then the fields of each record in turn. The records do not end the
    // line themselves; WriteBlock does that once for all.
    w.WriteCollection(pairs);
    w.WriteBlock();
    EXPECT_EQ(out, "2\ta\t1\tb\t2\n");

    TextReader text{out};
    BlockReader r = ReaderOver(text);
    std::vector<Pair> back;
    EXPECT_TRUE(r.TryReadRecords(back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].key, "b");

    // The count promises two records but the fields suffice for one. The read reports failure and
    // still keeps the complete record.
    TextReader cut{std::string("2\ta\t1")};
    BlockReader rc = ReaderOver(cut);
    EXPECT_FALSE(rc.TryReadRecords(back));
    EXPECT_EQ(back.size(), 1u);

    // The size must come from the records actually read: reserving room for the stated two billion
    // could exhaust memory before the missing fields are noticed.
    TextReader hostile{std::string("2000000000\ta\t1")};
    BlockReader rh = ReaderOver(hostile);
    EXPECT_FALSE(rh.TryReadRecords(back));
    EXPECT_EQ(back.size(), 1u);
}

// Names match in any letter case. For an unknown name TryReadEnum still returns true and gives
// Off, whereas ReadEnum throws. The char read consumes nothing, so "bogus" is still there for the
// throwing call, which does consume it.
TEST(TextBlockTest, EnumsAndGenericRead) {
    TextReader text{std::string("slow\tnonsense\t7\tbogus")};
    BlockReader r = ReaderOver(text);
    Mode m = Mode::Off;
    EXPECT_TRUE(r.TryReadEnum(m));
    EXPECT_EQ(m, Mode::Slow);
    EXPECT_TRUE(r.TryReadEnum(m));
    EXPECT_EQ(m, Mode::Off);
    EXPECT_EQ(r.Read<int>(), 7);
    EXPECT_EQ(r.Read<char>(), 0); // no reader for char: default without reading
    EXPECT_THROW(r.ReadEnum<Mode>(), std::invalid_argument);
    EXPECT_EQ(r.ReadEnum<Mode>(), Mode::Off); // no field left
}

// ---- collections ----

struct Counter : DataBlock, Game::Shapes::Engine::Common::IChild, Game::Shapes::Engine::Common::IResettable {
    // Equals the invalid id of Counters, so a counter left at its default gets a unique id when it
    // is added.
    std::string id = "null";
    int value = 0;
    // Does not own the list. A non-null value makes Add refuse the item, so an item belongs to at
    // most one list.
    const void* parent = nullptr;
    bool disposed = false;

    std::string Id() const { return id; }
    void SetId(std::string theId) { id = std::move(theId); }
    const void* Parent() const override { return parent; }
    void SetParent(const void* p) override { parent = p; }
    void Expose() override { disposed = false; }
    void Dispose() override { disposed = true; }
    // Must order by the same id that lookups search for, as they rely on the sorted order.
    bool operator<(const Counter& o) const { return id < o.id; }
    void WriteData(BlockWriter& w) override {
        w.Write(id);
        w.Write(value);
    }
    void ReadData(BlockReader& r) override {
        r.TryRead(id);
        r.TryRead(value);
    }
};

class Counters : public Collections::SortedList<std::string, Counter> {
public:
    // With flat set, the count and all items share one line; otherwise the count and each item
    // have their own. The format pads the number to two digits, so 5 gives "item05".
    explicit Counters(bool flat = false, std::string format = "item{0:00}")
        : SortedList(flat), mFormat(std::move(format)) {}
    std::string GetUniqueItemId() override { return UniqueStringId(*this, mFormat, GetInvalidItemId()); }
    std::string GetInvalidItemId() const override { return "null"; }

private:
    std::string mFormat;
};

struct Numbered : DataBlock {
    int id = -1;
    int Id() const { return id; }
    void SetId(int v) { id = v; }
    bool operator<(const Numbered& o) const { return id < o.id; }
    void WriteData(BlockWriter& w) override { w.Write(id); }
    void ReadData(BlockReader& r) override { r.TryRead(id); }
};

class NumberedList : public Collections::SortedList<int, Numbered> {
public:
    int GetUniqueItemId() override { return UniqueIntId(*this, GetInvalidItemId()); }
    int GetInvalidItemId() const override { return -1; }
};

std::shared_ptr<Counter> MakeCounter(std::string id, int value) {
    auto c = std::make_shared<Counter>();
    c->id = std::move(id);
    c->value = value;
    return c;
}

// Both layouts must load back what they write. The nested text is loaded out of order to show that
// SetData sorts, so Get works without a further Sort.
TEST(BlockCollectionsTest, NestedAndFlatLayouts) {
    Counters list;
    list.Add(MakeCounter("Start", 12));
    list.Add(MakeCounter("Rate", 1));
    list.Sort();
    EXPECT_EQ(list.GetData(), "2\nRate\t1\nStart\t12\n");

    Counters back;
    back.SetData("2\nStart\t12\nRate\t1\n");
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[0]->id, "Rate"); // sorted after loading
    EXPECT_EQ(back.Get("Start")->value, 12);

    Counters flat(true);
    flat.Add(MakeCounter("Rate", 1));
    flat.Add(MakeCounter("Start", 12));
    EXPECT_EQ(flat.GetData(), "2\tRate\t1\tStart\t12\n");
    Counters flatBack(true);
    flatBack.SetData(flat.GetData());
    EXPECT_EQ(flatBack.Count(), 2);

    Counters empty;
    EXPECT_EQ(empty.GetData(), "0\n");
    empty.SetData("0\n");
    EXPECT_EQ(empty.Count(), 0);
}

TEST(BlockCollectionsTest, DamagedFilesLoadWhatIsThere) {
    struct Case {
        const char* text;
        int count;
    };
    // An unreadable count means no items. A readable one decides the number of items even if lines
    // are missing: "3" with one line gives 3. Bad values and repeated ids do not drop an item.
    const Case cases[] = {
        {"", 0}, {"x\n", 0}, {"3\nA\t1\n", 3}, {"1\nA\tnot-a-number\n", 1}, {"2\nA\t1\nA\t2\n", 2},
        {"2000000000\n", 1024}, // missing lines give constructor values, but not without bound
    };
    for (const Case& c : cases) {
        Counters list;
        list.SetData(c.text);
        EXPECT_EQ(list.Count(), c.count) << c.text;
    }
    Counters dup;
    dup.SetData("2\nA\t1\nA\t2\n");
    EXPECT_EQ(dup[0]->id, "A");
    EXPECT_EQ(dup[1]->id, "item00"); // the later duplicate gets a unique id ("A" has no trailing number)
    Counters missing;
    missing.SetData("3\nA\t1\n");
    EXPECT_EQ(missing.Get("A")->value, 1);
}

TEST(BlockCollectionsTest, UniqueIdsParentsAndDisposal) {
    Counters list;
    list.Add(MakeCounter("item03", 0));
    list.Add(MakeCounter("item04", 0));
    // The new number follows the highest one present: after item03 and item04 comes item05,
    // although item00 is free. The duplicate item03 is then renamed to item06.
    auto fresh = MakeCounter("null", 0);
    EXPECT_TRUE(list.Add(fresh));
    EXPECT_EQ(fresh->id, "item05");
    auto taken = MakeCounter("item03", 0);
    EXPECT_TRUE(list.Add(taken));
    EXPECT_EQ(taken->id, "item06");
    EXPECT_FALSE(list.Add(taken)); // already has a parent
    Counters other;
    EXPECT_FALSE(other.Add(taken));

    // Remove hands the item back alive and without a parent, while RemoveId and Clear dispose of
    // what they take out.
    EXPECT_TRUE(list.Remove(taken));
    EXPECT_FALSE(taken->disposed);
    EXPECT_EQ(taken->parent, nullptr);
    list.Sort();
    // This shared pointer keeps the item alive after its removal, so its disposed flag can still
    // be read.
    auto removed = list.Get("item03");
    EXPECT_TRUE(list.RemoveId("item03"));
    EXPECT_TRUE(removed->disposed);
    EXPECT_FALSE(list.RemoveId("item03"));
    list.Clear();
    EXPECT_TRUE(fresh->disposed);
    EXPECT_EQ(list.Count(), 0);

    Counters noPlaceholder(false, "fixed");
    noPlaceholder.Add(MakeCounter("fixed", 0));
    EXPECT_FALSE(noPlaceholder.Add(MakeCounter("null", 0))); // no id left, and no endless search

    NumberedList ints;
    auto a = std::make_shared<Numbered>();
    EXPECT_TRUE(ints.Add(a));
    EXPECT_EQ(a->id, 0);
    auto last = std::make_shared<Numbered>();
    // One below the largest 32-bit int. With it in the list the search for another id gives up,
    // and Add returns false instead of overflowing or taking a free lower number.
    last->id = 2147483646;
    EXPECT_TRUE(ints.Add(last));
    EXPECT_FALSE(ints.Add(std::make_shared<Numbered>()));
}

TEST(BlockCollectionsTest, UnsortedLookupsMayMiss) {
    Counters list;
    list.Add(MakeCounter("c", 0));
    list.Add(MakeCounter("a", 0));
    list.Add(MakeCounter("b", 0));
    // The items were added as c, a, b, so the lookups below depend on this call. A miss gives a
    // negative index from FindId and null from Get.
    list.Sort();
    EXPECT_TRUE(list.ContainsId("a"));
    EXPECT_GE(list.FindId("b"), 0);
    EXPECT_LT(list.FindId("zz"), 0);
    EXPECT_EQ(list.Get("zz"), nullptr);
}

} // namespace
