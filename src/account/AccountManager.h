#pragma once
// Client of the account server. At creation it registers the device anonymously when no user key is
// stored, then fetches the account data (the server time above all). The account screens sign up,
// sign in and ask for a password reset through it. Every call is one BOR-encoded JSON-RPC batch
// POSTed by a routine of this component; results come back as callbacks on the main thread, once.
//
// The server addresses and the access key are settings ("account_url", "account_dev_url",
// "account_access_key" in settings.json); an address that is neither https nor plain http to a
// loopback host is refused, and then every call reports failure at once. The user key lives in the
// secret store (through UserPreferences). Passwords, keys and headers are never logged.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/account/AccountProtocol.h"
#include "src/foundation/Value.h"

namespace CommonScripts {

class AccountManager : public engine::Behaviour {
public:
    using BoolCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string& message, bool success)>;

    static inline engine::Ref<AccountManager> instance;

    bool developerMode = false;
    std::string storeName = "q4";
    engine::Event<> OnInitialize; // raised once, when start-up ends
    std::string url;              // base address + "/api/quentavor"; empty until start-up
    std::string platform;
    std::string mobile_access_key;
    int id = 0;

    // Settings; read from settings.json at creation where the scene left them empty.
    std::string productionBaseUrl;
    std::string developerBaseUrl;
    double requestTimeout = 30;         // seconds for one request
    std::vector<std::string> experiments; // asked for in "ab/all"

    void Awake() override;

    void Initialize(BoolCallback onDone = nullptr);
    void GetAllData(BoolCallback onDone);
    void Mobile_Register(BoolCallback onDone);
    void Logout(BoolCallback onDone);
    void SignIn(const std::string& email, const std::string& password, TextCallback onDone);
    void SignUp(const std::string& email, const std::string& password, TextCallback onDone);
    void ForgotPassword(const std::string& email, TextCallback onDone);
    void ChangeEmail(const std::string& newEmail, const std::string& password, TextCallback onDone);
    void ChangePassword(const std::string& password, const std::string& newPassword, TextCallback onDone);
    void SocialSignIn(const std::string& service, const std::string& socialId, const std::string& userName,
                      const std::string& email, TextCallback onDone);
    void SetFavorite(const std::string& book, bool favorite, TextCallback onDone);
    void RateBook(const std::string& book, float rate, TextCallback onDone);

    static bool IsValidEmail(const std::optional<std::string>& email) { return AccountProtocol::IsValidEmail(email); }
    // The base address in use.
    std::string Url() const;

    bool initialized() const { return initialized_; }
    // Requests started and not yet answered.
    int requestsInFlight() const { return requestsInFlight_; }

private:
    enum class Failure { Transport, NoUserKey, Refused };
    using ReplyCallback = std::function<void(const Value& reply, int firstId)>;
    using FailureCallback = std::function<void(Failure)>;

    enum class SignInKind { SignIn, SignUp, Social };

    void SendDataRequest(std::vector<std::string> methods, std::vector<TablePtr> params, bool withUserKey,
                         ReplyCallback onComplete, FailureCallback onError);
    engine::Routine RequestRoutine(std::vector<std::string> methods, std::vector<TablePtr> params, bool withUserKey,
                                   ReplyCallback onComplete, FailureCallback onError);
    bool HasUserKey();
    std::string StoreUserKeyAndId(const Table& result);
    void SignInLike(SignInKind kind, const char* method, TablePtr params, const std::string& email, TextCallback onDone);
    void EndInitialize(bool ok, const BoolCallback& onDone);

    bool urlRefused_ = false;
    bool initialized_ = false;
    int registrationsRunning_ = 0;
    int requestsInFlight_ = 0;
};

} // namespace CommonScripts
