// Encode and decode speed of the value codecs on a ~1 MB preference-like tree, beside
// nlohmann::json's MessagePack on the same data and a plain copy of the encoded bytes.
// Throughput is reported in MB/s of encoded BinMsg bytes, so that every codec is measured
// against the same amount of data.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "src/foundation/BOR.h"
#include "src/foundation/BinMsg.h"
#include "src/foundation/CBOR.h"

namespace {

// Queued usage events and per-game flags, the shape of the app's biggest stores.
struct Trees {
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
        t.binMsgBytes = BinMsg::Encode(t.value).size();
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

template <class Bytes, class Decode>
void DecodeLoop(benchmark::State& state, const Bytes& bytes, Decode decode) {
    for (auto _ : state) {
        auto v = decode(bytes);
        benchmark::DoNotOptimize(v);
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
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace
