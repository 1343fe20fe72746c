/*
 * Builds the request batches and headers for the account calls and reads the replies, keeping no
 * state of its own: the caller passes in the id counter. AsTable, ErrorOf and ResultTable pick a
 * reply apart, and SignInFailure and FormFailure build on them to give either nothing, for
 * success, or the text to show. A missing field or one of the wrong kind comes out as null,
 * nullopt or an empty text, so callers can pass in whatever the server sent.
 */
#include "src/account/AccountProtocol.h"

#include <cmath>
#include <regex>

#include "engine/core/Format.h"
#include "src/foundation/HashtableExtensions.h"

namespace CommonScripts {

namespace {
// Cuts blanks at both ends and keeps those inside; a text of blanks alone gives an empty one.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // pattern is not replaced again and the loop ends. The pattern must not be empty, as that
    // would match at every position.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A value of an error's data: a text, or a list of a format and the value for its "%s".
std::string DataText(const Value& value) {
    if (value.is<std::u16string>()) return value.utf8();
    // A list such as ["at least %s signs", 6] gives "at least 6 signs". Items after the second are
    // ignored, and a list that is too short or has no text in front gives an empty text.
    if (const ListPtr* list = value.tryGet<ListPtr>(); list && *list && (*list)->size() >= 2) {
        const List& items = **list;
        if (items[0].is<std::u16string>()) return ReplaceAll(items[0].utf8(), "%s", AccountProtocol::Text(items[1]));
    }
    return {};
}
} // namespace

// Makes one request per method. Each gets its own copy of the parameter table, so later changes to
// the caller's table do not reach the batch, and a missing or null table becomes an empty
// "params".
Value AccountProtocol::BuildBatch(const std::vector<std::string>& methods, const std::vector<TablePtr>& params,
                                  int& id) {
    auto batch = std::make_shared<List>();
    batch->reserve(methods.size());
    for (size_t i = 0; i < methods.size(); ++i) {
        auto copy = std::make_shared<Table>();
        if (i < params.size() && params[i])
            for (const auto& [key, value] : *params[i]) copy->set(key, value);
        auto request = std::make_shared<Table>(4);
        request->set(Value("params"), Value(copy));
        request->set(Value("jsonrpc"), Value("2.0"));
        // Raised before use: from 0, two methods get 1 and 2, and id is left at 2, the last one
        // given out. RequestRoutine relies on this when it works out firstId.
        request->set(Value("id"), Value(static_cast<std::int32_t>(++id)));
        request->set(Value("method"), Value(methods[i]));
        batch->push_back(Value(request));
    }
    return Value(batch);
}

// The user key is ignored unless asked for, so registration can go out without that header.
HttpHeaders AccountProtocol::Headers(const std::string& accessKey, bool withUserKey, const std::string& userKey) {
    HttpHeaders headers{{"X-AccessKey", accessKey}, {"X-Accept-Language", AcceptLanguage}};
    if (withUserKey) headers.emplace_back("X-UserKey", userKey);
    return headers;
}

// Walks a fixed list of fields, so the lines come in this order whatever the table's own order,
// and unknown fields are left out. {"password": "too short", "email": "is taken"} gives "email is
// taken" and, on the next line, "password too short". "message" is added without its name, and the
// final Trim removes the line break in front of the first field.
std::string AccountProtocol::ParseErrorHash(const Value& data) {
    const Table* table = AsTable(data);
    if (!table) return {};
    std::string text;
    for (const char* key :
         {"email", "new_email", "password", "new_password", "locale", "login", "verification_key", "message"}) {
        const Value* value = table->find(Value(key));
        if (!value) continue;
        if (std::string(key) != "message") text += std::string("\n") + key + " ";
        text += DataText(*value);
    }
    return Trim(text);
}

// The whole text must match. The domain is either four numbers up to 255 or a dotted name whose
// last part has two to four letters, so "info" passes there and "museum" does not. The pattern is
// static because compiling it is costly.
bool AccountProtocol::IsValidEmail(const std::optional<std::string>& email) {
    if (!email) return false;
    static const std::regex kEmail(
        R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)");
    return std::regex_match(*email, kEmail);
}

// Pads short ids to eight characters with the start of the key: "1234" with key "abcdef" gives
// "1234@abc", while "1234567" gives "1234567@" with no key part. A key that is too short just
// gives a shorter result.
std::string AccountProtocol::ShownUserId(const std::string& userId, const std::string& userKey) {
    std::string shown = userId + "@";
    if (shown.size() < 8) shown += userKey.substr(0, 8 - shown.size());
    return shown;
}

// The pointer is borrowed from the value and must not outlive the table it holds. A value holding
// a null table pointer gives nullptr too.
const Table* AccountProtocol::AsTable(const Value& reply) {
    const TablePtr* table = reply.tryGet<TablePtr>();
    return table && *table ? table->get() : nullptr;
}

const Value* AccountProtocol::ErrorOf(const Table& reply) {
    const Value* error = reply.find(Value("error"));
    return error && !error->isNull() ? error : nullptr;
}

// Returns the shared pointer, so the result may be kept after the reply is gone.
TablePtr AccountProtocol::ResultTable(const Table& reply) {
    const Value* result = reply.find(Value("result"));
    const TablePtr* table = result ? result->tryGet<TablePtr>() : nullptr;
    return table ? *table : nullptr;
}

// Missing and null are sorted out first, so a caller can tell "no number" from a real 0. A value
// that cannot be cast gives nullopt as well.
std::optional<std::int32_t> AccountProtocol::ReadInt(const Table& table, const char* key) {
    const Value* value = table.find(Value(key));
    if (!value || value->isNull()) return std::nullopt;
    try {
        return HashtableExtensions::GetInt(table, Value(key), 0);
    } catch (const ValueCastError&) {
        return std::nullopt;
    }
}

// Lets ids and error values arrive as text or as a number. A byte prints as its digits, 65 as "65"
// and not "A", because to_string takes it as an integer. Kinds not listed give an empty text.
std::string AccountProtocol::Text(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::String: return value.utf8();
    case Value::Kind::Byte: return std::to_string(value.get<std::uint8_t>());
    case Value::Kind::Int16: return std::to_string(value.get<std::int16_t>());
    case Value::Kind::UInt16: return std::to_string(value.get<std::uint16_t>());
    case Value::Kind::Int32: return std::to_string(value.get<std::int32_t>());
    case Value::Kind::UInt32: return std::to_string(value.get<std::uint32_t>());
    case Value::Kind::Int64: return std::to_string(value.get<std::int64_t>());
    case Value::Kind::UInt64: return std::to_string(value.get<std::uint64_t>());
    case Value::Kind::Float32: return engine::ToText(value.get<float>());
    case Value::Kind::Float64: return engine::ToText(value.get<double>());
    default: return {};
    }
}

