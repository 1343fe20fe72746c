// Read and write speed of the framework's storage formats on about 1 MB of data: a text block
// file of counter records, and an entity/attribute XML document of groups of pieces. Beside
// them, in the same run: pugixml parsing and printing the same XML text (the peer) and a plain
// read of each file (the ceiling). Throughput is MB/s of the stored bytes; the ratios to the
// peer and the ceiling are printed at the end.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "src/framework/serialization/ReaderWriter.h"
#include "src/framework/storage/BlockCollections.h"
#include "src/framework/storage/EntityCollections.h"
#include "src/framework/storage/XmlSerializer.h"

namespace {

using namespace Game::Shapes::Engine;
namespace Ser = Game::Shapes::Engine::Serialization;

// ---- text blocks ----

struct Counter : Storage::DataBlock {
    // Same text as Counters::GetInvalidItemId, so a record counts as having no valid id until
    // something assigns one.
    std::string id = "null";
    int value = 0;
    float rate = 0;
    ::DateTime when;
    std::string Id() const { return id; }
    void SetId(std::string v) { id = std::move(v); }
    // Orders by id alone, so two records with the same id are equivalent whatever their values.
    // The zero-padded ids make text order match numeric order: "counter000009" sorts before
    // "counter000010".
    bool operator<(const Counter& o) const { return id < o.id; }
    // The fields go out without names, so their order is the format: ReadData has to take them in
    // this same order, and a new field must be added to both.
    void WriteData(Storage::BlockWriter& w) override {
        w.Write(id);
        w.Write(value);
        w.Write(rate);
        w.Write(when);
    }
    // No result is checked, so a field that cannot be read does not stop the attempts at the ones
    // after it.
    void ReadData(Storage::BlockReader& r) override {
        r.TryRead(id);
        r.TryRead(value);
        r.TryRead(rate);
        r.TryRead(when);
    }
};

class Counters : public Storage::Collections::SortedList<std::string, Counter> {
public:
    // The pattern pads to six digits, which gives generated ids the same shape as the
    // "counter%06d" ids made in BlockData.
    std::string GetUniqueItemId() override { return UniqueStringId(*this, "counter{0:000000}", GetInvalidItemId()); }
    std::string GetInvalidItemId() const override { return "null"; }
};

// Builds the list on the first call and shares it afterwards. BlockText caches its serialized
// form, so changing the returned list later would leave that text out of step with it.
Counters& BlockData() {
    static Counters list = [] {
        Counters l;
        std::size_t bytes = 0;
        // The size of the data ends the loop, not a record count. The sum covers the records' own
        // text only; main prints the size of the whole serialized list.
        for (int i = 0; bytes < 1'000'000; ++i) {
            auto c = std::make_shared<Counter>();
            char id[32];
            std::snprintf(id, sizeof id, "counter%06d", i);
            c->id = id;
            c->value = i * 37;
            // A step of one eighth is exact in binary floating point: record 3 holds exactly
            // 0.375.
            c->rate = static_cast<float>(i) * 0.125f;
            // Each part is kept in range by its modulus, and days stop at 28 so that the date
            // exists in every month. Record 30 gets month 7, day 3, 06:30.
            c->when = ::DateTime::FromParts(2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0);
            bytes += c->GetData().size();
            l.Add(c);
        }
        return l;
    }();
    return list;
}

// Serialized once, then used both as the input of the read benchmark and as the byte count behind
// the text block throughputs.
const std::string& BlockText() {
    static const std::string text = BlockData().GetData();
    return text;
}

// ---- entity XML ----

enum class PieceAttribute { Id, Kind, Position, Scale, Name };
// XmlData casts id % 3 to this type, so the values must stay 0 to 2 without gaps.
enum class PieceKind { Circle, Square, Star };

} // namespace

// A specialization cannot be declared inside the unnamed namespace, which is why that is closed
// here and reopened below. It has to come before PieceNames uses the enum, and a new attribute
// needs a row here as well as a case in both Piece switches.
template <>
struct Game::Shapes::Engine::Common::EnumInfo<PieceAttribute> {
    static constexpr EnumMember<PieceAttribute> members[] = {{"Id", PieceAttribute::Id},
                                                             {"Kind", PieceAttribute::Kind},
                                                             {"Position", PieceAttribute::Position},
                                                             {"Scale", PieceAttribute::Scale},
                                                             {"Name", PieceAttribute::Name}};
};
template <>
struct Game::Shapes::Engine::Common::EnumInfo<PieceKind> {
    static constexpr EnumMember<PieceKind> members[] = {
        {"Circle", PieceKind::Circle}, {"Square", PieceKind::Square}, {"Star", PieceKind::Star}};
};

