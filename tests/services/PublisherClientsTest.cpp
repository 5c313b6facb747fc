// The game's analytics client and promotion layer against the real services on loopback.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"
#include "publisher/Analytics.h"
#include "publisher/CorvaneEvent.h"
#include "publisher/EmbeddedImages.h"
#include "services/AnalyticsService.h"
#include "tests/publisher/PromotionObserver.h"
#include "tests/publisher/ServiceFixture.h"
#include "tests/services/RunningServer.h"

namespace {

using Corvane::CorvaneEvent;
using Corvane::PublisherAddresses;
using testing_support::setPublisherAddress;

// Lets the game's clients talk over HTTP to services running in the same process, then compares
// both ends. The tests start a RunningServer, put its url into PublisherAddresses, set the client
// going and step the game until the server's log or the layer shows the result. The server works
// on threads of its own, so results are awaited with stepUntil before the store, the cached files
// or the request counts are read.
class PublisherClientsTest : public testing_support::ServiceFixture {
protected:
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before a server is asked for them.
    void writeFile(const std::string& path, const unsigned char* bytes, size_t length) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), static_cast<long>(length));
    }
    // Adds each comparison as 0 or 1, over the layer's direct children; banners nested deeper
    // would not be counted.
    size_t bannerCount(CorvaneEvent* layer) {
        size_t count = 0;
        for (engine::Node* child : layer->getChildren()) count += child->getTag() == CorvaneEvent::kBannerTag;
        return count;
    }
    // Runs one step after handing over the scene, then takes its first child as the layer. The
    // result is null if that child is of another type, and at(0) throws if there is none.
    CorvaneEvent* showPromotion() {
        engine::Scene* promotion = CorvaneEvent::scene();
        director().replaceScene(promotion);
        step();
        return dynamic_cast<CorvaneEvent*>(promotion->getChildren().at(0));
    }
};

TEST_F(PublisherClientsTest, AnAnalyticsDocumentArrivesWholeAndValid) {
    servicestest::RunningServer running;
    setPublisherAddress(&PublisherAddresses::analytics, running.url());
    setPublisherAddress(&PublisherAddresses::geo, "");
    engine::KeyValueStore::shared().setString(Corvane::Analytics::kDeviceKey, "device-7");
    Corvane::Analytics* analytics = Corvane::Analytics::sharedInstance();
    analytics->setString("level", "lake \"north\"");
    analytics->setInteger("coins", 12);
    analytics->setDouble("ratio", 0.25);
    analytics->submit();

    services::AnalyticsService service(*running.store);
    // The log line is written after the answer is sent, so once it shows the 200 the summary can
    // be read without racing the request.
    ASSERT_TRUE(stepUntil([&] { return running.answered("POST", "/analytics", 200) == 1; }));
    const auto days = service.summary();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].app, "com.corvane.pegloom");
    EXPECT_EQ(days[0].documents, 1);
    EXPECT_EQ(days[0].devices, 1);

    std::string stored;
    running.store->read([&](services::StoreSession& session) {
        stored = services::storeText(session.query("SELECT document FROM analytics_documents").at(0).at(0));
    });
    // The client logs the length of what it sent. Equality with the stored length shows that
    // nothing was cut or added on the way; the 3 values are level, coins and ratio.
    EXPECT_EQ(logged("analytics data : " + std::to_string(stored.size()) + " characters, 3 values"), 1u);
    rapidjson::Document document;
    document.Parse(stored.c_str());
    // Must stop the test here on bad JSON: the member lookups below need a parsed object.
    ASSERT_FALSE(document.HasParseError()) << stored;
    EXPECT_STREQ(document["device"].GetString(), "device-7");
    EXPECT_STREQ(document["data"]["level"].GetString(), "lake \"north\"");
    EXPECT_EQ(document["data"]["coins"].GetInt(), 12);
    EXPECT_DOUBLE_EQ(document["data"]["ratio"].GetDouble(), 0.25);
}

TEST_F(PublisherClientsTest, ASettingAndTwoBannersAreDownloadedCachedAndShownFromTheCacheNextTime) {
    // Served files get their own folder, so the event-*.png files checked later can only be the
    // copies made by the client.
    const std::string banners = data_.path + "served/";
    std::filesystem::create_directories(banners);
    writeFile(banners + "spring.png", Corvane::loading_png, Corvane::loading_png_len);
    writeFile(banners + "summer.png", Corvane::event_close_a_png, Corvane::event_close_a_png_len);
    services::ServerOptions options;
    // The events file holds full banner links, so the port is chosen before the server exists and
    // then passed to it.
    const int port = servicestest::RunningServer::freePort();
    const std::string root = "http://127.0.0.1:" + std::to_string(port);
    options.events = data_.path + "events.json";
    std::ofstream(options.events) << "{\"" << kBundleId << "\": ["
                                  << "{\"param\": \"set:music=off\", \"timeleft\": 30},"
                                  << "{\"image\": \"" << root << "/banners/spring.png\"},"
                                  << "{\"image\": \"" << root
                                  << "/banners/summer.png\", \"minVersion\": 0}]}";
    options.banners = banners;
    servicestest::RunningServer running(options, port);
    setPublisherAddress(&PublisherAddresses::events, running.url());
    PromotionObserver observed;

    // The first showing starts with nothing cached, so each banner costs one download.
    CorvaneEvent* first = showPromotion();
    // Also ends when the promotion closes, so a failed one is reported by the checks below at once
    // and not after the whole wait.
    ASSERT_TRUE(stepUntil([&] { return bannerCount(first) == 2 || observed.closes > 0; }));
    EXPECT_EQ(bannerCount(first), 2u);
    EXPECT_EQ(observed.closes, 0);
    EXPECT_EQ(observed.settings, (std::vector<PromotionObserver::Setting>{{"music", "off", 30}}));
    EXPECT_TRUE(std::filesystem::exists(data_.path + "event-spring.png"));
    EXPECT_TRUE(std::filesystem::exists(data_.path + "event-summer.png"));
    EXPECT_EQ(running.answered("GET", "/corvanegames/events.php", 200), 1u);
    EXPECT_EQ(running.answered("GET", "/banners/spring.png", 200), 1u);
    EXPECT_EQ(running.answered("GET", "/banners/summer.png", 200), 1u);

    CorvaneEvent* second = showPromotion();
    ASSERT_TRUE(stepUntil([&] { return bannerCount(second) == 2 || observed.closes > 0; }));
    EXPECT_EQ(bannerCount(second), 2u);
    // The event list is requested again at the second showing (1 + 1 = 2), while the banner counts
    // stay at 1 because their files are reused.
    EXPECT_EQ(running.answered("GET", "/corvanegames/events.php", 200), 2u);
    EXPECT_EQ(running.answered("GET", "/banners/spring.png", 200), 1u);
    EXPECT_EQ(running.answered("GET", "/banners/summer.png", 200), 1u);
    EXPECT_EQ(logged("External banner in cache"), 2u);
}

}  // namespace
