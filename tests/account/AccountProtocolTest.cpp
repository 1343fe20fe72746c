// The account server's wire rules on their own: bytes of a batch, headers, error texts, checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "src/account/AccountProtocol.h"
#include "src/foundation/BOR.h"

using namespace CommonScripts;

namespace {

// Puts the raw characters after the head bytes, with no terminating zero, so the length has to be
// part of the head.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> head, const std::string& text = "") {
    std::vector<std::uint8_t> out(head);
    out.insert(out.end(), text.begin(), text.end());
    return out;
}
void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& part) {
    to.insert(to.end(), part.begin(), part.end());
}

Value TableOf(std::initializer_list<std::pair<const char*, Value>> entries) {
    Value table = Value::NewTable();
    for (const auto& [key, value] : entries) table.table().set(Value(key), value);
    return table;
}
Value ListOf(std::initializer_list<Value> items) {
    Value list = Value::NewList();
    for (const Value& item : items) list.list().push_back(item);
    return list;
}

// Fixes the encoding byte for byte, including the order of the keys within a request: params,
// jsonrpc, id, method.
TEST(AccountBatch, TwoRequestsEncodeToTheServersBytes) {
    int id = 0;
    const Value batch = AccountProtocol::BuildBatch({"user/sign_out", "misc/server_time"}, {}, id);
    // The counter is raised before use, so the requests got 1 and 2 and it is left at the last id
    // given out.
    EXPECT_EQ(id, 2);

    std::vector<std::uint8_t> expected{0x00, 0xA2};
    // First request: every key and string in full; each enters the ring of recent strings.
    Append(expected, Bytes({0xC4, 0x46}, "params"));
    Append(expected, Bytes({0xC0, 0x47}, "jsonrpc"));
    Append(expected, Bytes({0x43}, "2.0"));
    Append(expected, Bytes({0x42}, "id"));
    Append(expected, Bytes({0x01, 0x46}, "method"));
    // The byte before a string is 0x40 plus its length: 13 characters here give 0x4D, as 6 gave
    // 0x46 for params. Six strings are now in the ring. A reference is 0x80 plus the distance
    // back, so below 0x86 is params, 0x85 jsonrpc, 0x84 the version, 0x83 id and 0x82 method. The
    // distances fit only if a reference does not enter the ring again.
    Append(expected, Bytes({0x4D}, "user/sign_out"));
    // Second request: the repeated keys and "2.0" are references back into the ring.
    Append(expected, Bytes({0xC4, 0x86, 0xC0, 0x85, 0x84, 0x83, 0x02, 0x82, 0x50}, "misc/server_time"));

    EXPECT_EQ(BOR::Encode(batch), expected);
}

TEST(AccountBatch, ParamsAreCopiedAndIdsContinueAcrossBatches) {
    auto params = std::make_shared<Table>();
    params->set(Value("book"), Value("7"));
    params->set(Value("rate"), Value(4.5f));
    int id = 5;
    // Two methods but one parameter table: parameters are matched by position, and the second
    // method has none.
    const Value batch = AccountProtocol::BuildBatch({"book/rate", "book/all"}, {params}, id);
    ASSERT_EQ(batch.list().size(), 2u);
    const Table& first = batch.list()[0].table();
    EXPECT_EQ(first.get(Value("id")), Value(6));
    EXPECT_EQ(batch.list()[1].table().get(Value("id")), Value(7));
    EXPECT_EQ(first.get(Value("method")), Value("book/rate"));
    // A copy: changing the caller's table later does not change what is sent.
    params->set(Value("rate"), Value(1.0f));
    EXPECT_EQ(first.get(Value("params")).table().get(Value("rate")), Value(4.5f));
    // A method without parameters sends an empty table.
    EXPECT_TRUE(batch.list()[1].table().get(Value("params")).table().empty());

    // The rate's 32-bit float on the wire: 0xFE and its four bytes, low first.
    const std::vector<std::uint8_t> bytes = BOR::Encode(first.get(Value("params")));
    // 4.5 is 1.125 times 4, which as a 32-bit float is 0x40900000; low byte first that gives 00 00
    // 90 40. The rate is encoded last, so these bytes and their marker end the output.
    const std::vector<std::uint8_t> tail(bytes.end() - 5, bytes.end());
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0xFE, 0x00, 0x00, 0x90, 0x40}));
}

TEST(AccountHeaders, UserKeyOnlyForCallsMadeForTheUser) {
    struct Case {
        const char* method;
        bool withUserKey;
    };
    const Case cases[] = {{"user/mobile_register", false}, {"user/sign_in", true}, {"user/register", true},
                          {"user/forgot_password", true},  {"user/sign_out", true}, {"book/all", true}};
    // Headers gets the decision as a flag; the method name only labels the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const HttpHeaders headers = AccountProtocol::Headers("access", c.withUserKey, "user-key");
        HttpHeaders expected{{"X-AccessKey", "access"}, {"X-Accept-Language", "ru"}};
        if (c.withUserKey) expected.emplace_back("X-UserKey", "user-key");
        EXPECT_EQ(headers, expected);
    }
}