namespace {

// Each Piece passes the address of this table to its base, so the table must outlive the pieces.
// It does so even at exit: the first Piece in XmlData completes it before the static board is
// complete, and statics are destroyed in reverse order.
const StorageEx::AttributeNames& PieceNames() {
    static const StorageEx::AttributeNames names = StorageEx::AttributeNames::FromEnum<PieceAttribute>();
    return names;
}

// The index given to both attribute methods is the PieceAttribute value. The using declarations
// keep the base's other overloads visible, which the overrides would otherwise hide.
class Piece : public StorageEx::Entity {
public:
    Piece() : Entity(&PieceNames()) {}
    using Entity::GetAttribute;
    using Entity::SetAttribute;
    int id = 0;
    PieceKind kind = PieceKind::Circle;
    float x = 0, y = 0, scale = 1;
    std::string name;
    std::string GetTypeName() const override { return "Piece"; }
    // An index that matches no case falls out of the switch and returns false. The kind is stored
    // as its name rather than its number, which is why SetAttribute reads it back through
    // TryReadEnum.
    bool GetAttribute(int i, Ser::IWriter& w) override {
        switch (static_cast<PieceAttribute>(i)) {
        case PieceAttribute::Id: return w.Write(id);
        case PieceAttribute::Kind: return w.Write(Common::EnumName(kind));
        // One attribute holds two values, x first. If x fails, y is not attempted.
        case PieceAttribute::Position: return w.Write(x) && w.Write(y);
        case PieceAttribute::Scale: return w.Write(scale);
        case PieceAttribute::Name: return w.Write(name);
        }
        return false;
    }
    bool SetAttribute(int i, Ser::IReader& r) override {
        switch (static_cast<PieceAttribute>(i)) {
        case PieceAttribute::Id: return r.Read(id);
        case PieceAttribute::Kind: return Ser::Reader::TryReadEnum(r, kind);
        // Must follow the order used in GetAttribute. When x reads but y fails, the result is
        // false although x has already changed.
        case PieceAttribute::Position: return r.Read(x) && r.Read(y);
        case PieceAttribute::Scale: return r.Read(scale);
        case PieceAttribute::Name: return r.Read(name);
        }
        return false;
    }
};

class Group : public StorageEx::Collections::List<Piece> {
public:
    Group() : List("Group") {}
    // Makes the child for an element name, ignoring case, so "piece" works too. Any other name
    // yields null.
    StorageEx::EntityPtr Allocate(std::string_view type) override {
        return StorageEx::SameNameIgnoringCase(type, "Piece") ? std::make_shared<Piece>() : nullptr;
    }
};

class Board : public StorageEx::Collections::List<Group> {
public:
    Board() : List("Board") {}
    // Accepts groups only, which fixes the nesting at Board, then Group, then Piece.
    StorageEx::EntityPtr Allocate(std::string_view type) override {
        return StorageEx::SameNameIgnoringCase(type, "Group") ? std::make_shared<Group>() : nullptr;
    }
};

// Used to measure the growing board and to make XmlText, both outside the timed loops.
std::string WriteXml(Board& board) {
    IO::MemoryStream out;
    StorageEx::Serialization::XmlSerializer::Serialize(&out, nullptr, &board);
    return out.data();
}

Board& XmlData() {
    static Board board = [] {
        Board b;
        static const char* const names[] = {"red circle", "big square", "tiny star", "blue"};
        int id = 0;
        // Adds groups of 20 pieces until the document is large enough.
        while (true) {
            auto g = std::make_shared<Group>();
            for (int k = 0; k < 20; ++k, ++id) {
                auto p = std::make_shared<Piece>();
                p->id = id;
                // The moduli give varied but repeatable values. Piece 7 is a Square at (3.5,
                // -8.75) with scale 1.2 and the name "blue".
                p->kind = static_cast<PieceKind>(id % 3);
                p->x = static_cast<float>(id % 100) * 0.5f;
                p->y = -static_cast<float>(id % 37) * 1.25f;
                p->scale = 1.0f + static_cast<float>(id % 5) * 0.1f;
                p->name = names[id % 4];
                g->Add(p);
            }
            b.Add(g);
            // Measuring means serializing the whole board, so it is done once per 2000 pieces,
            // that is per 100 groups. The final piece count is therefore a multiple of 2000.
            if (id % 2000 == 0 && WriteXml(b).size() >= 1'000'000) break;
        }
        return b;
    }();
    return board;
}

const std::string& XmlText() {
    static const std::string text = WriteXml(XmlData());
    return text;
}

std::filesystem::path WriteTemp(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / name;
    // The temporary stream is closed at the end of this statement, so the bytes are written out
    // before the caller opens the path. Binary mode prevents line ending translation, which would
    // change the size.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Opens the file anew on each call, so the ceiling figures include opening and closing it.
std::string ReadFile(const std::filesystem::path& path) {
    IO::FileStream in(path, engine::FileStream::Mode::Read);
    return in.ReadToEnd();
}

// ---- benchmarks ----

void BM_TextBlock_Write(benchmark::State& state) {
    // Fetched before the loop because the first call builds the data, which must not be timed.
    Counters& list = BlockData();
    for (auto _ : state) {
        std::string out = list.GetData();
        benchmark::DoNotOptimize(out.data());
    }
    // This produces the "bytes_per_second" counter that RatioReporter collects.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BlockText().size()));
}

void BM_TextBlock_Read(benchmark::State& state) {
    const std::string& text = BlockText();
    for (auto _ : state) {
        // A fresh list per iteration means each read starts empty; destroying the records is part
        // of the measured time.
        Counters list;
        list.SetData(text);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_TextBlock_FileRead_Ceiling(benchmark::State& state) {
    const auto path = WriteTemp("playroom-bench-blocks.bytes", BlockText());
    for (auto _ : state) {
        std::string bytes = ReadFile(path);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * BlockText().size()));
    std::filesystem::remove(path);
}

void BM_Xml_Write(benchmark::State& state) {
    Board& board = XmlData();
    for (auto _ : state) {
        // Into a stream, as the peer prints into one, with no copy of the document after.
        IO::MemoryStream out;
        StorageEx::Serialization::XmlSerializer::Serialize(&out, nullptr, &board);
        benchmark::DoNotOptimize(out.data().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * XmlText().size()));
}

void BM_Xml_Read(benchmark::State& state) {
    const std::string& text = XmlText();
    for (auto _ : state) {
        IO::MemoryStream in(text, false);
        // As in the text block read, freeing the previous result is timed, which also holds for
        // the document in the pugixml peer.
        Board board;
        StorageEx::Serialization::XmlSerializer::Deserialize(&in, nullptr, &board);
        benchmark::DoNotOptimize(board.Count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Xml_PugixmlParse_Peer(benchmark::State& state) {
    const std::string& text = XmlText();
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a private copy, so the shared text stays intact for the next
        // iteration.
        doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Xml_PugixmlPrint_Peer(benchmark::State& state) {
    pugi::xml_document doc;
    // Parsed once outside the loop, leaving only the printing to be timed.
    doc.load_buffer(XmlText().data(), XmlText().size());
    for (auto _ : state) {
        std::ostringstream out;
        doc.save(out, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
        benchmark::DoNotOptimize(out.tellp());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * XmlText().size()));
}

void BM_Xml_FileRead_Ceiling(benchmark::State& state) {
    const auto path = WriteTemp("playroom-bench-storage.xml", XmlText());
    for (auto _ : state) {
        std::string bytes = ReadFile(path);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * XmlText().size()));
    std::filesystem::remove(path);
}

// main looks results up by these function names. After a rename without changing the strings
// there, the ratio line silently disappears.
BENCHMARK(BM_TextBlock_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBlock_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBlock_FileRead_Ceiling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_PugixmlParse_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_PugixmlPrint_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Xml_FileRead_Ceiling)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's bytes per second for the closing ratios: with repetitions, the
// fastest one, since other load on the machine only ever slows a run down. On a shared machine
// run --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates such as the mean or deviation over repetitions are not runs and would
            // distort the maximum.
            if (run.run_type == Run::RT_Aggregate) continue;
            auto it = run.counters.find("bytes_per_second");
            if (it == run.counters.end()) continue;
            // A new name starts at 0, so its first rate is taken. Repetitions at 400, 500 and 450
            // MB/s leave 500.
            double& rate = rates[run.run_name.function_name];
            rate = std::max(rate, it->second.value);
        }
    }
    std::map<std::string, double> rates;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Checks for the name first, so a benchmark that did not run gives 0 and adds no entry.
    auto mb = [&](const char* name) { return reporter.rates.count(name) ? reporter.rates[name] / 1e6 : 0.0; };
    auto ratio = [&](const char* label, const char* a, const char* b) {
        // Prints nothing unless both sides ran, which suits filtered runs and avoids dividing by
        // zero. 300 against 600 MB/s prints 0.50.
        if (mb(a) > 0 && mb(b) > 0) std::printf("%-44s %8.1f MB/s vs %8.1f MB/s = %.2f\n", label, mb(a), mb(b), mb(a) / mb(b));
    };
    // Builds either data set here if a filter skipped the benchmarks that use it.
    std::printf("\nblock file %zu bytes, XML document %zu bytes\n", BlockText().size(), XmlText().size());
    ratio("text blocks write / plain file read", "BM_TextBlock_Write", "BM_TextBlock_FileRead_Ceiling");
    ratio("text blocks read / plain file read", "BM_TextBlock_Read", "BM_TextBlock_FileRead_Ceiling");
    ratio("XML storage read / pugixml parse", "BM_Xml_Read", "BM_Xml_PugixmlParse_Peer");
    ratio("XML storage write / pugixml print", "BM_Xml_Write", "BM_Xml_PugixmlPrint_Peer");
    ratio("XML storage read / plain file read", "BM_Xml_Read", "BM_Xml_FileRead_Ceiling");
    benchmark::Shutdown();
    return 0;
}
