// Encode and decode speed of the value codecs on a ~1 MB preference-like tree, beside
// msgpack-c++ (the fast peer: packing and unpacking its own dynamic object tree of the same data),
// nlohmann::json's MessagePack and a plain copy of the encoded bytes. Throughput is reported in MB/s
// of encoded BinMsg bytes, so that every codec is measured against the same amount of data; the
// closing lines give each codec's speed as a ratio to msgpack-c++ on the same tree.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <string>

#include <msgpack.hpp>
#include <nlohmann/json.hpp>

#include "src/foundation/BOR.h"
#include "src/foundation/BinMsg.h"
#include "src/foundation/CBOR.h"

namespace {

// Queued usage events and per-game flags, the shape of the app's biggest stores.
struct Trees {
    Value built;  // kept, so that freeing it leaves no fragmented heap under the timed runs
    Value value;
    nlohmann::json json;
    std::size_t binMsgBytes = 0;
};

const Trees& Tree() {
    static const Trees trees = [] {
        static const char* const games[] = {"cars", "shapes", "coloring", "robot", "sizes", "lullaby", "animals"};
        static const char* const names[] = {"start_game", "level_complete", "tut_Main_menu_tap_button", "download",
                                            "session_start", "popup_shown"};
        Trees t;
        t.value = Value::NewTable();
        t.json = nlohmann::json::object();
        Value events = Value::NewList();
        nlohmann::json jevents = nlohmann::json::array();
        for (int i = 0; t.binMsgBytes < 1'000'000; ++i) {
            Value e = Value::NewTable();
            nlohmann::json je = nlohmann::json::object();
            auto put = [&](const char* key, const Value& v, nlohmann::json jv) {
                e.table().set(Value(key), v);
                je[key] = std::move(jv);
            };
            const std::string game = games[i % 7];
            const std::string label = "label_" + std::to_string(i % 300);
            put("event", Value(names[i % 6]), names[i % 6]);
            put("game_type", Value(game), game);
            put("session", Value(i / 40), i / 40);
            put("index", Value(i), i);
            put("time", Value(1'700'000'000.0 + i * 1.25), 1'700'000'000.0 + i * 1.25);
            put("score", Value(static_cast<float>(i % 1000) * 0.5f), static_cast<float>(i % 1000) * 0.5f);
            put("label", Value(label), label);
            put("first", Value(i % 11 == 0), i % 11 == 0);
            Value props = Value::NewTable();
            nlohmann::json jprops = nlohmann::json::object();
            props.table().set(u"level", i % 50);
            jprops["level"] = i % 50;
            props.table().set(u"stars", i % 4);
            jprops["stars"] = i % 4;
            props.table().set(u"device", u"PC");
            jprops["device"] = "PC";
            put("props", props, jprops);
            Value tags = Value::NewList();
            nlohmann::json jtags = nlohmann::json::array();
            for (int k = 0; k < 3; ++k) {
                const std::string tag = "tag" + std::to_string((i + k) % 20);
                tags.list().push_back(Value(tag));
                jtags.push_back(tag);
            }
            put("tags", tags, jtags);
            events.list().push_back(e);
            jevents.push_back(std::move(je));
            if (i % 2048 == 2047) t.binMsgBytes = BinMsg::Encode(events).size();
        }
        t.value.table().set(u"events", events);
        t.json["events"] = std::move(jevents);
        // Laid out in memory as a store loaded from its file holds it (and as msgpack-c++'s unpacked
        // tree is), not interleaved with the JSON nodes built beside it above.
        const auto bytes = BinMsg::Encode(t.value);
        t.built = t.value;
        t.value = BinMsg::Decode(bytes);
        t.binMsgBytes = bytes.size();
        return t;
    }();
    return trees;
}

void Report(benchmark::State& state, std::size_t encodedSize) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Tree().binMsgBytes));
    state.counters["encoded_bytes"] = static_cast<double>(encodedSize);
}

template <class Encode>
void EncodeLoop(benchmark::State& state, Encode encode) {
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = encode();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    Report(state, size);
}

// Decoding is timed up to the finished tree; every decoder's tree (msgpack-c++'s zone too) is freed
// with the clock stopped, since freeing belongs to whoever later drops the tree.
template <class Bytes, class Decode>
void DecodeLoop(benchmark::State& state, const Bytes& bytes, Decode decode) {
    for (auto _ : state) {
        auto v = decode(bytes);
        benchmark::DoNotOptimize(v);
        state.PauseTiming();
        { auto drop = std::move(v); }
        state.ResumeTiming();
    }
    Report(state, bytes.size());
}