TEST(AccountErrors, ErrorHashTexts) {
    struct Case {
        const char* name;
        Value data;
        std::string text;
    };
    // A field gives its key, a space and its text, and several fields are joined by line breaks in
    // the order email, login, verification_key, whatever the order in the table. A list holds a
    // format and its value: "must be at least %s characters" with 6 becomes "password must be at
    // least 6 characters". The message is added without a separator, so " try again" brings its
    // own space.
    const Case cases[] = {
        {"not a table", Value("oops"), ""},
        {"null", Value(), ""},
        {"format and value", TableOf({{"password", ListOf({Value("must be at least %s characters"), Value(6)})}}),
         "password must be at least 6 characters"},
        {"message after a field", TableOf({{"message", Value(" try again")}, {"email", Value("is taken")}}),
         "email is taken try again"},
        {"message alone", TableOf({{"message", Value("server busy")}}), "server busy"},
        {"fields in their fixed order",
         TableOf({{"login", Value("b")}, {"email", Value("a")}, {"verification_key", Value("c")}}),
         "email a\nlogin b\nverification_key c"},
        {"unknown keys ignored", TableOf({{"other", Value("x")}}), ""},
        {"a list of one item gives the key alone", TableOf({{"email", ListOf({Value("x")})}}), "email"},
        {"every %s replaced", TableOf({{"email", ListOf({Value("%s or %s"), Value("a")})}}), "email a or a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountProtocol::ParseErrorHash(c.data), c.text);
    }
}

TEST(AccountChecks, EmailAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"parent@example.com", true}, {"a@bc.co", true}, {"a@b.co", false},          {"first.last@mail.example.org", true},
        {"x-y@host.info", true},      {"p@10.0.0.1", true},      {"", false},
        {"parent", false},            {"parent@", false},        {"@example.com", false},
        {"parent@example", false},    {"par ent@example.com", false}, {"parent@example.c", false},
        {"parent@example.museum", false}, {"parent@@example.com", false},
    };
    for (const auto& [email, valid] : cases) EXPECT_EQ(AccountProtocol::IsValidEmail(std::string(email)), valid) << email;
    // A missing address counts as invalid, just like an empty one.
    EXPECT_FALSE(AccountProtocol::IsValidEmail(std::nullopt));
}

TEST(AccountChecks, ShownUserIdHasEightCharactersWhileTheIdIsShort) {
    // The key fills the id and its @ up to eight characters. "123@" has four, so four of the key
    // follow; "1234567@" has eight, so none do. A longer id is not cut and still gets its @, and a
    // short key such as "ab" leaves the result shorter than eight.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"123", "abcdefgh", "123@abcd"},         {"1234567", "abcdefgh", "1234567@"},
        {"123456789", "abcdefgh", "123456789@"}, {"12", "ab", "12@ab"},
        {"", "abcdefghij", "@abcdefg"},
    };
    for (const auto& [userId, key, shown] : cases) EXPECT_EQ(AccountProtocol::ShownUserId(userId, key), shown);
}

Value ErrorReply(Value error) { return TableOf({{"id", Value(1)}, {"error", std::move(error)}}); }

TEST(AccountReplies, SignInAndFormFailures) {
    const Value fieldData = TableOf({{"email", Value("is taken")}});
    struct Case {
        const char* name;
        Value reply;
        std::optional<std::string> signIn;
        std::optional<std::string> form;
    };
    // No value means success; an empty text is still a failure. Field data wins over the code in
    // both functions. Without usable data sign-in falls back to the code as text, for example
    // "401", and the form gives an empty text. A code that is not a number reads as 0, and a reply
    // that is not a table counts as a connection error.
    const Case cases[] = {
        {"success", TableOf({{"id", Value(1)}, {"result", Value::NewTable()}}), std::nullopt, std::nullopt},
        {"no reply", Value(), "connection_error", "connection_error"},
        {"a list", ListOf({Value(1)}), "connection_error", "connection_error"},
        {"error with field data", ErrorReply(TableOf({{"code", Value(400)}, {"data", fieldData}})), "email is taken",
         "email is taken"},
        {"error without data", ErrorReply(TableOf({{"code", Value(401)}, {"message", Value("no")}})), "401", ""},
        {"error whose data is text", ErrorReply(TableOf({{"code", Value(-32005)}, {"data", Value("x")}})), "-32005", ""},
        {"error code of another kind", ErrorReply(TableOf({{"code", Value("x")}})), "0", ""},
        {"null error is no error", TableOf({{"error", Value()}, {"result", Value::NewTable()}}), std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountProtocol::SignInFailure(c.reply), c.signIn);
        EXPECT_EQ(AccountProtocol::FormFailure(c.reply), c.form);
    }
}

TEST(AccountReplies, IntsOfAnotherKindReadAsMissing) {
    // Numbers are accepted and fractions cut off, so 7.9 reads as 7. The text "7" and true are not
    // converted; they give no value, the same as the absent key e.
    const Value table = TableOf({{"a", Value(7)}, {"b", Value(7.9)}, {"c", Value("7")}, {"d", Value(true)}});
    EXPECT_EQ(AccountProtocol::ReadInt(table.table(), "a"), 7);
    EXPECT_EQ(AccountProtocol::ReadInt(table.table(), "b"), 7);
    EXPECT_EQ(AccountProtocol::ReadInt(table.table(), "c"), std::nullopt);
    EXPECT_EQ(AccountProtocol::ReadInt(table.table(), "d"), std::nullopt);
    EXPECT_EQ(AccountProtocol::ReadInt(table.table(), "e"), std::nullopt);
}

} // namespace
