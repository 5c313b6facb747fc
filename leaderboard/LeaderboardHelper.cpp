/*
 * Talks to the leaderboard service over HTTP and reports each outcome through the notification
 * center. A request method builds a URL and body and passes them to send with the operation that
 * describes the request; send checks the destination and hands the request to the HTTP client. The
 * answer comes back to that operation's completion, which filters it by status, reads it with
 * LeaderboardAnswer and posts the result. The player key in deviceName_ ties the requests
 * together: an accepted submission stores it, and while it is set later requests identify the
 * player by it.
 */
#include "leaderboard/LeaderboardHelper.h"

#include "app/Settings.h"
#include "engine/core/EngineContext.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefArray.h"
#include "engine/core/StringFormat.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/UrlCheck.h"
#include "leaderboard/EventProgress.h"
#include "leaderboard/LeaderboardAnswer.h"
#include "leaderboard/Rank.h"
#include "publisher/CorvaneBridge.h"
#include "publisher/CorvaneUtils.h"

namespace Corvane {

// One kind of request: the notification that ends it, the start of its failure lines and the
// handler of its answer.
struct LeaderboardOperation {
    const char* notification;
    const char* failure;
    // Called on the helper that sent the request. The completion has to post the operation's
    // notification on each of its paths, since send posts only when it refuses a request.
    void (LeaderboardHelper::*completion)(engine::HttpClient*, engine::HttpResponse*);
};

namespace {

using engine::formatString;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::KeyValueStore;

constexpr const char* kGameKey = "leaderboard_game";
// Holds the player key. An empty value means that the device is not registered.
constexpr const char* kDeviceNameKey = "leaderboard_devicename";
constexpr const char* kDisplayNameKey = "leaderboard_displayname";
constexpr const char* kPushIdKey = "serverpush_dev_id";

constexpr const char* kServicePath = "/leaderboard";
constexpr const char* kLeaderboardPath = "/leaderboard/leaderboard.php";
constexpr const char* kSubmitPath = "/leaderboard/score2.php";
constexpr const char* kScoreBoardPath = "/leaderboard/score_board.php";
constexpr const char* kPlatform = "android";

// Escaped values are cut to these lengths.
constexpr size_t kQueryBoardLength = 99;
constexpr size_t kValueLength = 199;

// The sending method and the completion use the same constant, so a request refused before sending
// and one that fails afterwards post the same notification.
const LeaderboardOperation kPostScore{LeaderboardHelper::kPostScoreNotification, "Failed to submit score",
                                      &LeaderboardHelper::onHttpRequestPostScoreCompleted};
const LeaderboardOperation kGetRank{LeaderboardHelper::kGetRankNotification, "Failed to get rank",
                                    &LeaderboardHelper::onHttpRequestGetRankCompleted};
const LeaderboardOperation kGetEventProgress{
    LeaderboardHelper::kGetEventProgressNotification, "Failed to get MassiveEventProgress",
    &LeaderboardHelper::onHttpRequestGetMassiveEventProgressCompleted};
const LeaderboardOperation kGetHighScore{LeaderboardHelper::kGetHighScoreNotification,
                                         "Failed to get high score",
                                         &LeaderboardHelper::onHttpRequestGetHighScoreCompleted};

// Building a std::string from a null pointer is undefined, so null arguments become empty here
// before they are formatted or escaped.
std::string text(const char* value) {
    return value ? value : "";
}

std::string field(const std::string& value) {
    return value.substr(0, LeaderboardHelper::kMaxFieldLength);
}

// URL-escapes `value` and cuts the result to `limit` characters, never inside a "%XX".
std::string escaped(const std::string& value, size_t limit) {
    // The cut is made after escaping, so the limit counts escaped characters. With "ab%20" and a
    // limit of 4, the cut would leave "ab%2"; the '%' second from the end is found and the result
    // is "ab". A limit of 3 would leave "ab%" and also gives "ab". When the '%' is third from the
    // end, its escape is complete and stays.
    std::string result = HttpClient::escape(value);
    if (result.size() <= limit) return result;
    size_t length = limit;
    if (length >= 1 && result[length - 1] == '%') {
        length -= 1;
    } else if (length >= 2 && result[length - 2] == '%') {
        length -= 2;
    }
    return result.substr(0, length);
}

}  // namespace

// ---- the instance ----

LeaderboardHelper* LeaderboardHelper::sharedHelper(const char* gameId) {
    // Lives until the process ends.
    return &engine::EngineContext::current().get<LeaderboardHelper>(
        [gameId] {
            auto* helper = new LeaderboardHelper();
            // Runs inside the factory, so the stored registration has been read before a caller
            // gets the instance.
            helper->init(gameId);
            return helper;
        },
        engine::EngineContext::AtExit::Kept);
}

LeaderboardHelper::LeaderboardHelper() = default;

LeaderboardHelper::~LeaderboardHelper() = default;

bool LeaderboardHelper::init(const char* gameId) {
    std::string wanted;
    if (gameId) {
        wanted = field(gameId);
    } else {
        // Zero-filled, so field reads an empty text if nothing is written into it.
        char bundleId[kBundleValueSize] = {};
        getBundleId(bundleId);
        wanted = field(bundleId);
    }

    KeyValueStore& store = KeyValueStore::shared();
    deviceName_ = field(store.getString(kDeviceNameKey));
    game_ = field(store.getString(kGameKey));
    displayName_ = field(store.getString(kDisplayNameKey));
    // This id is not stored, so it starts empty until an answer names one.
    facebookId_.clear();
    // Both sides have been cut by field, so an id longer than kMaxFieldLength still matches its
    // stored form.
    if (game_ != wanted) {
        // The names belong to the other game's player: a submission must not go out as them.
        reset();
        // reset empties only the store, so the members are replaced by hand. The new id is not
        // saved here: the store keeps an empty game until a submission is accepted, and until then
        // each start comes through this branch again.
        game_ = wanted;
        deviceName_.clear();
        displayName_.clear();
    }
    setItems(engine::RefArray::create());
    return true;
}

void LeaderboardHelper::setItems(engine::RefArray* items) {
    items_.reset(items);
}

// ---- registration ----

void LeaderboardHelper::reset() {
    KeyValueStore& store = KeyValueStore::shared();
    // The push id under kPushIdKey is not part of the registration and is left alone.
    store.setString(kGameKey, "");
    store.setString(kDeviceNameKey, "");
    store.setString(kDisplayNameKey, "");
    store.flush();
}

// The three values are written together because init uses the stored game to decide whether the
// stored key and name may be used. A key saved without its game would be dropped at the next
// start.
void LeaderboardHelper::save() {
    KeyValueStore& store = KeyValueStore::shared();
    store.setString(kGameKey, game_);
    store.setString(kDeviceNameKey, deviceName_);
    store.setString(kDisplayNameKey, displayName_);
    store.flush();
}

std::string LeaderboardHelper::rootUrl() const {
    // The paths begin with a slash, so trailing ones are dropped to avoid doubling them. A setting
    // made only of slashes ends up empty and counts as not set.
    std::string root = Settings::leaderboardUrl();
    while (!root.empty() && root.back() == '/') root.pop_back();
    return root;
}

std::string LeaderboardHelper::endpoint(const char* path) const {
    // With no root set this is a bare path and not an empty text, which is why send tests
    // rootUrl() and not the URL it is given.
    return rootUrl() + path;
}

void LeaderboardHelper::getURL(char* out, size_t size) const {
    std::string root = rootUrl();
    // An unset root gives an empty text instead of a lone "/leaderboard", so the caller can tell
    // that there is no service.
    engine::copyBounded(root.empty() ? root : root + kServicePath, out, size);
}

// ---- requests ----

void LeaderboardHelper::submitScore(const char* leaderboard, int score, const char* displayName,
                                    const char* email, bool highToLow, const char* eventId) {
    if (displayName && !string_is_valid(displayName)) {
        engine::log("submit score 0.5");
        // Posted from within this call, so a listener can run before submitScore returns.
        postNotification(kPostScoreNotification, kServiceRejected, nullptr, nullptr);
        return;
    }
    // Escaping keeps a '&' or '=' in the board name from being read as the start of another form
    // field.
    std::string board = escaped(text(leaderboard), kValueLength);
    std::string pushId = Utils::urlEncode(KeyValueStore::shared().getString(kPushIdKey));
    std::string body;
    // A registered player is identified by the key alone. The display name and e-mail passed in
    // are then left out of the body, so a different name given later does not rename the player.
    if (isRegistered()) {
        body = formatString(
            "game=%s&leaderboard=%s&score=%d&user=%s&highToLow=%d&platform=%s&device=%s&event_id=%s",
            game_.c_str(), board.c_str(), score, escaped(deviceName_, kValueLength).c_str(),
            highToLow ? 1 : 0, kPlatform, pushId.c_str(), text(eventId).c_str());
    } else {
        body = formatString(
            "game=%s&leaderboard=%s&score=%d&displayname=%s&email=%s&highToLow=%d&platform=%s&device=%s&"
            "event_id=%s",
            game_.c_str(), board.c_str(), score, escaped(text(displayName), kValueLength).c_str(),
            escaped(text(email), kValueLength).c_str(), highToLow ? 1 : 0, kPlatform, pushId.c_str(),
            text(eventId).c_str());
    }
    // Either form is private: one carries the player key, the other the e-mail, and its answer
    // hands out the key.
    send(kPostScore, true, endpoint(kSubmitPath), body, Carries::PrivateData);
}

void LeaderboardHelper::submitScoreAndLinkToFacebook(const char* leaderboard, int score,
                                                     const char* accessToken, bool highToLow) {
    if (!accessToken || !*accessToken) return;
    std::string body =
        formatString("game=%s&leaderboard=%s&score=%d&accesstoken=%s&user=%s&highToLow=%d", game_.c_str(),
                     escaped(text(leaderboard), kValueLength).c_str(), score, accessToken,
                     escaped(deviceName_, kValueLength).c_str(), highToLow ? 1 : 0);
    // Ends in the same completion as a plain submission, so the answer replaces the registration
    // in the same way and may bring the social-network id.
    send(kPostScore, true, endpoint(kSubmitPath), body, Carries::PrivateData);
}

void LeaderboardHelper::getRank(const char* leaderboard, int score, bool highToLow, const char* eventId) {
    std::string board = escaped(text(leaderboard), kQueryBoardLength);
    std::string event = text(eventId);
    std::string where = endpoint(kLeaderboardPath);
    // The key is added only when both conditions hold, and it makes the request private, which
    // send restricts to https or this machine. The other form carries no key and may go over plain
    // http.
    if (isRegistered() && !event.empty()) {
        std::string url =
            formatString("%s?func=%s&game=%s&leaderboard=%s&score=%d&highToLow=%d&deviceID=%s&event_id=%s",
                         where.c_str(), "rank", game_.c_str(), board.c_str(), score, highToLow ? 1 : 0,
                         escaped(deviceName_, kValueLength).c_str(), event.c_str());
        send(kGetRank, false, url, "", Carries::PrivateData);
    } else {
        std::string url =
            formatString("%s?func=%s&game=%s&leaderboard=%s&score=%d&highToLow=%d&event_id=%s", where.c_str(),
                         "rank", game_.c_str(), board.c_str(), score, highToLow ? 1 : 0, event.c_str());
        send(kGetRank, false, url, "", Carries::Nothing);
    }
}

void LeaderboardHelper::getMassiveEventProgress(const char* leaderboard, const char* eventId) {
    // The function name is "rank", as in getRank; the path is what selects the event totals. The
    // answer differs too: it holds a total and a sum as JSON numbers.
    std::string url = formatString(
        "%s?func=%s&game=%s&leaderboard=%s&event_id=%s", endpoint(kScoreBoardPath).c_str(), "rank",
        game_.c_str(), escaped(text(leaderboard), kQueryBoardLength).c_str(), text(eventId).c_str());
    send(kGetEventProgress, false, url, "", Carries::Nothing);
}

void LeaderboardHelper::getHighScore(const char* leaderboard, int numOfRecords, bool highToLow,
                                     const char* accessToken, const char* eventId) {
    std::string url =
        formatString("%s?func=%s&game=%s&leaderboard=%s&numOfRecords=%d&highToLow=%d&event_id=%s",
                     endpoint(kLeaderboardPath).c_str(), "bestHighScore", game_.c_str(),
                     escaped(text(leaderboard), kQueryBoardLength).c_str(), numOfRecords, highToLow ? 1 : 0,
                     text(eventId).c_str());
    std::string token = text(accessToken);
    if (token.empty()) {
        // A POST even without a token, with an empty body; the parameters travel in the URL in
        // both cases.
        send(kGetHighScore, true, url, "", Carries::Nothing);
    } else {
        // The token goes in the body, which keeps it out of the URL, and its presence makes the
        // request private.
        send(kGetHighScore, true, url + "&filterfb=1", "accesstoken=" + token, Carries::PrivateData);
    }
}

void LeaderboardHelper::send(const LeaderboardOperation& operation, bool post, const std::string& url,
                             const std::string& body, Carries carries) {
    // Has to come before the privacy check: without a root the URL is only a path, and that check
    // would have no host to judge.
    if (rootUrl().empty()) {
        engine::log("%s : no service URL is set (PEGLOOM_LEADERBOARD_URL)", operation.failure);
        postNotification(operation.notification, kServiceRejected, nullptr, nullptr);
        return;
    }
    // Applies to private requests only; the others may go to a plain http host. The refusal is
    // posted like one from the service, so listeners see the same code for both and only the log
    // tells them apart.
    if (carries == Carries::PrivateData && !engine::isSecureOrLoopback(url)) {
        engine::log("%s : the player's key, e-mail or token is sent only over https or to this machine",
                    operation.failure);
        postNotification(operation.notification, kServiceRejected, nullptr, nullptr);
        return;
    }
    HttpRequest* request = HttpRequest::create();
    request->setMethod(post ? HttpRequest::Method::Post : HttpRequest::Method::Get);
    request->setUrl(url);
    request->setBody(body);
    // A redirect could carry private data on to a host the check above never saw.
    request->setFollowRedirects(carries == Carries::Nothing);
    // The request keeps the client alive until its completion has run.
    engine::RefPtr<LeaderboardHelper> self(this);
    // The member pointer is copied, so the callback does not hold on to the operation it came
    // from.
    auto completion = operation.completion;
    request->setCompletion([self, completion](HttpClient* client, HttpResponse* response) {
        (self.get()->*completion)(client, response);
    });
    HttpClient::shared().send(request);
}

// ---- answers ----

bool LeaderboardHelper::accepted(const LeaderboardOperation& operation, HttpResponse* response) {
    // A null response is treated as status -1, so it takes the same path as a negative status from
    // the client: both post kServiceNoResponse. Any other status but 200 posts kServiceRejected,
    // so 404 and 204 end alike. When this returns false the notification has already been posted,
    // and the caller must return without posting again.
    long status = response ? response->statusCode() : -1;
    if (status < 0) {
        engine::log("%s : %ld", operation.failure, status);
        postNotification(operation.notification, kServiceNoResponse, nullptr, nullptr);
        return false;
    }
    if (status != 200) {
        postNotification(operation.notification, kServiceRejected, nullptr, nullptr);
        return false;
    }
    return true;
}

void LeaderboardHelper::reject(const LeaderboardOperation& operation, const LeaderboardAnswer& answer) {
    // Expects an answer whose parse or read has just failed, since the logged text is the problem
    // left by that step. isJson tells a broken body from a well-formed one with a bad field.
    if (answer.isJson()) {
        engine::log("%s : %s", operation.failure, answer.problem().c_str());
    } else {
        engine::log("GetParseError %s", answer.problem().c_str());
    }
    postNotification(operation.notification, kServiceRejected, nullptr, nullptr);
}

void LeaderboardHelper::onHttpRequestPostScoreCompleted(HttpClient*, HttpResponse* response) {
    if (!accepted(kPostScore, response)) return;
    // The body carries the player key: only its length is logged.
    engine::log("respons data %zu bytes", response->body().size());
    LeaderboardAnswer answer;
    Registration registration;
    // readRegistration runs only if the parse succeeded. No member has changed up to here, so an
    // unreadable answer leaves the earlier registration in force.
    if (!answer.parse(response->body()) || !answer.readRegistration(registration)) {
        reject(kPostScore, answer);
        return;
    }
    // The values come from the answer, not from what was submitted. init compares this game id
    // with the caller's at the next start, so the service has to return the id it was sent or the
    // registration is dropped then.
    game_ = field(registration.game);
    displayName_ = field(registration.displayName);
    deviceName_ = field(registration.deviceName);
    // An answer without an id keeps the one already known.
    if (registration.hasFacebookId) facebookId_ = registration.facebookId;
    // Done before posting, so a listener that submits again at once already goes out as the new
    // player.
    save();
    postNotification(kPostScoreNotification, kServiceSuccess, nullptr, nullptr);
}

void LeaderboardHelper::postRead(const LeaderboardOperation& operation, HttpResponse* response,
                                 const std::function<engine::Ref*(LeaderboardAnswer&)>& read) {
    if (!accepted(operation, response)) return;
    LeaderboardAnswer answer;
    // Null stands for failure in both steps, so `read` must return an object whenever it succeeds.
    // A board without entries gives an empty array, not null, and is posted as a success.
    engine::Ref* data = answer.parse(response->body()) ? read(answer) : nullptr;
    if (!data) {
        reject(operation, answer);
        return;
    }
    postNotification(operation.notification, kServiceSuccess, data, nullptr);
}

void LeaderboardHelper::onHttpRequestGetRankCompleted(HttpClient*, HttpResponse* response) {
    // The lambda's Rank pointer is converted to an engine::Ref pointer, which needs the full
    // definition from Rank.h.
    postRead(kGetRank, response, [](LeaderboardAnswer& answer) { return answer.readRank(); });
}

void LeaderboardHelper::onHttpRequestGetMassiveEventProgressCompleted(HttpClient*, HttpResponse* response) {
    postRead(kGetEventProgress, response,
             [](LeaderboardAnswer& answer) { return answer.readEventProgress(); });
}

void LeaderboardHelper::onHttpRequestGetHighScoreCompleted(HttpClient*, HttpResponse* response) {
    postRead(kGetHighScore, response, [](LeaderboardAnswer& answer) { return answer.readHighScores(); });
}

// ---- notifications ----

void LeaderboardHelper::postNotification(const char* name, eErrorCode code, engine::Ref* data, const char*) {
    // Failures come through here with null data, but so does a successful score submission.
    // Listeners have to judge by the code and not by whether data is present.
    engine::NotificationCenter::shared().postNotification(name, ServiceResponse::create(code, data));
}

// ---- display names ----

bool LeaderboardHelper::is_not_alnum_space(char c) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    return !(letter || digit || c == ' ');
}

bool LeaderboardHelper::string_is_valid(const std::string& s) {
    for (char c : s) {
        if (is_not_alnum_space(c)) return false;
    }
    return true;
}

}  // namespace Corvane