void BM_BinMsgEncode(benchmark::State& state) {
    EncodeLoop(state, [] { return BinMsg::Encode(Tree().value, static_cast<int>(Tree().binMsgBytes) + 32); });
}
void BM_BinMsgDecode(benchmark::State& state) {
    DecodeLoop(state, BinMsg::Encode(Tree().value), [](const auto& b) { return BinMsg::Decode(b); });
}
void BM_BorEncode(benchmark::State& state) {
    EncodeLoop(state, [] { return BOR::Encode(Tree().value); });
}
void BM_BorDecode(benchmark::State& state) {
    DecodeLoop(state, BOR::Encode(Tree().value), [](const auto& b) { return BOR::Decode(b); });
}
void BM_CborEncode(benchmark::State& state) {
    EncodeLoop(state, [] { return CBOR::Encode(Tree().value, true); });
}
void BM_CborDecode(benchmark::State& state) {
    DecodeLoop(state, CBOR::Encode(Tree().value, true), [](const auto& b) { return CBOR::Decode(b); });
}
void BM_MessagePackEncode(benchmark::State& state) {
    EncodeLoop(state, [] { return nlohmann::json::to_msgpack(Tree().json); });
}
void BM_MessagePackDecode(benchmark::State& state) {
    DecodeLoop(state, nlohmann::json::to_msgpack(Tree().json), [](const auto& b) { return nlohmann::json::from_msgpack(b); });
}

// msgpack-c++'s own dynamic tree of the same data, kept alive by its zone.
struct MsgpackTree {
    std::vector<std::uint8_t> bytes;
    msgpack::object_handle handle;
};

const MsgpackTree& MsgpackData() {
    static const MsgpackTree tree = [] {
        MsgpackTree t;
        t.bytes = nlohmann::json::to_msgpack(Tree().json);
        t.handle = msgpack::unpack(reinterpret_cast<const char*>(t.bytes.data()), t.bytes.size());
        return t;
    }();
    return tree;
}

void BM_MsgpackCxxPack_Peer(benchmark::State& state) {
    const msgpack::object& root = MsgpackData().handle.get();
    std::size_t size = 0;
    for (auto _ : state) {
        msgpack::sbuffer out(Tree().binMsgBytes * 2);
        msgpack::pack(out, root);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, size);
}
void BM_MsgpackCxxUnpack_Peer(benchmark::State& state) {
    const auto& bytes = MsgpackData().bytes;
    for (auto _ : state) {
        msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        benchmark::DoNotOptimize(handle.get().via.map.size);
        state.PauseTiming();
        { auto drop = std::move(handle); }
        state.ResumeTiming();
    }
    Report(state, bytes.size());
}

void BM_Memcpy(benchmark::State& state) {
    const auto bytes = BinMsg::Encode(Tree().value);
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    Report(state, bytes.size());
}

BENCHMARK(BM_BinMsgEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinMsgDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BorEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BorDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CborEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CborDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagePackEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagePackDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgpackCxxPack_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgpackCxxUnpack_Peer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration for the closing ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Decoded trees are freed between timed runs. With glibc's sliding thresholds the heap is handed
    // back to the system after a free and big blocks get fresh mappings, so a run would time page
    // faults, and how many depended on which benchmark ran first (the first decode ran at half speed).
    // Fixed thresholds keep the heap in place, so every codec and the peer start from the same state.
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    Tree();  // built before timing starts
    MsgpackData();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both sides handle the same tree, so the ratio of times is the ratio of speeds.
    auto ratio = [&](const char* label, const char* ours, const char* peer) {
        if (!reporter.seconds.count(ours) || !reporter.seconds.count(peer)) return;
        const double a = reporter.seconds[ours], b = reporter.seconds[peer];
        std::printf("%-36s %8.3f ms vs %8.3f ms = %.2fx msgpack-c++\n", label, a * 1e3, b * 1e3, b / a);
    };
    std::printf("\ntree: %zu BinMsg bytes, %zu MessagePack bytes\n", Tree().binMsgBytes, MsgpackData().bytes.size());
    ratio("BinMsg encode / msgpack-c++ pack", "BM_BinMsgEncode", "BM_MsgpackCxxPack_Peer");
    ratio("BinMsg decode / msgpack-c++ unpack", "BM_BinMsgDecode", "BM_MsgpackCxxUnpack_Peer");
    ratio("BOR encode / msgpack-c++ pack", "BM_BorEncode", "BM_MsgpackCxxPack_Peer");
    ratio("BOR decode / msgpack-c++ unpack", "BM_BorDecode", "BM_MsgpackCxxUnpack_Peer");
    ratio("CBOR encode / msgpack-c++ pack", "BM_CborEncode", "BM_MsgpackCxxPack_Peer");
    ratio("CBOR decode / msgpack-c++ unpack", "BM_CborDecode", "BM_MsgpackCxxUnpack_Peer");
    ratio("nlohmann encode / msgpack-c++ pack", "BM_MessagePackEncode", "BM_MsgpackCxxPack_Peer");
    ratio("nlohmann decode / msgpack-c++ unpack", "BM_MessagePackDecode", "BM_MsgpackCxxUnpack_Peer");
    ratio("memcpy / msgpack-c++ unpack", "BM_Memcpy", "BM_MsgpackCxxUnpack_Peer");
    benchmark::Shutdown();
    return 0;
}
