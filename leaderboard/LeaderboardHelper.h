// LeaderboardHelper: the client of the leaderboard service: score submission (the first one
// registers the player), rank of a score, best entries of a board and a shared event's progress.
// Every request returns at once and ends in exactly one notification carrying a ServiceResponse
// (possibly from within the call, when the request cannot be built). The registration is kept in
// the key-value store. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "leaderboard/ServiceResponse.h"

namespace engine {
class HttpClient;
class HttpResponse;
class RefArray;
}  // namespace engine

namespace Corvane {

class LeaderboardAnswer;
struct LeaderboardOperation;

class LeaderboardHelper : public engine::Ref {
public:
    // ---- notifications, each posted with a ServiceResponse ----
    static constexpr const char* kPostScoreNotification = "LeaderboardHelper_postscore";
    // data: a Rank.
    static constexpr const char* kGetRankNotification = "LeaderboardHelper_getrank";
    // data: an engine::RefArray of Rank, best first.
    static constexpr const char* kGetHighScoreNotification = "LeaderboardHelper_gethighscore";
    // data: an EventProgress.
    static constexpr const char* kGetEventProgressNotification = "LeaderboardHelper_geteventprogress";

    // Texts the client keeps are cut to this many bytes; the display name, which may be in any
    // script, to this many characters.
    static constexpr size_t kMaxFieldLength = 99;

    // ---- the instance ----
    // The one instance, created and initialised with `gameId` on the first call; later calls
    // ignore the argument. A null id stands for the application's package identifier.
    static LeaderboardHelper* sharedHelper(const char* gameId = nullptr);

    // Only sets defaults; init reads the store.
    LeaderboardHelper();
    ~LeaderboardHelper() override;
    // Reads the stored registration. When it belongs to another game id, the stored keys and the
    // names read are cleared, so nothing goes out as the other game's player. Always true.
    virtual bool init(const char* gameId);
    // A list the client keeps for its callers and never uses itself.
    virtual engine::RefArray* getItems() const { return items_.get(); }
    virtual void setItems(engine::RefArray* items);

    // ---- registration ----
    const std::string& getGame() const { return game_; }
    // The player key the service assigned; empty until the device is a registered player.
    const std::string& getDeviceName() const { return deviceName_; }
    const std::string& getDisplayName() const { return displayName_; }
    // The social-network id of the last answer that named one (kept in memory only).
    const std::string& getFacebookId() const { return facebookId_; }
    // Empties the three stored keys and flushes the store (the names in memory stay).
    void reset();
    // Stores the game, device name and display name and flushes the store.
    void save();

    // The service URL (the root URL of $PEGLOOM_LEADERBOARD_URL followed by "/leaderboard") in
    // `out`, cut to fit `size` bytes; empty when no root URL is set.
    void getURL(char* out, size_t size) const;
    template <size_t N>
    void getURL(char (&out)[N]) const {
        getURL(out, N);
    }

    // ---- requests ----
    // "LeaderboardHelper_postscore" with no data. The first successful submission registers the
    // player under `displayName` (which DisplayNameRule must accept; a registration without one
    // is refused) and `email`; later ones go out as that player, and a non-empty name given then
    // must still be valid. Null texts count as empty.
    void submitScore(const char* leaderboard, int score, const char* displayName, const char* email,
                     bool highToLow, const char* eventId);
    // A submission the service never answered (no connection) is kept (UnsentScores); this sends
    // every kept one again, once, as the registered player, and forgets it once the service has
    // accepted or refused it. Posts nothing; does nothing while unregistered or for a score
    // still on its way.
    void resendUnsentScores();
    // Submits as the registered player and links the social-network account; does nothing at all
    // (no request, no notification) without a token.
    void submitScoreAndLinkToFacebook(const char* leaderboard, int score, const char* accessToken,
                                      bool highToLow);
    // "LeaderboardHelper_getrank" with a Rank. The player's own entry is asked for when registered
    // and `eventId` is not empty.
    void getRank(const char* leaderboard, int score, bool highToLow, const char* eventId);
    // "LeaderboardHelper_geteventprogress" with an EventProgress.
    void getMassiveEventProgress(const char* leaderboard, const char* eventId);
    // "LeaderboardHelper_gethighscore" with an array of Rank (possibly empty). With a token only
    // the player's social-network friends are asked for.
    void getHighScore(const char* leaderboard, int numOfRecords, bool highToLow, const char* accessToken,
                      const char* eventId);

    // Posts `name` with an auto-released ServiceResponse of `code` and `data` (`message` is not used).
    void postNotification(const char* name, eErrorCode code, engine::Ref* data, const char* message);

    // ---- display names ----
    // True when DisplayNameRule accepts `s`.
    static bool string_is_valid(const std::string& s);

    // ---- completions (main thread, called by the HTTP client) ----
    void onHttpRequestPostScoreCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestGetRankCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestGetMassiveEventProgressCompleted(engine::HttpClient* client,
                                                       engine::HttpResponse* response);
    void onHttpRequestGetHighScoreCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestResendScoreCompleted(engine::HttpClient* client, engine::HttpResponse* response);

private:
    enum class Carries { Nothing, PrivateData };
    // Sees the answer (null or a negative status when there was none) before the completion.
    using AnswerHook = std::function<void(engine::HttpResponse*)>;

    bool isRegistered() const { return !deviceName_.empty(); }
    std::string rootUrl() const;
    std::string endpoint(const char* path) const;
    // The body of a submission as the registered player.
    std::string registeredSubmission(const std::string& leaderboard, int score, bool highToLow,
                                     const std::string& eventId) const;
    // Sends the request, or posts the operation's notification with code 2 and logs one line
    // when it cannot be built (no root URL; private data for a plain-http host elsewhere).
    void send(const LeaderboardOperation& operation, bool post, const std::string& url,
              const std::string& body, Carries carries, const AnswerHook& onAnswer = {});
    // Handles a missing or rejected answer; true when the answer is a 200 to be read.
    bool accepted(const LeaderboardOperation& operation, engine::HttpResponse* response);
    void reject(const LeaderboardOperation& operation, const LeaderboardAnswer& answer);
    // Posts the operation's notification with what `read` makes of an accepted answer; an answer
    // it cannot read is rejected.
    void postRead(const LeaderboardOperation& operation, engine::HttpResponse* response,
                  const std::function<engine::Ref*(LeaderboardAnswer&)>& read);

    std::string game_;
    std::string deviceName_;
    std::string displayName_;
    std::string facebookId_;
    engine::RefPtr<engine::RefArray> items_;
    std::set<std::string> resending_;  // boards of kept scores on their way
};

}  // namespace Corvane