std::optional<std::string> AccountProtocol::SignInFailure(const Value& reply) {
    const Table* table = AsTable(reply);
    if (!table) return std::string(AccountError::Connection);
    const Value* error = ErrorOf(*table);
    if (!error) return std::nullopt;
    const Table* errorTable = AsTable(*error);
    if (!errorTable) return std::string("0");
    const Value* data = errorTable->find(Value("data"));
    // Field texts take precedence over the numeric code. Without a data table the code itself
    // becomes the message, so 401 gives "401", and a missing code gives "0".
    if (data && AsTable(*data)) return ParseErrorHash(*data);
    return std::to_string(ReadInt(*errorTable, "code").value_or(0));
}

// Unlike SignInFailure it does not fall back to the code, so an error with no readable data gives
// an empty text. Callers must therefore test whether there is a value, not whether the text is
// empty.
std::optional<std::string> AccountProtocol::FormFailure(const Value& reply) {
    const Table* table = AsTable(reply);
    if (!table) return std::string(AccountError::Connection);
    const Value* error = ErrorOf(*table);
    if (!error) return std::nullopt;
    const Table* errorTable = AsTable(*error);
    return errorTable ? ParseErrorHash(errorTable->get(Value("data"))) : std::string();
}

} // namespace CommonScripts
