/*
 * Runs the account operations by sending each one as a request coroutine and turning its reply
 * into stored user preferences and one callback. Awake fills in the settings and calls Initialize,
 * which settles the address, registers the device when no user key is stored and then fetches the
 * account data. Every operation passes through SendDataRequest to RequestRoutine, which waits for
 * an address, a network and, when asked, a user key before it sends. The routines share url,
 * urlRefused_, the id counter and registrationsRunning_, and they poll these between frames
 * instead of being signalled.
 */
#include "src/account/AccountManager.h"

#include <memory>
#include <span>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlPolicy.h"
#include "src/appstate/AnalyticsManager.h"
#include "src/appstate/AppSettings.h"
#include "src/appstate/UserPreferences.h"
#include "src/appstate/ValueJson.h"
#include "src/foundation/BOR.h"
#include "src/foundation/Misc.h"
#include "src/foundation/NDebug.h"

namespace CommonScripts {

namespace {
UserPreferences& User() { return *UserPreferences::Instance(); }

// E-mails, passwords and both keys travel to this address: https, or plain http to this machine.
bool AddressAllowed(const std::string& address) {
    std::string rest;
    bool secure = false;
    if (address.rfind("https://", 0) == 0) {
        secure = true;
        rest = address.substr(8);
    } else if (address.rfind("http://", 0) == 0) {
        rest = address.substr(7);
    } else {
        return false;
    }
    std::string host;
    // A bracketed IPv6 host holds colons itself, so it is read up to the bracket: "[::1]:8080/x"
    // gives "::1". Any other host ends at the first port, path, query or fragment sign:
    // "localhost:5000/api" gives "localhost".
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        if (close == std::string::npos) return false;
        host = rest.substr(1, close - 1);
    } else {
        host = rest.substr(0, rest.find_first_of(":/?#"));
    }
    if (host.empty() || host.find('@') != std::string::npos) return false;
    return secure || engine::UrlPolicy::IsLoopbackHost(host);
}

std::string TrimSlash(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

// Builds a new table on each call, so a caller may go on adding entries to it, as SocialSignIn
// does.
TablePtr Params(std::initializer_list<std::pair<const char*, Value>> entries) {
    auto table = std::make_shared<Table>(entries.size());
    for (const auto& [key, value] : entries) table->set(Value(key), value);
    return table;
}

// "result" as a table; a reply that is not a table or carries an error gives nullptr.
TablePtr SuccessResult(const Value& reply) {
    const Table* table = AccountProtocol::AsTable(reply);
    // ErrorOf skips an "error" that is null, so a reply with a null error still counts as a
    // success. The result is also nullptr when "result" is missing or not a table, so callers need
    // only one test.
    if (!table || AccountProtocol::ErrorOf(*table)) return nullptr;
    return AccountProtocol::ResultTable(*table);
}
} // namespace

// Settings fill only the fields that are still empty, so values given by the scene win. All of
// this must come before Initialize, which reads the addresses and may send the platform and access
// key at once. Any platform other than Android is reported as "ios".
void AccountManager::Awake() {
    instance = this;
    platform = engine::Application::platform() == engine::RuntimePlatform::Android ? "android" : "ios";
    if (productionBaseUrl.empty()) productionBaseUrl = AppSettings::GetString("account_url");
    if (developerBaseUrl.empty()) developerBaseUrl = AppSettings::GetString("account_dev_url");
    if (mobile_access_key.empty()) mobile_access_key = AppSettings::GetString("account_access_key");
    UserPreferences::Instance();
    Initialize();
}

// Read by Initialize only: a change of developerMode takes effect at the next Initialize, as
// requests use the stored url.
std::string AccountManager::Url() const { return developerMode ? developerBaseUrl : productionBaseUrl; }

// May be called again, for example after an address change. onDone receives false when the address
// is refused, when registration fails or when the data fetch fails, and true only after a
// completed fetch.
void AccountManager::Initialize(BoolCallback onDone) {
    NDebug::Log("AccountManager: Initialization.");
    const std::string base = TrimSlash(Url());
    // Setting urlRefused_ also releases the routines that are already waiting for an address: they
    // leave their loop and fail with Refused. Without the flag an empty url would keep them
    // waiting.
    if (!AddressAllowed(base)) {
        // Nothing can be sent: report every call as failed rather than leave it waiting.
        urlRefused_ = true;
        url.clear();
        if (base.empty()) engine::Debug::Log("AccountManager: no account server address is set; the account is off");
        else engine::Debug::LogWarning("AccountManager: the account server address must be https: " + base);
        EndInitialize(false, onDone);
        return;
    }
    // The flag is cleared and url is set with no yield between them, so a waiting routine sees
    // either both changes or neither.
    urlRefused_ = false;
    url = base + AccountProtocol::Path;
    // The fetch is sent with the user key, so it starts only after registration has stored one. A
    // failed registration ends start-up without trying the fetch.
    if (!HasUserKey()) {
        NDebug::Log("AccountManager: Mobile Registration.");
        Mobile_Register(engine::IfAlive(this, [onDone](AccountManager* self, bool registered) {
            if (!registered) {
                self->EndInitialize(false, onDone);
                return;
            }
            self->GetAllData(engine::IfAlive(self, [onDone](AccountManager* me, bool fetched) {
                NDebug::Log("AccountManager: all data fetched.");
                me->EndInitialize(fetched, onDone);
            }));
        }));
        return;
    }
    NDebug::Log("AccountManager: Already registered.", User().UserID());
    GetAllData(engine::IfAlive(this, [onDone](AccountManager* self, bool fetched) {
        NDebug::Log("AccountManager: all data fetched.");
        self->EndInitialize(fetched, onDone);
    }));
}

// Ends start-up on success and on failure alike, so initialized_ means that start-up is over, not
// that it worked. The first-time test is taken before onDone runs, so even an onDone that calls
// Initialize again leads to a single OnInitialize. Later calls report through onDone alone.
void AccountManager::EndInitialize(bool ok, const BoolCallback& onDone) {
    const bool first = !initialized_;
    initialized_ = true;
    if (onDone) onDone(ok);
    if (first) OnInitialize.Raise();
}

// A stored but empty key counts as no key.
bool AccountManager::HasUserKey() {
    const auto key = User().userKey();
    return key && !key->empty();
}

// Methods and params are paired by position, and a null table stands for no parameters. The
// request is counted here, before the coroutine starts, and each way out of RequestRoutine takes
// it off again just before its callback.
void AccountManager::SendDataRequest(std::vector<std::string> methods, std::vector<TablePtr> params,
                                     bool withUserKey, ReplyCallback onComplete, FailureCallback onError) {
    ++requestsInFlight_;
    StartCoroutine(RequestRoutine(std::move(methods), std::move(params), withUserKey, std::move(onComplete),
                                  std::move(onError)));
}

// The arguments are taken by value because the coroutine outlives the call that started it;
// references to the caller's lists would dangle after the first yield.
engine::Routine AccountManager::RequestRoutine(std::vector<std::string> methods, std::vector<TablePtr> params,
                                               bool withUserKey, ReplyCallback onComplete, FailureCallback onError) {
    while (url.empty() && !urlRefused_) co_yield nullptr;
    // Checked after the wait, since the loop ends either with a usable url or with a refusal.
    if (urlRefused_) {
        --requestsInFlight_;
        onError(Failure::Refused);
        co_return;
    }
    while (!Misc::InternetAvailable()) co_yield engine::WaitForSeconds(5);
    if (withUserKey) {
        // A registration in flight is waited for; with none, this call registers first, once.
        bool waited = false;
        // Means that this call has started a registration, not that one succeeded.
        bool registered = false;
        // With no key and nothing running, the first pass starts a registration, which raises
        // registrationsRunning_ at once. The next passes yield a frame each until the count is
        // back to 0; then the key is there and the loop ends, or it is not and the call fails with
        // NoUserKey. A call that waited for another's registration does not start a second one, so
        // a failing server is not asked again and again.
        while (!HasUserKey()) {
            if (registrationsRunning_ > 0) {
                waited = true;
                co_yield nullptr;
                continue;
            }
            if (waited || registered) {
                --requestsInFlight_;
                onError(Failure::NoUserKey);
                co_return;
            }
            registered = true;
            Mobile_Register(nullptr);
        }
    }

    // Taken before BuildBatch moves id on. With id at 7 and five methods the requests get 8 to 12
    // and firstId is 8, which lets the reply handler find an entry by its method's position.
    const int firstId = id + 1;
    const Value batch = AccountProtocol::BuildBatch(methods, params, id);
    const std::vector<std::uint8_t> bytes = BOR::Encode(batch);
    // The encoded bytes travel in a string built from a range, so zero bytes are kept. The user
    // key is read here, after the waits, so that a key stored by a registration just finished is
    // the one sent.
    engine::HttpRequest request = engine::HttpRequest::Post(
        url + AccountProtocol::Suffix, std::string(bytes.begin(), bytes.end()),
        AccountProtocol::Headers(mobile_access_key, withUserKey, User().userKey().value_or("")));
    request.headers.emplace_back("Content-Type", "application/octet-stream");
    request.timeoutSeconds = requestTimeout;
    auto op = engine::HttpClient::Send(std::move(request));
    co_yield op;

    // Only the method names and the transport error are logged, because the parameters can hold
    // passwords.
    if (op->result() != engine::HttpResult::Success) {
        std::string names;
        for (const std::string& method : methods) names += method + ", ";
        NDebug::Log(names, " / Error: ", op->error());
        --requestsInFlight_;
        onError(Failure::Transport);
        co_return;
    }
    Value reply;
    try {
        const std::string& body = op->text();
        reply = BOR::Decode(std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    } catch (const std::exception& e) {
        // A damaged reply reads as no reply: the operations report it as such.
        NDebug::Log("AccountManager: unreadable reply: ", e.what());
        reply = Value();
    }
    // Counted off before the callback, because the callback may start the next request itself, as
    // a sign-in does with GetAllData.
    --requestsInFlight_;
    onComplete(reply, firstId);
}

// Returns the id to show, not the raw one. The key is stored first because ShownUserId may pad a
// short id with the start of the key read back from the preferences. A reply without a text key
// leaves the stored key as it was.
std::string AccountManager::StoreUserKeyAndId(const Table& result) {
    const Value* key = result.find(Value("user_key"));
    if (key && key->is<std::u16string>()) User().SetuserKey(key->utf8());
    return AccountProtocol::ShownUserId(AccountProtocol::Text(result.get(Value("user_id"))),
                                        User().userKey().value_or(""));
}

// Asks for a user key for this device. registrationsRunning_ stays raised until one of the two
// callbacks runs, and requests that need a key wait on it. This request must go without the key
// itself: otherwise it would wait for its own registration.
void AccountManager::Mobile_Register(BoolCallback onDone) {
    ++registrationsRunning_;
    auto params = Params({{"store", Value(storeName)},
                          {"platform", Value(platform)},
                          {"deviceid", Value(UserPreferences::GetDeviceID())},
                          {"merge", Value(true)}});
    SendDataRequest(
        {AccountMethod::MobileRegister}, {params}, false,
        [this, onDone](const Value& reply, int) {
            // The count drops and the key is stored within the same callback, without a yield, so
            // a waiting routine does not find the count at 0 while a received key is still
            // unsaved.
            --registrationsRunning_;
            TablePtr result = SuccessResult(reply);
            if (!result) {
                if (onDone) onDone(false);
                return;
            }
            const std::string shownId = StoreUserKeyAndId(*result);
            AnalyticsManager::Instance()->SendEvent("autorization_complete", EventParams{{"userName", Value(shownId)}});
            User().SetUserID(shownId);
            // GetAllData sends this time as its "timestamp", so the next fetch after a
            // registration starts from 0 and not from the previous user's time.
            User().SetServerSyncTime(0);
            if (auto partner = AccountProtocol::ReadInt(*result, "partner_id")) User().SetPartnerID(*partner);
            // A text email decides the signed-in state: a filled one means signed in, an empty one
            // means anonymous. When the field is missing or not text, both preferences stay
            // unchanged.
            if (const Value* email = result->find(Value("email")); email && email->is<std::u16string>()) {
                User().SetUserEmail(email->utf8());
                User().SetisSignedIn(!email->string().empty());
            }
            if (onDone) onDone(true);
        },
        [this, onDone](Failure failure) {
            --registrationsRunning_;
            // A refused address was already logged by Initialize, and NoUserKey cannot occur for a
            // request sent without the key, so only a transport failure is logged here.
            if (failure == Failure::Transport)
                NDebug::LogError("Account Manager: error on mobile register", AccountError::Connection);
            if (onDone) onDone(false);
        });
}

// Asks five methods in one batch, so they share one round trip. Of the answers only the server
// time is stored here; it becomes the "timestamp" of the next fetch.
void AccountManager::GetAllData(BoolCallback onDone) {
    auto bookAll = Params({{"timestamp", Value(static_cast<std::int32_t>(User().ServerSyncTime()))}});
    auto abAll = Params({{"experiments", ValueTraits<std::vector<std::string>>::make(experiments)}});
    SendDataRequest(
        {AccountMethod::BookAll, AccountMethod::ServerTime, AccountMethod::FreeBooks, AccountMethod::Versions,
         AccountMethod::AbAll},
        {bookAll, nullptr, nullptr, nullptr, abAll}, true,
        [onDone](const Value& reply, int firstId) {
            // A batch of several methods is answered by a list. Anything else, such as a null
            // value from an unreadable reply or a single error table, fails the fetch as a whole.
            const ListPtr* list = reply.tryGet<ListPtr>();
            if (!list || !*list) {
                if (onDone) onDone(false);
                return;
            }
            // ServerTime is second in the method list, hence the + 1: with firstId 8 its answer
            // carries id 9. Moving it in the list means changing this offset too. Matching by id
            // makes the order of the answers irrelevant.
            const int serverTimeId = firstId + 1;
            for (const Value& entry : **list) {
                const Table* table = AccountProtocol::AsTable(entry);
                if (!table) continue;
                const auto entryId = AccountProtocol::ReadInt(*table, "id");
                // One method's error is logged and skipped, and the other entries are still read.
                // The true passed to onDone therefore means that a list arrived, not that each
                // method succeeded.
                if (const Value* error = AccountProtocol::ErrorOf(*table)) {
                    NDebug::Log("ID: ", entryId.value_or(0), ". Error: ", *error);
                    continue;
                }
                if (entryId == serverTimeId)
                    if (auto time = AccountProtocol::ReadInt(*table, "result")) User().SetServerSyncTime(*time);
            }
            if (onDone) onDone(true);
        },
        [onDone](Failure) {
            if (onDone) onDone(false);
        });
}

// Shared by the three sign-ins, which differ in method, parameters, the reading of errors and what
// is stored. The reply to a single method is read as a table and not as a list, here and in the
// other one-method operations.
void AccountManager::SignInLike(SignInKind kind, const char* method, TablePtr params, const std::string& email,
                                TextCallback onDone) {
    SendDataRequest(
        {method}, {std::move(params)}, true,
        [this, kind, email, onDone](const Value& reply, int) {
            const auto failure =
                kind == SignInKind::SignUp ? AccountProtocol::FormFailure(reply) : AccountProtocol::SignInFailure(reply);
            // The test is on whether failure holds a value, not on its text, because an error
            // without a readable message gives an empty text and is still a failure. A reply with
            // neither an error nor a result table is reported as a connection error.
            TablePtr result = failure ? nullptr : SuccessResult(reply);
            if (failure || !result) {
                if (onDone) onDone(failure.value_or(AccountError::Connection), false);
                return;
            }
            // The new key is stored before GetAllData below, so the fetch runs for the account
            // just entered, and the sync time goes back to 0 for the same reason.
            User().SetUserID(StoreUserKeyAndId(*result));
            User().SetServerSyncTime(0);
            if (auto partner = AccountProtocol::ReadInt(*result, "partner_id")) User().SetPartnerID(*partner);
            User().SetisSignedIn(true);
            // The two form sign-ins store the email they sent. A social sign-in may have been
            // given none, so the stored one is kept.
            if (kind != SignInKind::Social) User().SetUserEmail(email);
            if (kind == SignInKind::SignIn) AnalyticsManager::Instance()->SendEvent("login_user_success");
            // The sign-in has already succeeded, so the outcome of the fetch is ignored; onDone
            // only waits for it to end, so that the caller continues with the data in place.
            GetAllData([onDone](bool) {
                if (onDone) onDone("", true);
            });
        },
        [onDone](Failure failure) {
            // TimeOut is kept for a request that was sent and failed. A refused address or a
            // missing user key gives Connection.
            if (onDone) onDone(failure == Failure::Transport ? AccountError::TimeOut : AccountError::Connection, false);
        });
}

void AccountManager::SignIn(const std::string& email, const std::string& password, TextCallback onDone) {
    SignInLike(SignInKind::SignIn, AccountMethod::SignIn,
               Params({{"email", Value(email)},
                       {"password", Value(password)},
                       {"platform", Value(platform)},
                       {"store", Value(storeName)},
                       {"deviceid", Value(UserPreferences::GetDeviceID())},
                       {"merge", Value(true)}}),
               email, std::move(onDone));
}

// Sends the same fields as SignIn, but SignInLike reads its errors as a form's, with texts per
// field and no numeric code.
void AccountManager::SignUp(const std::string& email, const std::string& password, TextCallback onDone) {
    SignInLike(SignInKind::SignUp, AccountMethod::SignUp,
               Params({{"email", Value(email)},
                       {"password", Value(password)},
                       {"platform", Value(platform)},
                       {"store", Value(storeName)},
                       {"deviceid", Value(UserPreferences::GetDeviceID())},
                       {"merge", Value(true)}}),
               email, std::move(onDone));
}

void AccountManager::SocialSignIn(const std::string& service, const std::string& socialId,
                                  const std::string& userName, const std::string& email, TextCallback onDone) {
    auto params = Params({{"service", Value(service)}, {"socialid", Value(socialId)}, {"platform", Value(platform)}});
    // Email and name are left out when empty rather than sent as empty texts.
    if (!email.empty()) params->set(Value("email"), Value(email));
    if (!userName.empty()) params->set(Value("name"), Value(userName));
    params->set(Value("store"), Value(storeName));
    params->set(Value("deviceid"), Value(UserPreferences::GetDeviceID()));
    params->set(Value("merge"), Value(true));
    SignInLike(SignInKind::Social, AccountMethod::SocialSignIn, params, email, std::move(onDone));
}

namespace {
// Password reset and the two changes: success without "error", the error's text otherwise.
AccountManager::TextCallback FormReply(AccountManager::TextCallback onDone, std::function<void()> onSuccess = nullptr) {
    // onSuccess runs before onDone, so the caller already finds the new state in the preferences.
    // The message is emptied on success, and onDone may be null.
    return [onDone = std::move(onDone), onSuccess = std::move(onSuccess)](const std::string& failure, bool ok) {
        if (ok && onSuccess) onSuccess();
        if (onDone) onDone(ok ? "" : failure, ok);
    };
}
} // namespace

// Sent with the user key like the other form calls, so a device without one registers first.
void AccountManager::ForgotPassword(const std::string& email, TextCallback onDone) {
    auto reply = FormReply(std::move(onDone));
    SendDataRequest(
        {AccountMethod::ForgotPassword},
        {Params({{"email", Value(email)},
                 {"store", Value(storeName)},
                 {"platform", Value(platform)},
                 {"deviceid", Value(UserPreferences::GetDeviceID())}})},
        true,
        [reply](const Value& answer, int) {
            // An empty optional is the success case; no "result" is needed for it.
            const auto failure = AccountProtocol::FormFailure(answer);
            reply(failure.value_or(""), !failure);
        },
        [reply](Failure failure) {
            reply(failure == Failure::Transport ? AccountError::TimeOut : AccountError::Connection, false);
        });
}

void AccountManager::ChangeEmail(const std::string& newEmail, const std::string& password, TextCallback onDone) {
    // The new address is stored only once the server has accepted it. It is captured by value
    // because the reply comes after this method has returned.
    auto reply = FormReply(std::move(onDone), [newEmail] { User().SetUserEmail(newEmail); });
    SendDataRequest(
        {AccountMethod::ChangeEmail},
        {Params({{"new_email", Value(newEmail)}, {"platform", Value(platform)}, {"password", Value(password)}})}, true,
        [reply](const Value& answer, int) {
            const auto failure = AccountProtocol::FormFailure(answer);
            reply(failure.value_or(""), !failure);
        },
        [reply](Failure failure) {
            reply(failure == Failure::Transport ? AccountError::TimeOut : AccountError::Connection, false);
        });
}

void AccountManager::ChangePassword(const std::string& password, const std::string& newPassword,
                                    TextCallback onDone) {
    auto reply = FormReply(std::move(onDone));
    SendDataRequest(
        {AccountMethod::ChangePassword},
        {Params({{"password", Value(password)}, {"platform", Value(platform)}, {"new_password", Value(newPassword)}})},
        true,
        [reply](const Value& answer, int) {
            const auto failure = AccountProtocol::FormFailure(answer);
            reply(failure.value_or(""), !failure);
        },
        [reply](Failure failure) {
            reply(failure == Failure::Transport ? AccountError::TimeOut : AccountError::Connection, false);
        });
}

// The signed-in flag is cleared at once and stays cleared even if the request fails. The key
// remains stored, since the logout request is sent with it, until the new registration's reply
// replaces it. Any answer from the server, even an error, leads on to registration and a fresh
// fetch; onDone reports how those two end.
void AccountManager::Logout(BoolCallback onDone) {
    User().SetisSignedIn(false);
    auto registerAnew = engine::IfAlive(this, [onDone](AccountManager* self) {
        self->Mobile_Register(engine::IfAlive(self, [onDone](AccountManager* me, bool registered) {
            if (!registered) {
                if (onDone) onDone(false);
                return;
            }
            User().SetServerSyncTime(0);
            me->GetAllData(onDone);
        }));
    });
    SendDataRequest({AccountMethod::Logout}, {nullptr}, true,
                    [registerAnew](const Value&, int) mutable { registerAnew(); },
                    [onDone](Failure) {
                        if (onDone) onDone(false);
                    });
}

namespace {
// Hands the caller the server's result as JSON text. An error that is not a table gives an empty
// message with false, so callers must go by the flag and not by the text.
void BookReply(const Value& reply, const AccountManager::TextCallback& onDone) {
    if (!onDone) return;
    const Table* table = AccountProtocol::AsTable(reply);
    if (!table) {
        onDone(AccountError::Connection, false);
        return;
    }
    if (const Value* error = AccountProtocol::ErrorOf(*table)) {
        const Table* errorTable = AccountProtocol::AsTable(*error);
        onDone(errorTable ? AccountProtocol::ParseErrorHash(errorTable->get(Value("data"))) : "", false);
        return;
    }
    TablePtr result = AccountProtocol::ResultTable(*table);
    // A result that is not a table, such as a plain true, is still a success but gives an empty
    // text. NaN and infinity are written as null because JSON has no form for them.
    onDone(result ? ValueJson::Write(Value(result), ValueJson::NonFinite::AsNull) : "", true);
}
} // namespace

// Nothing is stored here: the server's answer goes to the caller, who has to update any local
// state from it.
void AccountManager::SetFavorite(const std::string& book, bool favorite, TextCallback onDone) {
    SendDataRequest(
        {AccountMethod::SetFavorite}, {Params({{"book", Value(book)}, {"favorite", Value(favorite)}})}, true,
        [onDone](const Value& reply, int) { BookReply(reply, onDone); },
        [onDone](Failure) {
            // Transport failures are not told apart here: each kind of failure gives Connection,
            // unlike the form calls with their TimeOut.
            if (onDone) onDone(AccountError::Connection, false);
        });
}

void AccountManager::RateBook(const std::string& book, float rate, TextCallback onDone) {
    SendDataRequest(
        {AccountMethod::RateBook}, {Params({{"book", Value(book)}, {"rate", Value(rate)}})}, true,
        [onDone](const Value& reply, int) { BookReply(reply, onDone); },
        // Reported like the favourite's, so that a caller always hears back.
        [onDone](Failure) {
            if (onDone) onDone(AccountError::Connection, false);
        });
}

} // namespace CommonScripts
