// The leaderboard client's answers (submission, rank, event progress, best entries), each handed
// to the client's own completion as a status-200 body. The first byte picks the request, the
// rest is the body. Every answer ends in exactly one notification: a success carries a result of
// the request's shape, a refusal carries none and leaves the registration as it was.
#include <cstdlib>
#include <string>

#include "engine/core/NotificationCenter.h"
#include "engine/core/Ref.h"
#include "engine/core/RefArray.h"
#include "engine/io/KeyValueStore.h"
#include "fuzz/FuzzAnswer.h"
#include "fuzz/FuzzInput.h"
#include "leaderboard/DisplayNameRule.h"
#include "leaderboard/EventProgress.h"
#include "leaderboard/LeaderboardHelper.h"
#include "leaderboard/Rank.h"
#include "leaderboard/ServiceResponse.h"

namespace {

using Corvane::LeaderboardHelper;
using Completion = void (LeaderboardHelper::*)(engine::HttpClient*, engine::HttpResponse*);

// Pairs a completion with the one notification it must post. An entry's index in kRequests is also
// the case number resultFits() switches on.
struct Request {
    const char* notification;
    Completion completion;
};

// The order is tied to resultFits(), where 0 expects no data, 1 a Rank, 2 an EventProgress and the
// default a ranked list. A new entry needs a case there and a larger divisor in
// LLVMFuzzerTestOneInput().
const Request kRequests[] = {
    {LeaderboardHelper::kPostScoreNotification, &LeaderboardHelper::onHttpRequestPostScoreCompleted},
    {LeaderboardHelper::kGetRankNotification, &LeaderboardHelper::onHttpRequestGetRankCompleted},
    {LeaderboardHelper::kGetEventProgressNotification,
     &LeaderboardHelper::onHttpRequestGetMassiveEventProgressCompleted},
    {LeaderboardHelper::kGetHighScoreNotification, &LeaderboardHelper::onHttpRequestGetHighScoreCompleted},
};

// What record() noted during the current input. The starting code equals a refusal, so count has
// to be checked before code means anything.
struct Seen {
    int count = 0;
    std::string name;
    Corvane::eErrorCode code = Corvane::kServiceRejected;
    // A counted reference, because the result is examined only after the completion has returned.
    engine::RefPtr<engine::Ref> data;
};
Seen seen;

// Each Observer method passes its own notification's name, so `name` tells which registration
// fired. A null object or one of another type fails the cast and aborts.
void record(const char* name, engine::Ref* object) {
    auto* response = dynamic_cast<Corvane::ServiceResponse*>(object);
    if (!response) std::abort();
    // A second notification overwrites the fields below, and only the count still shows that there
    // were two.
    ++seen.count;
    seen.name = name;
    seen.code = response->getErrorCode();
    seen.data = response->getData();
}

// One method per notification, since a callback receives the object alone and not the name it was
// posted under.
struct Observer {
    void onPostScore(engine::Ref* object) { record(LeaderboardHelper::kPostScoreNotification, object); }
    void onGetRank(engine::Ref* object) { record(LeaderboardHelper::kGetRankNotification, object); }
    void onGetEventProgress(engine::Ref* object) {
        record(LeaderboardHelper::kGetEventProgressNotification, object);
    }
    void onGetHighScore(engine::Ref* object) { record(LeaderboardHelper::kGetHighScoreNotification, object); }
} observer;

struct Names {
    std::string game, deviceName, displayName;
    bool operator==(const Names& other) const {
        return game == other.game && deviceName == other.deviceName && displayName == other.displayName;
    }
};

Names held(const LeaderboardHelper& helper) {
    return {helper.getGame(), helper.getDeviceName(), helper.getDisplayName()};
}

// Same field order as held(), so the two can be compared directly.
Names stored() {
    const engine::KeyValueStore& store = engine::KeyValueStore::shared();
    return {store.getString("leaderboard_game"), store.getString("leaderboard_devicename"),
            store.getString("leaderboard_displayname")};
}

// A display name is cut by characters (a Thai name is three bytes a letter), the other names by bytes.
bool fits(const Names& names) {
    const size_t limit = LeaderboardHelper::kMaxFieldLength;
    size_t characters = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For E0 B8 81, masking
    // with 0xC0 gives C0, 80, 80, so the three bytes add one character.
    for (const char c : names.displayName) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return names.game.size() <= limit && names.deviceName.size() <= limit &&
           characters <= Corvane::DisplayNameRule::kMaxCharacters;
}

// Ranks must run 1, 2, 3 without gap or tie. An empty array passes; null data or an element that
// is not a Rank fails.
bool rankedInOrder(engine::Ref* data) {
    auto* entries = dynamic_cast<engine::RefArray*>(data);
    if (!entries) return false;
    for (size_t i = 0; i < entries->count(); ++i) {
        auto* rank = entries->objectAtIndexAs<Corvane::Rank>(i);
        if (!rank || rank->rank != static_cast<int>(i) + 1) return false;
    }
    return true;
}

bool resultFits(size_t request, engine::Ref* data) {
    switch (request) {
        case 0:
            return data == nullptr;
        case 1: {
            auto* rank = dynamic_cast<Corvane::Rank*>(data);
            return rank && rank->name.empty();
        }
        case 2:
            return dynamic_cast<Corvane::EventProgress*>(data) != nullptr;
        default:
            return rankedInOrder(data);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    fuzz::scratchWritableDirectory();
    auto& center = engine::NotificationCenter::shared();
    center.addObserver(&observer, &Observer::onPostScore, LeaderboardHelper::kPostScoreNotification);
    center.addObserver(&observer, &Observer::onGetRank, LeaderboardHelper::kGetRankNotification);
    center.addObserver(&observer, &Observer::onGetEventProgress,
                       LeaderboardHelper::kGetEventProgressNotification);
    center.addObserver(&observer, &Observer::onGetHighScore, LeaderboardHelper::kGetHighScoreNotification);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // A first byte of 6 gives 6 % 4 = 2, the event progress request.
    const size_t which = data[0] % 4;
    const Request& request = kRequests[which];
    LeaderboardHelper* helper = LeaderboardHelper::sharedHelper("pegloom");
    // Copied by value before the completion can change the helper. Nothing here resets the
    // registration between inputs, so a refusal is compared with this copy and not with fixed
    // names.
    const Names before = held(*helper);

    // Without this the count would carry over from the input before and the check for exactly one
    // would fail.
    seen = Seen();
    (helper->*request.completion)(nullptr, fuzz::answer(fuzz::text(data + 1, size - 1)).get());

    if (seen.count != 1 || seen.name != request.notification) std::abort();
    if (seen.code == Corvane::kServiceRejected) {
        if (seen.data || !(held(*helper) == before)) std::abort();
    } else if (seen.code == Corvane::kServiceSuccess) {
        if (!resultFits(which, seen.data.get())) std::abort();
        // A registration is kept as read, cut to the client's field length, in memory and stored.
        if (which == 0 && (!fits(held(*helper)) || !(stored() == held(*helper)))) std::abort();
    } else {
        std::abort();
    }
    // Lets go of this input's result before the pool drains, so the global does not keep it alive
    // until the next input.
    seen.data.reset();
    engine::ReleasePool::shared().drain();
    return 0;
}
