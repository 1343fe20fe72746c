#pragma once
// The account server's wire rules, apart from any component so that they can be checked on their own:
// the request batch (a list of JSON-RPC 2.0 request tables, BOR-encoded), the headers of a call, the
// error text of a reply's "error" data, the e-mail check, the user id shown to parents, and how a
// decoded reply maps to the (text, success) that the account operations report.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/foundation/Value.h"

namespace CommonScripts {

namespace AccountMethod {
inline constexpr const char* MobileRegister = "user/mobile_register";
inline constexpr const char* SignIn = "user/sign_in";
inline constexpr const char* SignUp = "user/register";
inline constexpr const char* ForgotPassword = "user/forgot_password";
inline constexpr const char* ChangeEmail = "user/change_email";
inline constexpr const char* ChangePassword = "user/change_password";
inline constexpr const char* SocialSignIn = "user/mobile_social_sign_in";
inline constexpr const char* Logout = "user/sign_out";
inline constexpr const char* SetFavorite = "book/favorite";
inline constexpr const char* RateBook = "book/rate";
inline constexpr const char* BookAll = "book/all";
inline constexpr const char* ServerTime = "misc/server_time";
inline constexpr const char* FreeBooks = "book/free_books";
inline constexpr const char* Versions = "misc/versions";
inline constexpr const char* AbAll = "ab/all";
} // namespace AccountMethod

// Texts the operations report besides the server's own.
namespace AccountError {
inline constexpr const char* Connection = "connection_error";   // no usable reply
inline constexpr const char* TimeOut = "error_request_time_out"; // the request failed in transport
} // namespace AccountError

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class AccountProtocol {
public:
    static constexpr const char* Path = "/api/quentavor";
    static constexpr const char* Suffix = ".bor";
    static constexpr const char* AcceptLanguage = "ru";

    // One request table per method, in order: "params" (a copy of the method's table, or an empty
    // one), "jsonrpc" "2.0", "id" (the counter after incrementing) and "method". `id` advances once
    // per method, so the ids of one batch are consecutive.
    static Value BuildBatch(const std::vector<std::string>& methods, const std::vector<TablePtr>& params, int& id);

    // "X-AccessKey", "X-Accept-Language" and, only for calls made for the user, "X-UserKey".
    static HttpHeaders Headers(const std::string& accessKey, bool withUserKey, const std::string& userKey);

    // The readable text of an error's "data" table; "" for anything that is not a table.
    static std::string ParseErrorHash(const Value& data);

    static bool IsValidEmail(const std::optional<std::string>& email);

    // The result's user id, "@" and as many leading characters of the user key as make eight in all.
    static std::string ShownUserId(const std::string& userId, const std::string& userKey);

    // A decoded reply's table, or nullptr when the reply is not a table.
    static const Table* AsTable(const Value& reply);
    // The reply's "error" value when it has one that is not null.
    static const Value* ErrorOf(const Table& reply);
    // "result" when it is a table.
    static TablePtr ResultTable(const Table& reply);
    // An int read as the server's numbers are read; a value of another kind counts as missing.
    static std::optional<std::int32_t> ReadInt(const Table& table, const char* key);
    // Strings as they are, numbers as decimal text, anything else "".
    static std::string Text(const Value& value);

    // The failure text of a reply to sign-in or social sign-in: "connection_error" for a reply that
    // is not a table; for an "error", its data's text when the data is a table, else its "code" as
    // decimal text. nullopt when the reply is a success.
    static std::optional<std::string> SignInFailure(const Value& reply);
    // The same for sign-up, password reset and the two changes: an "error" gives its data's text
    // ("" when the data is not a table).
    static std::optional<std::string> FormFailure(const Value& reply);
};

} // namespace CommonScripts
