// The analytics client's IP-geolocation answer, handed to its completion as a status-200 body.
// Whatever country it keeps is short, and a document sent with it is one our analytics service
// accepts: a stored country that the service refuses would lose every later submission.
#include <string>

#include "engine/io/KeyValueStore.h"
#include "fuzz/FuzzAnswer.h"
#include "fuzz/FuzzInput.h"
#include "publisher/Analytics.h"
#include "publisher/AnalyticsDocument.h"
#include "services/AnalyticsService.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    fuzz::scratchWritableDirectory();
    // Nothing hands the publisher's addresses over, so every service is off: the look-up the
    // client starts with and any submission fail at once, on no network.
    Corvane::Analytics::sharedInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Corvane::Analytics;
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    store.setString(Analytics::kCountryKey, "");
    Analytics::sharedInstance()->onHttpRequestIpGeoCompleted(nullptr,
                                                             fuzz::answer(fuzz::text(data, size)).get());

    const std::string country = store.getString(Analytics::kCountryKey);
    if (country.empty()) return 0;
    if (country.size() > Analytics::kMaxCountryLength) std::abort();
    Corvane::AnalyticsDocument::Sender sender;
    sender.device = "3f9a0c5e7b214d68";
    sender.app = "com.corvane.pegloom";
    sender.country = country;
    sender.timestamp = 1767225600;
    std::string refusal;
    if (!services::AnalyticsService::check(Corvane::AnalyticsDocument::build(sender, {}).text, refusal))
        std::abort();
    return 0;
}
