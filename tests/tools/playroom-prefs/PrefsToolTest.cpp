// playroom-prefs: JSON mapping and the command line's answers to good and bad files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "src/foundation/BinMsg.h"
#include "tools/playroom-prefs/PrefsCommand.h"
#include "tools/playroom-prefs/PrefsJson.h"

namespace {

namespace fs = std::filesystem;
using prefs_tool::FromJson;
using prefs_tool::Json;
using prefs_tool::ToJson;

// Gives each test its own temp folder, helpers that put input files there, and a way to run the
// command in-process with its output and error text captured.
class PrefsToolTest : public ::testing::Test {
protected:
    PrefsToolTest() {
        // A random number in the name keeps tests that run in parallel from sharing a folder.
        dir_ = fs::temp_directory_path() / ("playroom-prefs-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    ~PrefsToolTest() override { fs::remove_all(dir_); }

    // Binary mode keeps the bytes exactly as given, which the encoded stores and the deliberately
    // broken inputs depend on.
    fs::path File(const std::string& name, const std::string& content) const {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    // Encodes the value with BinMsg directly, so the show command is tested on a store that its
    // own write command did not produce.
    fs::path Store(const std::string& name, const Value& v) const {
        const auto bytes = BinMsg::Encode(v);
        return File(name, std::string(bytes.begin(), bytes.end()));
    }
    // Clears both streams first, so that a check after several runs sees only the text of the last
    // one.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return prefs_tool::Run(args, out_, err_);
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

// A table with values that plain JSON would blur or lose, so a round trip shows whether the
// mapping keeps the kind as well as the content. Comparing it with its copy needs an equality that
// holds two NaNs equal.
Value Sample() {
    Value t = Value::NewTable();
    Table& m = t.table();
    m.set(u"int", 7);
    m.set(u"text", u"\u00E9t\u00E9");
    m.set(u"flag", true);
    m.set(u"none", Value());
    m.set(u"half", 0.5);
    // Without a fraction this could come back as an integer, just as the small long below could
    // come back as a plain int.
    m.set(u"whole double", 2.0);
    m.set(u"float", std::nanf(""));
    // 2 to the power of 40 does not fit in 32 bits.
    m.set(u"long", std::int64_t{1} << 40);
    m.set(u"small long", std::int64_t{3});
    // Above the largest signed 64-bit value, about 9.22e18, so it has to stay unsigned all the
    // way.
    m.set(u"big", std::uint64_t{18000000000000000000ull});
    m.set(u"byte", std::uint8_t{9});
    m.set(u"char", u'x');
    m.set(u"when", DateTime::FromParts(2020, 5, 6, 7, 8, 9, DateTimeKind::Utc));
    m.set(u"pos", engine::Vector3{1, 2, 3});
    m.set(u"tint", engine::Color32{1, 2, 3, 4});
    m.set(u"box", engine::Bounds{{0, 1, 2}, {0.5f, 0.5f, 1}});
    // JSON object keys are strings, so the integer key needs another form, and a real key named
    // $type must not be read as a type tag.
    auto odd = std::make_shared<Table>();
    odd->set(5, u"int key");
    odd->set(u"$type", u"a key that looks like a tag");
    m.set(u"odd", odd);
    m.set(u"list", Value(std::make_shared<List>(List{1, u"a", Value()})));
    m.set(u"strings", ValueTraits<std::vector<std::u16string>>::make({u"a", u"b"}));
    // A two-dimensional array: the lengths 2 and 2 go with a flat list of four items.
    m.set(u"grid", Value(std::make_shared<Array>(TypeDesc::Of(Value::Kind::Int32), std::vector<std::int32_t>{2, 2},
                                                  std::vector<Value>{1, 2, 3, 4})));
    // An array whose elements are arrays themselves, unlike the grid above.
    m.set(u"nested", Value(Array::Make(TypeDesc::ArrayOf(TypeDesc::Of(Value::Kind::Float32)),
                                       {Value(Array::Make(TypeDesc::Of(Value::Kind::Float32), {1.5f}))})));
    // Two items, so that a mapping which reversed the order would be noticed.
    auto stack = std::make_shared<Stack>();
    stack->Push(1);
    stack->Push(2);
    m.set(u"stack", stack);
    auto queue = std::make_shared<Queue>();
    queue->Enqueue(u"q");
    m.set(u"queue", queue);
    return t;
}

// The spot checks pin the JSON form that users see, with text in UTF-8 and tagged objects for
// dates and NaN. The last check goes through dump and parse, so the mapping must survive as text
// and not only in memory.
TEST_F(PrefsToolTest, JsonMappingKeepsEveryKind) {
    const Value sample = Sample();
    const Json json = ToJson(sample);
    EXPECT_EQ(json.at("int"), 7);
    EXPECT_EQ(json.at("text"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(json.at("half"), 0.5);
    EXPECT_EQ(json.at("when").at("utc"), "2020-05-06T07:08:09Z");
    EXPECT_EQ(json.at("float").at("value"), "NaN");
    EXPECT_EQ(FromJson(Json::parse(json.dump())), sample);
}

TEST_F(PrefsToolTest, ShowPrintsAStoreAsJson) {
    const fs::path store = Store("prefs-user-prefs.txt", Sample());
    ASSERT_EQ(Run({"show", store.string()}), 0) << err_.str();
    EXPECT_EQ(FromJson(Json::parse(out_.str())), Sample());
}

TEST_F(PrefsToolTest, WriteMakesAStoreFromJson) {
    // The plain number becomes an int, while the tagged array names its element type.
    const fs::path json = File("in.json", R"({"launches": 3, "name": "x", "ids": {"$type": "array", "element": "int32", "items": [1, -5]}})");
    const fs::path store = dir_ / "prefs-user.txt";
    ASSERT_EQ(Run({"write", json.string(), store.string()}), 0) << err_.str();
    std::ifstream in(store, std::ios::binary);
    // The extra parentheses around the first iterator stop the line from being parsed as a
    // function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Value root = BinMsg::Decode(bytes);
    EXPECT_EQ(root.table().get(u"launches"), Value(3));
    EXPECT_EQ(root.table().get(u"ids"), Value(Array::Make(TypeDesc::Of(Value::Kind::Int32), {1, -5})));
}

TEST_F(PrefsToolTest, BadInputGetsAMessageAndANonZeroExit) {
    // Well-formed data with the wrong root, so it gets past decoding and fails on the table check.
    const auto list = BinMsg::Encode(Value(std::make_shared<List>()));
    auto truncated = BinMsg::Encode(Sample());
    // Half of a valid store, so it begins correctly and breaks off partway.
    truncated.resize(truncated.size() / 2);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Exit code 1 is for a wrong command line, 2 for input that cannot be read or understood, and
    // 3 for valid JSON whose value cannot be stored. The input files are written while this table
    // is built, before the first run.
    const std::vector<Case> cases = {
        {"no arguments", {}, 1, "usage"},
        {"unknown command", {"dump", "x"}, 1, "usage"},
        {"missing file", {"show", (dir_ / "absent.txt").string()}, 2, "cannot open"},
        {"not a store", {"show", File("picture.png", "\x89PNG\r\n\x1a\n0000").string()}, 2, "not a preference store"},
        {"too short", {"show", File("short.txt", std::string(6, '\0')).string()}, 2, "not a preference store"},
        {"root not a table", {"show", File("list.txt", std::string(list.begin(), list.end())).string()}, 2, "not a table"},
        {"damaged", {"show", File("damaged.txt", std::string(truncated.begin(), truncated.end())).string()}, 2, "damaged"},
        {"invalid json", {"write", File("bad.json", "{").string(), (dir_ / "o.txt").string()}, 2, "not valid JSON"},
        {"json root not an object", {"write", File("arr.json", "[1]").string(), (dir_ / "o.txt").string()}, 2, "JSON object"},
        {"unknown type tag", {"write", File("tag.json", R"({"a": {"$type": "blob"}})").string(), (dir_ / "o.txt").string()}, 2, "blob"},
        {"date the format cannot hold",
         {"write", File("date.json", R"({"a": {"$type": "date", "utc": "2100-01-01T00:00:00Z"}})").string(), (dir_ / "o.txt").string()},
         3, "date-time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.args), c.code);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
    }
    // The four failing write cases share this output path, and none may leave a file there.
    EXPECT_FALSE(fs::exists(dir_ / "o.txt"));
}

} // namespace
