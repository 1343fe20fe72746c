/*
 * Answers batches of JSON-RPC calls about users held in memory, for a client that speaks BOR.
 * HandleRequest checks the access key, decodes the body, finds the caller by user key and passes
 * each table in the batch to Dispatch, which returns a result or error table. Replies are
 * collected in request order and encoded by Bor. One mutex covers the whole batch; Dispatch, the
 * Find methods and NewAccount rely on it being held already, while the public getters take it
 * themselves. A user must be made by user/mobile_register before the other methods work.
 */
#include "tools/playroom-server/AccountEndpoint.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <ctime>
#include <span>
#include <stdexcept>

#include "src/foundation/BOR.h"

namespace playroom_server {

namespace {
constexpr int kHashIterations = 20000;

// Writes two lowercase digits for each byte, high half first: 0xA7 splits into 10 and 7, so "a7".
std::string Hex(const unsigned char* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Gives two characters per byte, so 16 bytes make a 32-character key or salt. Throws when the
// generator fails, so no key or salt is made from an unfilled buffer.
std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes");
    return Hex(buffer.data(), bytes);
}

// The salt goes in as its hex text, not as the bytes that text stands for, so pass it exactly as
// stored. The 32-byte result becomes 64 hex characters.
std::string HashPassword(const std::string& password, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      kHashIterations, EVP_sha256(), sizeof out, out);
    return Hex(out, sizeof out);
}

// A missing key and a value of another kind both give an empty string, so callers can't tell them
// from an empty text.
std::string Text(const Table& params, const char* key) {
    const Value* value = params.find(Value(key));
    return value && value->is<std::u16string>() ? value->utf8() : std::string();
}

bool LooksLikeEmail(const std::string& email) {
    const size_t at = email.find('@');
    return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos && email.size() <= 64;
}

Value MakeTable(std::initializer_list<std::pair<const char*, Value>> entries) {
    auto table = std::make_shared<Table>(entries.size());
    for (const auto& [key, value] : entries) table->set(Value(key), value);
    return Value(table);
}

Value Result(const Value& id, Value result) {
    return MakeTable({{"jsonrpc", Value("2.0")}, {"id", id}, {"result", std::move(result)}});
}

Value Error(const Value& id, int code, const std::string& message, Value data = Value()) {
    Value error = MakeTable({{"code", Value(code)}, {"message", Value(message)}});
    if (!data.isNull()) error.table().set(Value("data"), std::move(data));
    return MakeTable({{"jsonrpc", Value("2.0")}, {"id", id}, {"error", error}});
}

// A field error as the client reads it: {"<field>": [format, value]} or {"<field>": text}.
Value FieldError(const Value& id, const char* field, Value text) {
    return Error(id, 400, "invalid parameters", MakeTable({{field, std::move(text)}}));
}

Value Formatted(const std::string& format, Value argument) {
    auto list = std::make_shared<List>();
    list->push_back(Value(format));
    list->push_back(std::move(argument));
    return Value(list);
}

// Checks shared by sign-up and the two changes; a null value when the password is fine.
Value PasswordProblem(const Value& id, const char* field, const std::string& password) {
    // Lengths 6 and 32 are both accepted; a length of 5 gives the list ["must be at least %s
    // characters", 6] under the field's name.
    if (password.size() < 6) return FieldError(id, field, Formatted("must be at least %s characters", Value(6)));
    if (password.size() > 32) return FieldError(id, field, Formatted("must be at most %s characters", Value(32)));
    return Value();
}

// Status 200 covers JSON-RPC errors too: they travel inside the body, and 403 and 400 are kept for
// requests refused before dispatch.
EndpointReply Bor(const Value& value) {
    const std::vector<std::uint8_t> bytes = BOR::Encode(value);
    return {200, std::string(bytes.begin(), bytes.end()), "application/octet-stream"};
}

Value Identity(const AccountEndpoint::Account& account) {
    return MakeTable({{"user_key", Value(account.userKey)},
                      {"user_id", Value(account.userId)},
                      {"partner_id", Value(0)},
                      {"email", Value(account.email)}});
}
} // namespace

EndpointReply AccountEndpoint::Handle(const std::string& body) { return HandleRequest(EndpointRequest{body, {}}); }

