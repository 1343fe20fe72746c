#pragma once
// The account server: POST /api/quentavor.bor with a BOR-encoded list of JSON-RPC 2.0 request
// tables, answered in BOR (one response table for a batch of one, else a list in request order).
//
// Every request needs "X-AccessKey" equal to the configured key (else 403). Methods other than
// "user/mobile_register" need "X-UserKey" of a registered user (else the error -32001).
// Accounts live in memory; a password is kept only as a random salt and its PBKDF2-SHA256 hash.
//
//   user/mobile_register   {store, platform, deviceid, merge} -> {user_key, user_id, partner_id, email}
//   user/register          {email, password, ...}  the caller's user gets the e-mail and password
//   user/sign_in           {email, password, ...}  -> the account's key and id
//   user/forgot_password   {email}                 -> true; the request is counted, nothing is mailed
//   user/change_email      {new_email, password}   user/change_password {password, new_password}
//   user/sign_out          {}                      book/favorite {book, favorite}   book/rate {book, rate}
//   book/all {timestamp}  misc/server_time  book/free_books  misc/versions  ab/all {experiments}
//
// Field errors come back as {"code": 400, "message": ..., "data": {"<field>": text or [format, value]}};
// a wrong password on sign-in as code 401 without data.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "src/foundation/Value.h"
#include "tools/playroom-server/Endpoint.h"

namespace playroom_server {

class AccountEndpoint final : public Endpoint {
public:
    explicit AccountEndpoint(std::string accessKey) : accessKey_(std::move(accessKey)) {}

    std::string name() const override { return "quentavor.bor"; }
    EndpointReply Handle(const std::string& body) override;
    EndpointReply HandleRequest(const EndpointRequest& request) override;
    EndpointReply Malformed(const EndpointReply& full) override;
    EndpointReply Rejected() override;

    // For tests: what the server holds.
    struct Account {
        std::string userKey;
        int userId = 0;
        std::string email;
        std::string salt;         // hex
        std::string passwordHash; // hex PBKDF2-SHA256 of the password with the salt
        bool signedIn = false;
        std::map<std::string, bool> favorites;
        std::map<std::string, float> rates;
    };
    std::vector<Account> Accounts() const;
    // Every batch received, in order, with the headers that matter.
    struct Received {
        std::vector<std::string> methods;
        Value batch;              // as decoded
        std::string accessKey;
        std::string language;
        bool hadUserKey = false;
        std::string userKey;
    };
    std::vector<Received> Requests() const;
    std::vector<std::string> Methods() const;
    int forgotPasswordRequests() const;
    static bool PasswordMatches(const Account& account, const std::string& password);

private:
    Value Dispatch(const std::string& method, const Table& params, Account* caller, const Value& id);
    Account* FindByKey(const std::string& key);
    Account* FindByEmail(const std::string& email);
    Account& NewAccount();

    std::string accessKey_;
    mutable std::mutex mutex_;
    std::deque<Account> accounts_; // stable addresses while a batch runs
    std::vector<Received> received_;
    int nextUserId_ = 101;
    int forgotRequests_ = 0;
};

} // namespace playroom_server
