/*
 * Drives the storage readers with arbitrary bytes and throws a finding when a reader and its
 * writer disagree. The token target compares two readers over the same text and then round-trips
 * the numbers and dates it can read. The block and XML storage targets fill small record types
 * defined here, write them, and read their own output again. The XML reader target writes nothing
 * and is compared with pugixml instead.
 */
#include "tests/fuzz/framework/FrameworkFuzzTargets.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "src/framework/serialization/InvariantText.h"
#include "src/framework/serialization/ReaderWriter.h"
#include "src/framework/serialization/StringBuffer.h"
#include "src/framework/serialization/TokenReader.h"
#include "src/framework/storage/BlockCollections.h"
#include "src/framework/storage/DataBlock.h"
#include "src/framework/storage/EntityCollections.h"
#include "src/framework/storage/XmlSerializer.h"
#include "tests/engine/text/XmlWalk.h"

namespace {

using namespace Game::Shapes::Engine;
namespace Ser = Game::Shapes::Engine::Serialization;

// A broken property leaves as an exception, so the code after a Check can rely on its condition.
void Check(bool condition, const char* what) {
    if (!condition) throw FrameworkFuzzFinding(what);
}

// NaN is unequal to itself, so two NaN results need their own case to count as agreement. Zero and
// negative zero compare equal.
bool SameFloat(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// "1E+28", "-0.001", "100": a one followed by zeros, in any of the number forms.
bool IsPowerOfTenText(std::string_view text) {
    if (!text.empty() && text[0] == '-') text.remove_prefix(1);
    // Cuts off the exponent, so "1E+28" leaves "1". Without an 'E' find gives npos, and substr
    // then keeps the whole text.
    text = text.substr(0, text.find('E'));
    bool one = false;
    for (char c : text) {
        // A second 1 fails this test and then the next one, so "11" is refused. Text of zeros
        // alone ends with one still false and is refused too.
        if (c == '1' && !one) {
            one = true;
        } else if (c != '0' && c != '.') {
            return false;
        }
    }
    return one;
}

// ---- records shared by the block and XML targets ----

struct Counter : Storage::DataBlock {
    // The same text as Counters::GetInvalidItemId, so a Counter that has not been given an id
    // carries the invalid one.
    std::string id = "null";
    int value = 0;
    ::DateTime when;
    std::string Id() const { return id; }
    void SetId(std::string v) { id = std::move(v); }
    bool operator<(const Counter& o) const { return id < o.id; }
    void WriteData(Storage::BlockWriter& w) override {
        w.Write(id);
        w.Write(value);
        w.Write(when);
    }
    // The fields must be read in the order WriteData writes them. The results are ignored, because
    // a damaged field is normal input here.
    void ReadData(Storage::BlockReader& r) override {
        r.TryRead(id);
        r.TryRead(value);
        r.TryRead(when);
    }
};

class Counters : public Storage::Collections::SortedList<std::string, Counter> {
public:
    explicit Counters(bool flat) : SortedList(flat) {}
    std::string GetUniqueItemId() override { return UniqueStringId(*this, "item{0:00}", GetInvalidItemId()); }
    std::string GetInvalidItemId() const override { return "null"; }
};

enum class PieceAttribute { Id, Kind, Position, Name, Scale };
enum class PieceKind { Circle, Square, Star };

} // namespace

// The specialisation has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed before it and opened again after it. It must also come before PieceNames,
// which builds the name table from it.
template <>
struct Game::Shapes::Engine::Common::EnumInfo<PieceAttribute> {
    static constexpr EnumMember<PieceAttribute> members[] = {{"Id", PieceAttribute::Id},
                                                             {"Kind", PieceAttribute::Kind},
                                                             {"Position", PieceAttribute::Position},
                                                             {"Name", PieceAttribute::Name},
                                                             {"Scale", PieceAttribute::Scale}};
};
template <>
struct Game::Shapes::Engine::Common::EnumInfo<PieceKind> {
    static constexpr EnumMember<PieceKind> members[] = {
        {"Circle", PieceKind::Circle}, {"Square", PieceKind::Square}, {"Star", PieceKind::Star}};
};

namespace {

// Each Piece hands the address of this table to its base, so the table must outlive them. A
// function static does, and it is built once, on the first call.
const StorageEx::AttributeNames& PieceNames() {
    static const StorageEx::AttributeNames names = StorageEx::AttributeNames::FromEnum<PieceAttribute>();
    return names;
}

class Piece : public StorageEx::Entity, public Common::IOwnerId<int> {
public:
    Piece() : Entity(&PieceNames()) {}
    using Entity::GetAttribute;
    using Entity::SetAttribute;
    int id = 0;
    PieceKind kind = PieceKind::Circle;
    float x = 0, y = 0;
    std::string name;
    double scale = 1;
    std::string GetTypeName() const override { return "Piece"; }
    int Id() const override { return id; }
    void SetId(int v) override { id = v; }
    // The index is the value of a PieceAttribute enumerator, so the enum order, the name table and
    // the two switches must stay in step. An index outside the enum falls through to false.
    bool GetAttribute(int i, Ser::IWriter& w) override {
        switch (static_cast<PieceAttribute>(i)) {
        case PieceAttribute::Id: return w.Write(id);
        case PieceAttribute::Kind: return w.Write(Common::EnumName(kind));
        // Position is the one attribute made of two tokens. SetAttribute must take x and then y as
        // well, or the coordinates would change places on each pass.
        case PieceAttribute::Position: return w.Write(x) && w.Write(y);
        case PieceAttribute::Name: return w.Write(name);
        case PieceAttribute::Scale: return w.Write(scale);
        }
        return false;
    }
    bool SetAttribute(int i, Ser::IReader& r) override {
        switch (static_cast<PieceAttribute>(i)) {
        case PieceAttribute::Id: return r.Read(id);
        case PieceAttribute::Kind: return Ser::Reader::TryReadEnum(r, kind);
        case PieceAttribute::Position: return r.Read(x) && r.Read(y);
        case PieceAttribute::Name:
            // Token text keeps no empty or separator-bearing token apart; store the joined form.
            name = Ser::Reader::ReadAllStrings(r, ';');
            return true;
        case PieceAttribute::Scale: return r.Read(scale);
        }
        return false;
    }
};

class Group : public StorageEx::Collections::List<Piece>, public Common::IOwnerId<int> {
public:
    Group() : List("Group") {}
    int id = 0;
    int Id() const override { return id; }
    void SetId(int v) override { id = v; }
    StorageEx::EntityPtr Allocate(std::string_view type) override {
        // Null refuses the type name. The comparison ignores case, so "piece" in a document also
        // makes a Piece.
        return StorageEx::SameNameIgnoringCase(type, "Piece") ? std::make_shared<Piece>() : nullptr;
    }
};

class Board : public StorageEx::Collections::Dictionary<int, Group> {
public:
    Board() : Dictionary("Board") {}
    int next = 0;
    StorageEx::EntityPtr Allocate(std::string_view type) override {
        if (!StorageEx::SameNameIgnoringCase(type, "Group")) return nullptr;
        auto g = std::make_shared<Group>();
        g->id = next++; // unique keys, so the documents read are the documents written
        return g;
    }
};

// The targets that use this hold it as a function static, so the echo is switched off on the first
// input and not again on each one.
struct QuietLog {
    QuietLog() { engine::Debug::SetEcho(false); }
};

} // namespace

void FuzzTokenText(const std::uint8_t* data, std::size_t size) {
    static QuietLog quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Ser::StringBuffer buffer(text);
    for (int i = 0; i < buffer.Size(); ++i) Check(!buffer.Item(i).empty(), "parse gave an empty token");
    // The reader over the text sees the same tokens, and reads numbers from them alike.
    {
        Ser::TokenReader reader(text);
        std::string token;
        // Token i of the buffer must be the reader's next token. The check after the loop then
        // makes sure that the reader has none left over.
        for (int i = 0; i < buffer.Size(); ++i)
            Check(reader.Read(token) && token == buffer.Item(i), "token reader differs from the buffer");
        Check(!reader.Read(token), "token reader has more tokens than the buffer");
        Ser::StringBuffer typedBuffer(text);
        Ser::TokenReader typedReader(text);
        // The bound includes Size() itself, so text without tokens still gets one round of reads,
        // in which both readers must answer alike.
        for (int i = 0; i <= buffer.Size(); ++i) {
            float f1 = 0, f2 = 0;
            const bool r1 = typedBuffer.Read(f1), r2 = typedReader.Read(f2);
            // The values are compared even when both reads fail, so the two readers must also
            // leave the same value behind after a failure.
            Check(r1 == r2 && (SameFloat(f1, f2)), "token reader reads another float");
            std::int16_t s1 = 0, s2 = 0;
            Check(typedBuffer.Read(s1) == typedReader.Read(s2) && s1 == s2, "token reader reads another integer");
        }
    }

    // Every value that reads writes a token that reads back to the same value.
    for (int i = 0; i < buffer.Size(); ++i) {
        const std::string token = buffer.Item(i);
        Ser::StringBuffer one;
        one.AddLast(token);
        double d = 0;
        if (one.Read(d)) {
            Ser::StringBuffer w;
            w.Write(d);
            double back = 0;
            Check(Ser::StringBuffer(w.ToString()).Read(back), "written double does not read");
            // Compares the texts and not the values, so a double whose text drops digits passes as
            // long as that text settles.
            Check(Ser::FormatDouble(back) == Ser::FormatDouble(d), "double text is not stable");
        }
        float f = 0;
        // The read before may have moved past the token, so the buffer is emptied and filled again
        // before each further type is tried.
        one.Clear();
        one.AddLast(token);
        if (one.Read(f)) {
            float back = 0;
            const std::string written = Ser::FormatFloat(f);
            Check(Ser::StringBuffer(written).Read(back), "written float does not read");
            // Either the same value or the same text is enough. Only when both differ does the
            // exception for powers of ten have to explain it.
            if (!SameFloat(back, f) && Ser::FormatFloat(back) != written) {
                // Seven digits can round a float up to a power of ten that reads as the float
                // below it ("1E+28" from 1.00000006E+28 reads as 9.99999944E+27), whose text has
                // one digit more. Only there may the text change, and only once.
                Check(IsPowerOfTenText(written), "float text is not stable");
                // Takes the text of the lower float and demands that this one reproduces itself,
                // which limits the change to a single step.
                const std::string again = Ser::FormatFloat(back);
                float third = 0;
                Check(Ser::StringBuffer(again).Read(third) && Ser::FormatFloat(third) == again, "float text is not stable");
            }
        }
        std::int64_t l = 0;
        one.Clear();
        one.AddLast(token);
        if (one.Read(l)) {
            std::int64_t back = 0;
            Check(Ser::StringBuffer(Ser::FormatInteger(l)).Read(back) && back == l, "integer does not round-trip");
        }
        ::DateTime date;
        one.Clear();
        one.AddLast(token);
        if (one.Read(date)) {
            ::DateTime back;
            Check(Ser::ParseTokenDate(Ser::FormatTokenDate(date), back), "written date does not read");
            Check(Ser::FormatTokenDate(back) == Ser::FormatTokenDate(date), "date text is not stable");
        }
    }
    // Typed reads in turn until the end: never past it.
    Ser::StringBuffer typed(text);
    // The rounds are bounded by the token count, so three tokens get five rounds, and a read that
    // never advanced could not hang the loop. Results are ignored; only the final position is
    // checked.
    for (int guard = 0; guard < typed.Size() + 2; ++guard) {
        bool b;
        char16_t c;
        std::uint8_t u8;
        std::string s;
        typed.Read(b);
        typed.Read(c);
        typed.Read(u8);
        typed.Read(s);
    }
    Check(typed.Position() == typed.Size(), "read position left the buffer");
    std::vector<std::int32_t> ints;
    Ser::StringBuffer again(text);
    // This list read has no check of its own: it only has to come back without a crash or an
    // exception.
    Ser::Reader::Read(&again, &ints);
}

void FuzzTextBlock(const std::uint8_t* data, std::size_t size) {
    static QuietLog quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Both list forms are tried. The second output is compared with the first and not with the
    // input, since damaged text may be tidied once when it is read.
    for (bool flat : {false, true}) {
        Counters first(flat);
        first.SetData(text);
        const std::string written = first.GetData();
        Counters second(flat);
        second.SetData(written);
        Check(second.GetData() == written, "block list text is not stable");
    }
    // Field readers over every line.
    Storage::TextReader lines{text};
    Storage::BlockReader reader(&lines, '\t');
    int blocks = 0;
    // The count is raised before it is compared, so at most 9999 blocks are read field by field,
    // which bounds the time for large inputs.
    while (reader.ReadBlock() && ++blocks < 10000) {
        // This loop has no counter and relies on the four reads to move forward; a reader that
        // stayed in place would show up as a hang.
        while (!reader.Eob()) {
            ::DateTime date;
            if (reader.TryRead(date)) {
                ::DateTime back;
                Check(Storage::ParseBlockDate(Storage::FormatBlockDate(date), back) && back == date,
                      "block date does not round-trip");
            }
            std::vector<int> list;
            reader.TryRead(list);
            engine::Vector3 v;
            reader.TryRead(v);
            bool b;
            reader.TryRead(b);
        }
    }
}

void FuzzXmlStorage(const std::uint8_t* data, std::size_t size) {
    static QuietLog quiet;
    namespace X = StorageEx::Serialization;
    // One pass: read into a fresh board and write it; false when nothing is written.
    auto pass = [](const std::string& in, std::string& out, bool mustRead) {
        IO::MemoryStream input(in, false);
        Board board;
        const bool read = X::XmlSerializer::Deserialize(&input, nullptr, &board);
        // Only the raw input may fail to read. Later passes are given the board's own output and
        // set mustRead, so a failure there is a finding.
        Check(read || !mustRead, "own document does not read");
        if (!read) return false;
        IO::MemoryStream output;
        if (!X::XmlSerializer::Serialize(&output, nullptr, &board)) return false;
        out = output.data();
        return true;
    };
    std::string first, second, third;
    if (!pass(std::string(reinterpret_cast<const char*>(data), size), first, false)) return;
    // Containers left empty are not written, so a document may shrink (even to nothing) once;
    // from then on it must not change...
    if (!pass(first, second, true)) return;
    Check(pass(second, third, true), "own document does not write");
    const auto has = [&](const char* part) { return second.find(part) != std::string::npos; };
    // The pairs with a quote find a ';' at the very start or end of an attribute value, where it
    // borders on an empty token.
    if (!has("/;") && !has(";;") && !has("\";") && !has(";\"")) {
        Check(third == second, "XML storage output is not stable");
        return;
    }
    // ...except where token text edits a value: it drops empty tokens and reads "/;" as ";",
    // so a value holding either loses characters on each pass until none is left. Such a
    // document only shrinks, then stays.
    std::string before = second, after = third;
    // Each pass has to make the document strictly shorter, so the loop would end without the
    // guard. The guard caps the time: a document still shrinking after 64 passes is accepted.
    for (int guard = 0; guard < 64 && after != before; ++guard) {
        Check(after.size() < before.size(), "XML storage output is not stable");
        before = std::move(after);
        Check(pass(before, after, true), "own document does not write");
    }
}

void FuzzXmlReader(const std::uint8_t* data, std::size_t size) {
    const std::string_view doc(reinterpret_cast<const char*>(data), size);
    // Input that does not read as UTF-8 is walked by the engine's reader alone and not compared
    // with pugixml.
    if (!engine::test::ReadsAsUtf8(doc)) {
        engine::test::ReaderWalk(doc);
        return;
    }
    // Also under a low depth cap, which both sides apply alike.
    for (const engine::XmlLimits limits : {engine::XmlLimits{}, engine::XmlLimits{1u << 20, 3}}) {
        const std::string difference = engine::test::DifferenceFromPugixml(doc, limits);
        if (!difference.empty()) throw FrameworkFuzzFinding("XML reader differs from pugixml\n" + difference);
    }
}