EndpointReply AccountEndpoint::HandleRequest(const EndpointRequest& request) {
    if (request.Header("X-AccessKey") != accessKey_) return {403, "access key refused", "text/plain"};
    Value batch;
    try {
        batch = BOR::Decode(std::span(reinterpret_cast<const std::uint8_t*>(request.body.data()), request.body.size()));
    } catch (const std::exception&) {
        return {400, "not a BOR message", "text/plain"};
    }
    const ListPtr* list = batch.tryGet<ListPtr>();
    if (!list || !*list || (*list)->empty()) return {400, "not a batch of requests", "text/plain"};

    // Held until the reply is encoded, so batches from several threads run one after another and
    // no other batch changes the caller's account meanwhile.
    std::lock_guard lock(mutex_);
    Received received;
    received.batch = batch;
    received.accessKey = request.Header("X-AccessKey");
    received.language = request.Header("X-Accept-Language");
    received.hadUserKey = request.headers.count("X-UserKey") > 0;
    received.userKey = request.Header("X-UserKey");
    // Null for an empty or unknown key. This isn't refused here, because the batch may begin with
    // a registration.
    Account* caller = FindByKey(received.userKey);
    auto replies = std::make_shared<List>();
    for (const Value& entry : **list) {
        const TablePtr* table = entry.tryGet<TablePtr>();
        if (!table || !*table) {
            // The bad entry still takes its place in the replies, with a null id, so positions
            // keep matching the requests; no method name is recorded for it.
            replies->push_back(Error(Value(), -32600, "invalid request"));
            continue;
        }
        const Value id = (*table)->get(Value("id"));
        const std::string method = Text(**table, "method");
        received.methods.push_back(method);
        const Value params = (*table)->get(Value("params"));
        // paramTable refers either to this empty table or into params, so both must live until
        // Dispatch returns. Missing or non-table params thus read as a table with no keys.
        const Table empty;
        const Table& paramTable = params.is<TablePtr>() && params.get<TablePtr>() ? params.table() : empty;
        replies->push_back(Dispatch(method, paramTable, caller, id));
        // A registration in the same batch makes its user the caller of what follows.
        if (method == "user/mobile_register" && !accounts_.empty()) caller = &accounts_.back();
    }
    received_.push_back(std::move(received));
    return Bor(replies->size() == 1 ? replies->front() : Value(replies));
}

Value AccountEndpoint::Dispatch(const std::string& method, const Table& params, Account* caller, const Value& id) {
    // Comes before the caller check, since a first-time client has no key to send.
    if (method == "user/mobile_register") return Result(id, Identity(NewAccount()));
    if (!caller) return Error(id, -32001, "unknown user key");

    if (method == "user/register") {
        const std::string email = Text(params, "email");
        const std::string password = Text(params, "password");
        if (!LooksLikeEmail(email)) return FieldError(id, "email", Value("is not a valid e-mail address"));
        if (Value problem = PasswordProblem(id, "password", password); !problem.isNull()) return problem;
        // The caller's own address passes this test and ends at the 409 below, which refuses a
        // user that has an e-mail already.
        if (Account* owner = FindByEmail(email); owner && owner != caller)
            return FieldError(id, "email", Formatted("%s is already registered", Value(email)));
        if (!caller->email.empty()) return Error(id, 409, "this user has an account already");
        caller->email = email;
        caller->salt = RandomHex(16);
        caller->passwordHash = HashPassword(password, caller->salt);
        caller->signedIn = true;
        return Result(id, Identity(*caller));
    }
    if (method == "user/sign_in") {
        // The account found by e-mail may differ from the caller. Later entries of this batch
        // still act for the caller; the client switches user by sending the returned user_key with
        // its next request.
        Account* account = FindByEmail(Text(params, "email"));
        if (!account || !PasswordMatches(*account, Text(params, "password")))
            return Error(id, 401, "wrong e-mail or password");
        account->signedIn = true;
        return Result(id, Identity(*account));
    }
    if (method == "user/forgot_password") {
        if (!FindByEmail(Text(params, "email"))) return FieldError(id, "email", Value("has no account"));
        ++forgotRequests_;
        return Result(id, Value(true));
    }
    if (method == "user/change_email") {
        const std::string email = Text(params, "new_email");
        // A user without a password fails here too, because PasswordMatches refuses an empty hash.
        if (!PasswordMatches(*caller, Text(params, "password"))) return FieldError(id, "password", Value("is wrong"));
        if (!LooksLikeEmail(email)) return FieldError(id, "new_email", Value("is not a valid e-mail address"));
        if (Account* owner = FindByEmail(email); owner && owner != caller)
            return FieldError(id, "new_email", Formatted("%s is already registered", Value(email)));
        caller->email = email;
        return Result(id, Value(true));
    }
    if (method == "user/change_password") {
        if (!PasswordMatches(*caller, Text(params, "password"))) return FieldError(id, "password", Value("is wrong"));
        const std::string password = Text(params, "new_password");
        if (Value problem = PasswordProblem(id, "new_password", password); !problem.isNull()) return problem;
        // A fresh salt makes the stored hash change even when the new password equals the old one.
        caller->salt = RandomHex(16);
        caller->passwordHash = HashPassword(password, caller->salt);
        return Result(id, Value(true));
    }
    if (method == "user/sign_out") {
        caller->signedIn = false;
        return Result(id, Value(true));
    }
    if (method == "book/favorite") {
        const std::string book = Text(params, "book");
        const Value* favorite = params.find(Value("favorite"));
        if (book.empty() || !favorite || !favorite->is<bool>()) return FieldError(id, "message", Value("book and favorite"));
        caller->favorites[book] = favorite->get<bool>();
        return Result(id, MakeTable({{"book", Value(book)}, {"favorite", *favorite}}));
    }
    if (method == "book/rate") {
        const std::string book = Text(params, "book");
        const Value* rate = params.find(Value("rate"));
        if (book.empty() || !rate || !rate->is<float>()) return FieldError(id, "message", Value("book and rate"));
        caller->rates[book] = rate->get<float>();
        return Result(id, MakeTable({{"book", Value(book)}, {"rate", *rate}}));
    }
    if (method == "book/all") return Result(id, MakeTable({{"books", Value::NewList()}}));
    if (method == "misc/server_time") return Result(id, Value(static_cast<std::int32_t>(std::time(nullptr))));
    if (method == "book/free_books") return Result(id, Value::NewList());
    if (method == "misc/versions") return Result(id, MakeTable({{"min_version", Value("1.0")}}));
    if (method == "ab/all") return Result(id, MakeTable({{"groups", Value::NewTable()}}));
    return Error(id, -32601, "method not found");
}

