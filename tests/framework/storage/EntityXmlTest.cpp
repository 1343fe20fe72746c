/*
 * Checks how entities are turned into XML and back. Small record classes supply the data: a shape
 * with a table of named attributes, a list of shapes, and a dictionary of such lists keyed by id.
 * The tests send them through XmlSerializer over in-memory or custom streams and compare the exact
 * text, the objects read, the return value or the logged errors. An attribute's position in its
 * enum is the index that passes between the name table, GetAttribute and SetAttribute. The dispose
 * counter and the serializer limits are shared by the tests, so a test that touches them resets,
 * compares or restores them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "src/framework/serialization/ReaderWriter.h"
#include "src/framework/serialization/StringBuffer.h"
#include "src/framework/storage/EntityCollections.h"
#include "src/framework/storage/XmlSerializer.h"
#include "tests/support/LogRecorder.h"

namespace {

using namespace Game::Shapes::Engine;
using namespace Game::Shapes::Engine::StorageEx;
using Game::Shapes::Engine::Serialization::IReader;
using Game::Shapes::Engine::Serialization::IWriter;
using Game::Shapes::Engine::Serialization::Reader;
using StorageEx::Serialization::XmlSerializer;

enum class Kind { Circle, Square };
// The order matters: the value is the attribute index, it sets the order of attributes in the
// written element, and the name table test expects IsHole at 3 and Position at 2.
enum class ShapeAttribute { Id, Kind, Position, IsHole, Name, Silent };

} // namespace

// An explicit specialization has to sit in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it.
template <>
struct Game::Shapes::Engine::Common::EnumInfo<Kind> {
    static constexpr EnumMember<Kind> members[] = {{"Circle", Kind::Circle}, {"Square", Kind::Square}};
};
template <>
struct Game::Shapes::Engine::Common::EnumInfo<ShapeAttribute> {
    static constexpr EnumMember<ShapeAttribute> members[] = {
        {"Id", ShapeAttribute::Id},         {"Kind", ShapeAttribute::Kind}, {"Position", ShapeAttribute::Position},
        {"IsHole", ShapeAttribute::IsHole}, {"Name", ShapeAttribute::Name}, {"Silent", ShapeAttribute::Silent}};
};

namespace {

// The table is built on first use and shared by all shapes. Entity is given its address, so it has
// to be static rather than a local that dies with the call.
const AttributeNames& ShapeNames() {
    static const AttributeNames names = AttributeNames::FromEnum<ShapeAttribute>();
    return names;
}

// Counts Dispose calls over all shapes in the process. A test sets it to 0 or takes a starting
// value before it compares.
int gDisposed = 0;

class Shape : public Entity, public Common::IOwnerId<int> {
public:
    Shape() : Entity(&ShapeNames()) {}
    int id = 0;
    Kind kind = Kind::Circle;
    float x = 0, y = 0;
    bool isHole = false;
    std::string name;
    bool hasName = false;

    using Entity::GetAttribute; // the by-name forms
    using Entity::SetAttribute;
    // This name becomes the element name. NestingShape inherits it, which is why its output can
    // equal that of a plain Shape.
    std::string GetTypeName() const override { return "Shape"; }
    int Id() const override { return id; }
    void SetId(int v) override { id = v; }
    void Dispose() override { ++gDisposed; }
    // Only a false IsHole counts as default and is left out. Zeros elsewhere are still written, as
    // in Id="7" Position="0;0".
    bool IsDefaultAttribute(int index) const override {
        return index == static_cast<int>(ShapeAttribute::IsHole) && !isHole;
    }
    // Each Write call adds one token, and the tokens of an attribute are joined with ';', so x =
    // 1.5 and y = 2 give "1.5;2". Returning false leaves the attribute out.
    bool GetAttribute(int index, IWriter& w) override {
        switch (static_cast<ShapeAttribute>(index)) {
        case ShapeAttribute::Id: return w.Write(id);
        case ShapeAttribute::Kind: return w.Write(Common::EnumName(kind));
        // The comma operator drops the result of the first write; only that of y is returned.
        case ShapeAttribute::Position: return w.Write(x), w.Write(y);
        case ShapeAttribute::IsHole: return w.Write(isHole);
        case ShapeAttribute::Name: return hasName ? w.Write(name) : true; // no token: left out
        case ShapeAttribute::Silent: return false;
        }
        return false;
    }
    // Tokens must be read in the order in which GetAttribute writes them. A value that fails to
    // parse leaves the field at its default, and the shape itself stays in its list.
    bool SetAttribute(int index, IReader& r) override {
        switch (static_cast<ShapeAttribute>(index)) {
        case ShapeAttribute::Id: return r.Read(id);
        case ShapeAttribute::Kind: return Reader::TryReadEnum(r, kind);
        case ShapeAttribute::Position: return r.Read(x) && r.Read(y);
        case ShapeAttribute::IsHole: return r.Read(isHole);
        // The flag is set before the read and the read's result is ignored, so Name="" still comes
        // back as a present but empty name.
        case ShapeAttribute::Name: return hasName = true, r.Read(name), true;
        case ShapeAttribute::Silent: return false;
        }
        return false;
    }
};

// The list is also an entry of Level, which takes the key from Id().
class Step : public StorageEx::Collections::List<Shape>, public Common::IOwnerId<int> {
public:
    Step() : List("Step") {}
    // The id is not an attribute, so it does not reach the document. A Step made by the reader
    // therefore has id 0, and two of them in one Level collide.
    int id = 0;
    int Id() const override { return id; }
    void SetId(int v) override { id = v; }
    // The reader calls this to turn an element name into an object. Null means the name is unknown
    // here; the reader then still looks inside that element, as the Wrapper case shows.
    EntityPtr Allocate(std::string_view type) override {
        return SameNameIgnoringCase(type, "Shape") ? std::make_shared<Shape>() : nullptr;
    }
};

// Entries are found by the id of the step but listed and written in the order they were added.
class Level : public StorageEx::Collections::Dictionary<int, Step> {
public:
    Level() : Dictionary("Level") {}
    EntityPtr Allocate(std::string_view type) override {
        return SameNameIgnoringCase(type, "Step") ? std::make_shared<Step>() : nullptr;
    }
};

// Leaves kind at Circle and hasName false, so a test that needs a name sets both name and hasName
// afterwards.
std::shared_ptr<Shape> MakeShape(int id, float x, float y, bool hole = false) {
    auto s = std::make_shared<Shape>();
    s->id = id;
    s->x = x;
    s->y = y;
    s->isHole = hole;
    return s;
}

// Returns the bytes even when the write is expected to fail, so that a test can check what a
// failed write leaves in the stream.
std::string Write(IEntity& root, bool expected = true) {
    IO::MemoryStream stream;
    EXPECT_EQ(XmlSerializer::Serialize(&stream, nullptr, &root), expected);
    return stream.data();
}

// A false result does not mean an untouched root: children read before the fault can remain in it.
bool ReadInto(const std::string& text, IEntity& root) {
    IO::MemoryStream stream(text, false);
    return XmlSerializer::Deserialize(&stream, nullptr, &root);
}

// The UTF-8 byte order mark, the declaration and a line break. A document without a root ends
// before that line break, so the tests for failed writes spell out their text instead of using
// this.
const char* kHead = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

TEST(EntityXmlTest, WritesTheExactDocument) {
    Level level;
    auto s1 = std::make_shared<Step>();
    s1->id = 3;
    s1->Add(MakeShape(1, 1.5f, 2, true));
    // The large value checks rounding to seven significant digits: 12345678 is written as
    // 1.234568E+07.
    auto named = MakeShape(2, -0.25f, 12345678.0f);
    named->hasName = true;
    named->name = "a&b";
    s1->Add(named);
    // Added after the step with id 3 though its id is 1, so the expected text shows insertion
    // order, not key order.
    auto s2 = std::make_shared<Step>();
    s2->id = 1;
    s2->Add(MakeShape(7, 0, 0));
    auto empty = std::make_shared<Step>(); // no children, no attributes: not written
    empty->id = 2;
    level.Add(s1);
    level.Add(s2);
    level.Add(empty);

    EXPECT_EQ(Write(level), std::string(kHead) +
                                "<Level>\n"
                                "  <Step>\n"
                                "    <Shape Id=\"1\" Kind=\"Circle\" Position=\"1.5;2\" IsHole=\"1\" />\n"
                                "    <Shape Id=\"2\" Kind=\"Circle\" Position=\"-0.25;1.234568E+07\" Name=\"a&amp;b\" />\n"
                                "  </Step>\n"
                                "  <Step>\n"
                                "    <Shape Id=\"7\" Kind=\"Circle\" Position=\"0;0\" />\n"
                                "  </Step>\n"
                                "</Level>");
}

TEST(EntityXmlTest, RoundTripAndMatchingRules) {
    // Mixes the case of element names, attribute names and the enum value, and gives the flag as
    // "true" where the writer puts "1". The unknown attribute "extra" must not make the read fail.
    const std::string doc = std::string(kHead) +
                            "<level>\n"
                            "  <STEP>\n"
                            "    <shape id=\"4\" KIND=\"square\" position=\"3;4\" isHole=\"true\" extra=\"x\" />\n"
                            "    <Wrapper><Shape Id=\"5\" /></Wrapper>\n"
                            "    <Thing type=\"Shape\" Id=\"6\" />\n"
                            "    <Thing type=\"shape\" Id=\"99\" />\n"
                            "    <!-- skipped --><?pi skipped?>\n"
                            "  </STEP>\n"
                            "</level>";
    Level level;
    ASSERT_TRUE(ReadInto(doc, level));
    ASSERT_EQ(level.Count(), 1);
    auto step = level.Items()[0];
    // Three of the four candidates count: ids 4, 5 and 6. The one with id 99 is dropped.
    ASSERT_EQ(step->Count(), 3);
    const auto& s = *(*step)[0];
    EXPECT_EQ(s.id, 4);
    EXPECT_EQ(s.kind, Kind::Square);
    EXPECT_EQ(s.x, 3);
    EXPECT_EQ(s.y, 4);
    EXPECT_TRUE(s.isHole);
    EXPECT_EQ((*step)[1]->id, 5); // found inside an unknown element, added as a direct child
    EXPECT_EQ((*step)[2]->id, 6); // by its exact "type"; the other case of "type" does not match

    // Written and read again: the same document.
    Level again;
    // Works with a single step only: the step read back has id 0, and a second one would be a
    // duplicate key.
    ASSERT_TRUE(ReadInto(Write(level), again));
    EXPECT_EQ(Write(again), Write(level));
}

TEST(EntityXmlTest, EmptyValuesAndMissingTokens) {
    Step step;
    auto shape = MakeShape(1, 0, 0);
    shape->hasName = true; // an empty string is one empty token
    step.Add(shape);
    const std::string text = Write(step);
    EXPECT_NE(text.find("Name=\"\""), std::string::npos);
    Step back;
    ASSERT_TRUE(ReadInto(text, back));
    EXPECT_TRUE((*back[0]).hasName);
    EXPECT_EQ((*back[0]).name, "");
}

// Writes the inner step each time its id is written, and reads `innerText` into it each time
// its id is read: a document written or read from record code while another one is.
class NestingShape : public Shape {
public:
    // Not owned. It must be set before the shape is written or read, because both paths
    // dereference it without a check.
    Step* inner = nullptr;
    std::string innerText;
    using Shape::GetAttribute;
    using Shape::SetAttribute;
    bool GetAttribute(int index, IWriter& w) override {
        // Runs a complete second write while the outer one is in the middle of an element, before
        // the outer id has been handed over.
        if (index == static_cast<int>(ShapeAttribute::Id)) innerText = Write(*inner);
        return Shape::GetAttribute(index, w);
    }
    bool SetAttribute(int index, IReader& r) override {
        // The inner document is read to its end before the outer id token is taken, so the outer
        // reader must still hold its own place afterwards.
        if (index == static_cast<int>(ShapeAttribute::Id)) {
            EXPECT_TRUE(ReadInto(innerText, *inner));
        }
        return Shape::SetAttribute(index, r);
    }
};

class NestingStep : public Step {
public:
    Step* inner = nullptr;
    std::string innerText;
    // Replaces the base version, which would make a plain Shape, so that the shape has its inner
    // step and text before the reader sets its attributes. For another name the prepared shape is
    // dropped and null returned.
    EntityPtr Allocate(std::string_view type) override {
        auto shape = std::make_shared<NestingShape>();
        shape->inner = inner;
        shape->innerText = innerText;
        return SameNameIgnoringCase(type, "Shape") ? shape : nullptr;
    }
};

TEST(EntityXmlTest, AWriteOrReadFromRecordCodeKeepsBothDocumentsWhole) {
    Step inner;
    inner.Add(MakeShape(7, 1, 2));
    const std::string innerAlone = Write(inner);
    Step outer, same;
    auto nesting = std::make_shared<NestingShape>();
    nesting->inner = &inner;
    nesting->id = 3;
    outer.Add(std::shared_ptr<Shape>(nesting));
    // A plain shape with the same id gives the text that the outer write should produce if the
    // nested write leaves no trace in it.
    same.Add(MakeShape(3, 0, 0));
    const std::string outerText = Write(outer);
    EXPECT_EQ(outerText, Write(same));
    EXPECT_EQ(nesting->innerText, innerAlone);

    NestingStep outerBack;
    Step innerBack;
    outerBack.inner = &innerBack;
    outerBack.innerText = innerAlone;
    // The outer text still has input left when the nested read ends. White space after the root
    // element is accepted.
    ASSERT_TRUE(ReadInto(outerText + "\n" + std::string(4096, ' '), outerBack)); // longer than the inner one
    EXPECT_EQ(Write(outerBack), outerText);
    EXPECT_EQ(Write(innerBack), innerAlone);
}

// A step without children or attributes is not written, even as the root. That leaves a document
// with no root element, which counts as a failure on writing and on reading.
TEST(EntityXmlTest, DocumentWithoutRootFailsBothWays) {
    engine::test::LogRecorder log;
    Step empty;
    const std::string text = Write(empty, false);
    EXPECT_EQ(text, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    EXPECT_EQ(log.Count(engine::LogType::Error, "Stack:"), 1);
    Step untouched;
    untouched.Add(MakeShape(1, 0, 0));
    EXPECT_FALSE(ReadInto(text, untouched));
    // The read failed before any content was found, so the existing child was not cleared.
    EXPECT_EQ(untouched.Count(), 1);
}

// Old children are dropped when the element has content to replace them, not merely because it was
// seen.
TEST(EntityXmlTest, ContainersClearOnlyForContent) {
    gDisposed = 0;
    Step step;
    step.Add(MakeShape(1, 0, 0));
    ASSERT_TRUE(ReadInto("<Step />", step));
    EXPECT_EQ(step.Count(), 1); // short form: children kept
    ASSERT_TRUE(ReadInto("<Step><Shape Id=\"2\" /></Step>", step));
    ASSERT_EQ(step.Count(), 1);
    EXPECT_EQ(step[0]->id, 2);
    // Clearing for new content disposes the shape it removes, unlike Remove in the collection
    // test.
    EXPECT_EQ(gDisposed, 1); // the old child
}

TEST(EntityXmlTest, DamagedAndHostileDocuments) {
    engine::test::LogRecorder log;
    struct Case {
        std::string doc;
        // The number of shapes that must be in the step afterwards, whether or not the read
        // reports success.
        int shapesRead;
    };
    // In the fourth case the DOCTYPE gets the document refused before any shape is reached, hence
    // 0. In the fifth the shape is kept although neither of its values can be parsed.
    const std::vector<Case> cases = {
        {"<Step><Shape Id=\"1\" /><Shape Id=\"2\"", 2},  // cut off: what came before stays
        {"<Step><Shape Id=\"1\" /><Shape Id=\"2", 2},  // an element begun before the fault counts
        {"<Step><Shape Id=\"1\" /></Stop>", 1},
        {"<!DOCTYPE Step [<!ENTITY e \"x\">]><Step><Shape Id=\"1\" /></Step>", 0},
        {"<Step><Shape Id=\"not a number\" Position=\"a;b\" /></Step>", 1},
        {std::string("\0\0\0\0", 4), 0},
        {"", 0},
        {std::string(100000, '<'), 0},
    };
    for (const Case& c : cases) {
        Step step;
        const bool ok = ReadInto(c.doc, step);
        // The message shows only the first 60 characters, since one of the documents is 100000
        // characters long.
        EXPECT_EQ(step.Count(), c.shapesRead) << c.doc.substr(0, 60);
        // The first three documents begin with id 1, so the check below would also fail if one of
        // them were reported as read successfully.
        if (c.shapesRead && ok) {
            EXPECT_EQ(step[0]->id, 0); // unparsable values keep defaults
        }
    }
    // Nesting past the depth limit is refused, not recursed into.
    std::string deep = "<Step>";
    // Unknown elements are searched for known ones, so each <x> adds a level of nesting for the
    // reader to follow.
    for (int i = 0; i < 5000; ++i) deep += "<x>";
    Step step;
    EXPECT_FALSE(ReadInto(deep, step));

    // Duplicate ids in a dictionary: logged failure, children read so far stay.
    Level level;
    // Neither step carries an id in the text, so both have key 0 and adding the second one fails.
    // The first stays, which gives a count of 1.
    EXPECT_FALSE(ReadInto("<Level><Step><Shape Id=\"1\" /></Step><Step /></Level>", level));
    EXPECT_EQ(level.Count(), 1);
}

// Writes a scripted list of values per attribute, for checking what reaches the document.
enum class ValueAttribute { Numbers, Texts, Withdrawn, Control, ControlWithdrawn };

} // namespace

template <>
struct Game::Shapes::Engine::Common::EnumInfo<ValueAttribute> {
    static constexpr EnumMember<ValueAttribute> members[] = {{"Numbers", ValueAttribute::Numbers},
                                                             {"Texts", ValueAttribute::Texts},
                                                             {"Withdrawn", ValueAttribute::Withdrawn},
                                                             {"Control", ValueAttribute::Control},
                                                             {"ControlWithdrawn", ValueAttribute::ControlWithdrawn}};
};

namespace {

const AttributeNames& ValueNames() {
    static const AttributeNames names = AttributeNames::FromEnum<ValueAttribute>();
    return names;
}

class Values : public Entity {
public:
    Values() : Entity(&ValueNames()) {}
    // Switches on the attribute with the bell character, so one object serves for both the
    // successful and the failing write.
    bool withControl = false;
    using Entity::GetAttribute;
    using Entity::SetAttribute;
    std::string GetTypeName() const override { return "Values"; }
    // Static, so that the test can send the same tokens to a StringBuffer and to the serializer.
    // The braced types choose the Write overload for each width and sign.
    static void WriteNumbers(IWriter& w) {
        w.Write(std::uint8_t{200});
        w.Write(std::int8_t{-8});
        w.Write(std::int16_t{-300});
        w.Write(std::uint16_t{60000});
        w.Write(std::int32_t{-7});
        w.Write(std::uint32_t{4000000000u});
        w.Write(std::numeric_limits<std::int64_t>::min());
        w.Write(std::numeric_limits<std::uint64_t>::max());
        w.Write(0.1);
        w.Write(-2.5e-7f);
        w.Write(true);
        w.Write(::DateTime::FromParts(2025, 3, 9, 14, 5, 6));
    }
    // Gives five tokens. The last is empty, so the joined text ends with a ';'.
    static void WriteTexts(IWriter& w) {
        w.Write("a<b>&\"c\"");
        w.Write(u'\u00e9');
        w.Write(u'<');
        w.Write("tab\there");
        w.Write("");
    }
    bool GetAttribute(int index, IWriter& w) override {
        switch (static_cast<ValueAttribute>(index)) {
        case ValueAttribute::Numbers: return WriteNumbers(w), true;
        case ValueAttribute::Texts: return WriteTexts(w), true;
        // The token already written must be thrown away with the attribute, so Withdrawn may not
        // appear in the element.
        case ValueAttribute::Withdrawn: return w.Write(5), false; // written, then withdrawn
        case ValueAttribute::Control: return withControl ? w.Write("bell\a") : false;
        // The bad character is written in the first, successful document too. It must do no harm
        // there, because the false result withdraws it.
        case ValueAttribute::ControlWithdrawn: return w.Write("bell\a"), false;
        }
        return false;
    }
    // Takes any attribute and consumes no token; the tests here only write this type.
    bool SetAttribute(int, IReader&) override { return true; }
};

TEST(EntityXmlTest, AttributeValuesAreTheTokenTextEscaped) {
    // The same values through a token buffer give the expected text, escaped as any attribute.
    Game::Shapes::Engine::Serialization::StringBuffer numbers, texts;
    // The expected text comes from the same calls on a token buffer, so the number formats need
    // not be repeated here. Only the escaped form of the texts is spelled out.
    Values::WriteNumbers(numbers);
    Values::WriteTexts(texts);
    std::string escapedNumbers, escapedTexts;
    engine::XmlWriter::AppendEscapedAttribute(escapedNumbers, numbers.ToString());
    engine::XmlWriter::AppendEscapedAttribute(escapedTexts, texts.ToString());
    EXPECT_EQ(escapedTexts, "a&lt;b&gt;&amp;&quot;c&quot;;\xC3\xA9;&lt;;tab&#x9;here;");

    Values values;
    // The three other attributes returned false and must be absent.
    EXPECT_EQ(Write(values), std::string(kHead) + "<Values Numbers=\"" + escapedNumbers + "\" Texts=\"" + escapedTexts + "\" />");

    // A character XML cannot hold fails the write, unless its attribute was withdrawn anyway.
    engine::test::LogRecorder log;
    values.withControl = true;
    // The failed element is not left half written: only the declaration remains.
    EXPECT_EQ(Write(values, false), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    EXPECT_EQ(log.Count(engine::LogType::Error, "Stack:"), 1);
}

// A stream that says it is empty and hands out `text`, then (when `endless`) spaces forever.
class UnsizedStream : public IO::Stream {
public:
    UnsizedStream(std::string text, bool endless) : mText(std::move(text)), mEndless(endless) {}
    bool CanRead() const override { return true; }
    bool CanWrite() const override { return false; }
    // Copies what is left of the text, then returns 0 or, when endless, fills the whole buffer
    // with spaces. For 10 bytes of text and a count of 8, the calls give 8, 2, and then 0 or 8.
    std::size_t Read(void* buffer, std::size_t count) override {
        std::size_t n = std::min(count, mText.size() - mPosition);
        std::memcpy(buffer, mText.data() + mPosition, n);
        mPosition += n;
        if (n == 0 && mEndless) std::memset(buffer, ' ', n = count);
        handedOut += n;
        return n;
    }
    void Write(const void*, std::size_t) override {}
    // Reports 0 whatever the text holds, so a reader that trusted the length would find no
    // document.
    std::int64_t Length() const override { return 0; }
    std::int64_t Position() const override { return 0; }
    // Counts the filler spaces as well as the text, so the test can see how far reading went.
    std::size_t handedOut = 0;

private:
    std::string mText;
    std::size_t mPosition = 0;
    bool mEndless;
};

TEST(EntityXmlTest, StreamsLongerThanTheySay) {
    std::string doc = "<Step>";
    // The whole document comes to 55903 bytes, less than the limit of 100000 set below, so in the
    // second part it is the endless spaces that pass the limit.
    for (int i = 0; i < 3000; ++i) doc += "<Shape Id=\"" + std::to_string(i) + "\" />";
    doc += "</Step>";
    UnsizedStream whole(doc, false);
    Step step;
    ASSERT_TRUE(XmlSerializer::Deserialize(&whole, nullptr, &step));
    ASSERT_EQ(step.Count(), 3000);
    EXPECT_EQ(step[2999]->id, 2999);

    // Past the size limit the document is refused, and reading stops soon after it.
    engine::test::LogRecorder log;
    // A reference to settings that other reads use too, so the old values are copied first and put
    // back at the end. The checks in between are EXPECT, not ASSERT, because a failed ASSERT would
    // return before the restore.
    engine::XmlLimits& limits = XmlSerializer::Limits();
    const engine::XmlLimits saved = limits;
    limits.maxBytes = 100000;
    UnsizedStream endless(doc, true);
    Step other;
    EXPECT_FALSE(XmlSerializer::Deserialize(&endless, nullptr, &other));
    // Allows for reading ahead in blocks: up to 200000 bytes may be taken before the reader stops.
    EXPECT_LE(endless.handedOut, 2 * limits.maxBytes);
    limits = saved;
}

TEST(EntityXmlTest, CollectionOperations) {
    gDisposed = 0;
    Level level;
    // The ids are deliberately unsorted, so that insertion order and key order can be told apart.
    for (int id : {3, 1, 2}) {
        auto s = std::make_shared<Step>();
        s->id = id;
        s->Add(MakeShape(id, 0, 0));
        level.Add(s);
    }
    std::vector<int> order;
    for (const auto& s : level.Items()) order.push_back(s->id);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    // This step is already in the dictionary, so its key 1 is a duplicate.
    EXPECT_THROW(level.Add(level[1]), std::invalid_argument);
    EXPECT_FALSE(level.RemoveKey(42));
    EXPECT_TRUE(level.RemoveKey(1));
    EXPECT_EQ(level.Count(), 2);
    EXPECT_FALSE(level.ContainsKey(1));

    Step step;
    auto a = MakeShape(1, 0, 0), b = MakeShape(2, 0, 0), c = MakeShape(3, 0, 0);
    step.Add(a);
    step.Add(b);
    step.Add(c);
    EXPECT_EQ(step.ToString(), "Step (3)");
    // Later counts are compared with this value, so whatever the dictionary part disposed does not
    // matter.
    const int before = gDisposed;
    EXPECT_TRUE(step.Remove(a));
    EXPECT_EQ(gDisposed, before); // Remove does not dispose
    // With a gone, index 0 is b. RemoveAt disposes it, which leaves c alone at index 0.
    EXPECT_TRUE(step.RemoveAt(0));
    EXPECT_EQ(gDisposed, before + 1);
    EXPECT_EQ(step.IndexOf(c), 0);
    // An entity of another type is simply not found; it is not an error.
    EXPECT_EQ(step.IndexOf(std::make_shared<Step>()), -1);
    EXPECT_EQ(step.Find([](const Shape& s) { return s.id == 3; }), c);
    // The list may not change while ForEach is walking it. It still holds c here, so the callback
    // does run.
    EXPECT_THROW(step.ForEach([&](Shape&) { step.Add(MakeShape(9, 0, 0)); }), std::logic_error);
    step.Clear();
    EXPECT_EQ(step.Count(), 0);
    EXPECT_THROW(step[0], std::out_of_range);
}

TEST(EntityXmlTest, AttributeNameTables) {
    EXPECT_EQ(ShapeNames().Count(), 6);
    EXPECT_EQ(ShapeNames().GetName(3), "IsHole");
    EXPECT_EQ(ShapeNames().GetIndex("ISHOLE"), 3);
    EXPECT_EQ(ShapeNames().GetIndex("nope"), -1);
    // A hint that is wrong, out of range, or only a prefix of the name (either way round) must
    // not decide the answer; both forms of the name agree.
    struct Hinted {
        const char* name;
        // The index to try first. It may be wrong or out of range and must not change the result.
        int hint;
        int index;
    };
    // "Kind" with hint 2 points at Position, so the search has to go on and find 1. "Pos" and
    // "PositionX" agree with Position only in part and must give -1, and "Name" with hint 9 lies
    // outside the table of six but is still found at 4.
    const Hinted hinted[] = {{"Position", 2, 2}, {"Pos", 2, -1},   {"PositionX", 2, -1}, {"position", 2, 2},
                             {"Kind", 2, 1},     {"", 0, -1},      {"Name", 9, 4},       {"Id", -1, 0},
                             {"Silent", 5, 5},   {"Silen", 5, -1}, {"I", 0, -1}};
    for (const Hinted& h : hinted) {
        EXPECT_EQ(ShapeNames().GetIndex(h.name, h.hint), h.index) << h.name << " " << h.hint;
        EXPECT_EQ(ShapeNames().GetIndex(std::string_view(h.name), h.hint), h.index) << h.name << " " << h.hint;
    }
    Shape s;
    // The buffer acts as the reader here, holding the single token "9".
    Game::Shapes::Engine::Serialization::StringBuffer buffer("9");
    EXPECT_TRUE(s.SetAttribute("iD", &buffer));
    EXPECT_EQ(s.id, 9);
    // A null reader is refused with false rather than dereferenced.
    EXPECT_FALSE(s.SetAttribute("iD", nullptr));
}

// Has table attributes from Shape and free ones of its own, kept as name and value pairs. An
// attribute that the table does not know is stored here on reading instead of being ignored.
class Tagged : public Shape, public IUserAttributes {
public:
    std::vector<std::pair<std::string, std::string>> free;
    std::string GetTypeName() const override { return "Tagged"; }
    bool TryGetUserAttribute(std::string_view n, std::string& v) const override {
        // Compares names exactly, case included, and returns the first match.
        for (const auto& [k, val] : free)
            if (k == n) return v = val, true;
        return false;
    }
    // Appends without looking for an existing entry, so setting a name twice keeps both pairs.
    void SetUserAttribute(std::string_view n, std::string_view v) override { free.emplace_back(n, v); }
    bool RemoveUserAttribute(std::string_view) override { return false; }
    void RemoveAllUserAttributes() override { free.clear(); }
    // Returns the names in the order they were added.
    std::vector<std::string> GetUserAttributeEnumerator() const override {
        std::vector<std::string> names;
        for (const auto& [k, v] : free) names.push_back(k);
        return names;
    }
    int GetUserAttributeCount() const override { return static_cast<int>(free.size()); }
};

TEST(EntityXmlTest, FreeAttributesFollowTheTableOnes) {
    Tagged t;
    t.id = 3;
    t.SetUserAttribute("color", "red & blue");
    const std::string text = Write(t);
    EXPECT_NE(text.find("<Tagged Id=\"3\" Kind=\"Circle\" Position=\"0;0\" color=\"red &amp; blue\" />"), std::string::npos)
        << text;
    Tagged back;
    // "id" is found in the table despite its case and sets the field, so only "extra" ends up
    // among the free attributes.
    ASSERT_TRUE(ReadInto("<tagged id=\"4\" extra=\"x\" />", back));
    EXPECT_EQ(back.id, 4);
    ASSERT_EQ(back.free.size(), 1u);
    EXPECT_EQ(back.free[0].first, "extra");
    EXPECT_EQ(back.free[0].second, "x");
    // A free attribute name that XML cannot carry fails the write instead of corrupting the file.
    engine::test::LogRecorder log;
    Tagged bad;
    // The space makes this an invalid XML attribute name, so the write below is expected to return
    // false.
    bad.SetUserAttribute("two words", "v");
    Write(bad, false);
}

} // namespace