AccountEndpoint::Account* AccountEndpoint::FindByKey(const std::string& key) {
    if (key.empty()) return nullptr;
    for (Account& account : accounts_)
        if (account.userKey == key) return &account;
    return nullptr;
}

AccountEndpoint::Account* AccountEndpoint::FindByEmail(const std::string& email) {
    // Users that have not registered hold an empty e-mail; without this line an empty search would
    // return the first of them.
    if (email.empty()) return nullptr;
    for (Account& account : accounts_)
        if (account.email == email) return &account;
    return nullptr;
}

// Ids count up from 101, so the second user gets 102. The reference stays valid while more users
// are added, because push_back on a deque doesn't move its elements.
AccountEndpoint::Account& AccountEndpoint::NewAccount() {
    Account account;
    account.userKey = RandomHex(16);
    account.userId = nextUserId_++;
    accounts_.push_back(std::move(account));
    return accounts_.back();
}

// Hashes the given password with the account's own salt and compares the hex texts. A user without
// a password never matches, whatever is given.
bool AccountEndpoint::PasswordMatches(const Account& account, const std::string& password) {
    return !account.passwordHash.empty() && HashPassword(password, account.salt) == account.passwordHash;
}

// Keeps the first half of the encoded bytes, rounded down (101 become 50), with status and type
// unchanged, so the damage shows only in the body.
EndpointReply AccountEndpoint::Malformed(const EndpointReply& full) {
    EndpointReply cut = full;
    cut.body = full.body.substr(0, full.body.size() / 2);
    return cut;
}

EndpointReply AccountEndpoint::Rejected() {
    return Bor(Error(Value(), -32000, "rejected"));
}

// Copies the accounts under the lock, so a test can look at them while other requests run.
std::vector<AccountEndpoint::Account> AccountEndpoint::Accounts() const {
    std::lock_guard lock(mutex_);
    return {accounts_.begin(), accounts_.end()};
}

std::vector<AccountEndpoint::Received> AccountEndpoint::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> AccountEndpoint::Methods() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> methods;
    for (const Received& r : received_) methods.insert(methods.end(), r.methods.begin(), r.methods.end());
    return methods;
}

int AccountEndpoint::forgotPasswordRequests() const {
    std::lock_guard lock(mutex_);
    return forgotRequests_;
}

} // namespace playroom_server
