/*
 * Runs the promotion layer inside a real director against a loopback server and checks what it
 * shows, stores, logs and posts. A test sets the server's JSON answer first, then shows the scene,
 * because the layer sends its request in that same frame. It then steps frames until the observer
 * has counted a close or enough banner children exist. Handlers run on the server's thread, so the
 * answer and the request record are each guarded by a mutex. Banner references in the answers
 * point either at assets written during set-up or at picture routes on the same server.
 */
#include "publisher/CorvaneEvent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "publisher/EmbeddedImages.h"
#include "tests/publisher/PromotionObserver.h"
#include "tests/publisher/ServiceFixture.h"
#include "tests/support/BlackPng.h"
#include "tests/support/TouchCatcher.h"

namespace {

using Corvane::CorvaneEvent;
using Corvane::PublisherAddresses;
using testing_support::setPublisherAddress;

// Two small pictures for banners: the embedded spinner (120 x 120) and close button (35 x 37).
const std::string kPictureA(reinterpret_cast<const char*>(Corvane::loading_png), Corvane::loading_png_len);
// The two pictures differ in width, 120 against 35, so a test can tell from a sprite's content
// size which one it shows.
const std::string kPictureB(reinterpret_cast<const char*>(Corvane::event_close_a_png),
                            Corvane::event_close_a_png_len);

// Gives each test its own directory, so no cached banner or stored parameter leaks from one test
// into the next. The helpers assume the usual sequence of setAnswer, show, settle and then the
// checks.
class CorvaneEventTest : public testing_support::ServiceFixture {
protected:
    void SetUp() override {
        // Must come first: it makes the test's directory the writable path and starts the director
        // and host that the rest of the set-up builds on.
        ServiceFixture::SetUp();
        // An application asset for local banners.
        std::filesystem::create_directories(data_.path + "assets/promo");
        // ASSERT rather than EXPECT, since every local banner case would otherwise fail later with
        // a misleading message.
        ASSERT_TRUE(engine::FileUtils::shared().writeFile(data_.path + "assets/promo/local.png", kPictureA));
        // A side of 8192 gives 8192 x 8192 x 4 bytes = 268,435,456 bytes once decoded, while the
        // file itself stays a valid picture. The refusal therefore has to come from its
        // dimensions.
        ASSERT_TRUE(engine::FileUtils::shared().writeFile(data_.path + "assets/promo/huge.png",
                                                          testing_support::blackPngOfSide(8192)));
        // The only asset root is below the test's directory, so "promo/local.png" resolves here
        // and not in the real application's assets.
        engine::FileUtils::shared().setAssetRoots({data_.path + "assets/"});
        // The host hands the version over as text; the tests expect it back as the number 3 from
        // getVersion and as v=3 in the request.
        host_->provide(kActivity, "getBundleString", "(Ljava/lang/String;)Ljava/lang/String;",
                       engine::HostValue("3"));

        // Routes are registered before the server starts, so the handler table does not change
        // while its thread is serving.
        server_.server.Get("/corvanegames/events.php",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               received_.add(request);
                               response.set_content(answer(), "application/json");
                           });
        // One route serves every banner and chooses by the captured file name. The group may be
        // empty, which covers a URL ending in a slash.
        server_.server.Get(R"(/banners/(.*))",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               received_.add(request);
                               const std::string name = request.matches[1];
                               if (name == "a.png" || name.empty()) {
                                   response.set_content(kPictureA, "image/png");
                               } else if (name == "b.png") {
                                   response.set_content(kPictureB, "image/png");
                               } else if (name == "broken.png") {
                                   // Arrives with a success status and an image type, so only
                                   // decoding the body can reveal that it is not a picture.
                                   response.set_content("this is no picture", "image/png");
                               } else if (name == "empty.png") {
                                   // A success status without a body, a different path from the
                                   // 404 that unknown names get.
                                   response.status = 204;
                               } else {
                                   response.status = 404;
                               }
                           });
        server_.start();
        // Done after the start, when the server's address is known, and before any layer exists.
        // Tests that need an unreachable service override it again before calling show.
        setPublisherAddress(&PublisherAddresses::events, server_.root());
    }

    // Call this before show(); the request leaves during show's frame, and a later change may miss
    // it.
    void setAnswer(std::string body) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(body);
    }
    // Returns a copy, so the lock is released before the handler builds its response.
    std::string answer() {
        std::lock_guard<std::mutex> lock(mutex_);
        return answer_;
    }
    // A JSON answer with banners at this test's server.
    std::string bannerUrl(const std::string& name) const { return server_.url("/banners/" + name); }

    // Shows a new promotion scene; it enters at the end of this frame and sends its request.
    CorvaneEvent* show() {
        engine::Scene* promotion = CorvaneEvent::scene();
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // null is returned by hand.
        EXPECT_TRUE(promotion);
        if (!promotion) return nullptr;
        director().replaceScene(promotion);
        step();
        // Relies on the layer being the scene's first child. A child of another type makes the
        // result null, which callers can catch with ASSERT_TRUE.
        return dynamic_cast<CorvaneEvent*>(promotion->getChildren().at(0));
    }
    // Shows the layer and waits until it either closed or shows `banners` banners with nothing
    // in flight.
    bool settle(CorvaneEvent* layer, size_t banners = 0) {
        return stepUntil(
            [&] { return observed_.closes > 0 || (banners > 0 && bannerCount(layer) >= banners); });
    }
    // Adds the comparison result, 0 or 1, for each child. The spinner and the close menu carry
    // other tags and do not count.
    static size_t bannerCount(CorvaneEvent* layer) {
        size_t count = 0;
        for (engine::Node* child : layer->getChildren()) count += child->getTag() == CorvaneEvent::kBannerTag;
        return count;
    }
    // Keeps the order of the layer's children, which the cache test uses to tell the pictures
    // apart. A tagged child that is not a sprite would appear as null.
    static std::vector<engine::Sprite*> banners(CorvaneEvent* layer) {
        std::vector<engine::Sprite*> found;
        for (engine::Node* child : layer->getChildren())
            if (child->getTag() == CorvaneEvent::kBannerTag)
                found.push_back(dynamic_cast<engine::Sprite*>(child));
        return found;
    }
    static bool closeButtonShown(CorvaneEvent* layer) {
        return layer->getChildByTag(CorvaneEvent::kCloseMenuTag)->isVisible();
    }
    // The name is appended directly, so data_.path has to end with a separator.
    bool cached(const std::string& name) const { return std::filesystem::exists(data_.path + name); }
    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

    // Lives as long as the fixture, so it is registered before the layer is shown, and its counts
    // add up over all layers shown in one test.
    PromotionObserver observed_;
    // Guards answer_, which the test thread writes and the server's thread reads.
    std::mutex mutex_;
    // An empty list by default: a test that sets no answer gets a layer that closes by itself.
    std::string answer_ = "[]";
};

// Checks the layout right after entering, before any banner changes it. The numbers hold for a
// visible size of 1638 x 1024 and a close button picture of 35 x 37.
TEST_F(CorvaneEventTest, SetUpLaysOutTheSpinnerAndTheHiddenCloseButton) {
    CorvaneEvent* layer = show();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getVersion(), 3);
    EXPECT_EQ(logged("CorvaneEvent version 3"), 1u);
    EXPECT_TRUE(layer->isTouchEnabled());
    EXPECT_EQ(layer->getTouchPriority(), -128);
    EXPECT_TRUE(layer->isKeypadEnabled());
    EXPECT_EQ(engine::HttpClient::shared().connectTimeout(), 5);
    EXPECT_EQ(engine::HttpClient::shared().timeout(), 5);

    // 1638 x 1024 design units: the close item's scale is min(280 / 35 x 1638 / 2048, 4) = 4.
    auto* menu = dynamic_cast<engine::Menu*>(layer->getChildByTag(CorvaneEvent::kCloseMenuTag));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getZOrder(), CorvaneEvent::kCloseMenuZ);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
    auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(CorvaneEvent::kCloseItemTag));
    ASSERT_TRUE(item);
    // The first term is 8 x 0.7998 = 6.4, so the upper limit of 4 decides.
    EXPECT_FLOAT_EQ(item->getScale(), 4);
    // The item sits one and a half scaled picture sizes in from the top right corner: 1638 - 210 =
    // 1428 and 1024 - 222 = 802.
    EXPECT_EQ(item->getPosition(), engine::Vec2(1638 - 1.5f * 4 * 35, 1024 - 1.5f * 4 * 37));

    engine::Node* spinner = layer->getChildByTag(CorvaneEvent::kSpinnerTag);
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->getZOrder(), CorvaneEvent::kSpinnerZ);
    EXPECT_FLOAT_EQ(spinner->getScale(), 2);
    EXPECT_EQ(spinner->getPosition(), engine::Vec2(819, 512));
    step(0.5f);
    // Half a second of a 2 s turn is 90 degrees. The tolerance of 6 degrees equals 1/30 s of
    // turning, which absorbs frame rounding.
    EXPECT_NEAR(spinner->getRotation(), 90, 6);  // a whole turn every 2 s
}

TEST_F(CorvaneEventTest, AsksTheServiceForThisAppAndVersion) {
    CorvaneEvent* layer = show();
    // The default empty list makes the layer close, and that close shows the answer has been
    // handled before the requests are read.
    ASSERT_TRUE(settle(layer));
    const auto requests = received_.all();
    ASSERT_EQ(requests.size(), 1u);
    // The id is the bundle identifier and v the version, both supplied by the recording host, so
    // this also checks that the layer asks the host for them.
    EXPECT_EQ(requests[0].target, "/corvanegames/events.php?id=com.corvane.pegloom&platform=android&v=3");
    char url[200];
    // getURL writes into the caller's buffer and gives the address without the query.
    CorvaneEvent::getURL(url);
    EXPECT_EQ(std::string(url), server_.url("/corvanegames/events.php"));
}

// One service answer and its expected outcome. Rows either close with no banner or stay open with
// at least one; a row with neither would make settle wait for its time limit and fail.
struct AnswerCase {
    const char* label;
    std::string body;
    bool closes;
    size_t banners;
    // Expected settings in order of posting. The number comes from "timeleft" and is 0 when that
    // is absent or not numeric, as with "x".
    std::vector<PromotionObserver::Setting> settings;
};

// gtest finds this by argument-dependent lookup. The suite has no name generator, so cases are
// only numbered and the printed label is what identifies a failing row.
void PrintTo(const AnswerCase& answer, std::ostream* out) {
    *out << answer.label;
}

class CorvaneEventAnswerTest : public CorvaneEventTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CorvaneEventAnswerTest, EntriesAreHandledAsTheTableSays) {
    setAnswer(GetParam().body);
    CorvaneEvent* layer = show();
    ASSERT_TRUE(settle(layer, GetParam().banners));
    step(0.1f);  // a closing layer closes on the next frame; an open one stays
    // Compares the exact count, so a layer that posted its close twice would fail too.
    EXPECT_EQ(observed_.closes, GetParam().closes ? 1 : 0);
    EXPECT_EQ(bannerCount(layer), GetParam().banners);
    EXPECT_EQ(closeButtonShown(layer), GetParam().banners > 0);
    EXPECT_EQ(observed_.settings, GetParam().settings);
}

// Empty pieces around "=" are dropped: "=a==b=" leaves a and b, "music=" leaves one piece and
// posts nothing, yet "bonus" without any "=" gets the value 1. Keys are cut to 99 bytes, hence 150
// k's in and 99 out. In the split limit row 150 + 1 + 47 = 198 bytes follow the prefix before the
// two-byte character, which takes bytes 199 and 200; neither half may survive. One unusable entry
// does not stop later ones, as the missing-then-shown row proves.
INSTANTIATE_TEST_SUITE_P(
    Answers, CorvaneEventAnswerTest,
    ::testing::Values(
        AnswerCase{"EmptyList", "[]", true, 0, {}},
        AnswerCase{"SetWithValue",
                   R"([{"param":"set:music=off","timeleft":"30"}])",
                   true,
                   0,
                   {{"music", "off", 30}}},
        AnswerCase{"SetWithoutValue", R"([{"param":"set:bonus"}])", true, 0, {{"bonus", "1", 0}}},
        AnswerCase{
            "SetEmptyPiecesSkipped", R"([{"param":"set:=a==b=","timeleft":"x"}])", true, 0, {{"a", "b", 0}}},
        AnswerCase{"SetWithOnePiece", R"([{"param":"set:music="}])", true, 0, {}},
        AnswerCase{"NotASetting", R"([{"param":"go:music=off"}])", true, 0, {}},
        AnswerCase{"LongTexts",
                   "[{\"param\":\"set:" + std::string(150, 'k') + "=v\"}]",
                   true,
                   0,
                   {{std::string(99, 'k'), "v", 0}}},
        // The split's own limit falls inside the "é": the value loses the whole character.
        AnswerCase{
            "SplitLimitInsideACharacter",
            "[{\"param\":\"set:" + std::string(150, 'k') + "=" + std::string(47, 'v') + "\xC3\xA9x\"}]",
            true,
            0,
            {{std::string(99, 'k'), std::string(47, 'v'), 0}}},
        AnswerCase{"LocalBanner", R"([{"image":"promo/local.png"}])", false, 1, {}},
        AnswerCase{"LocalBannerWithParam", R"([{"image":"promo/local.png","param":"shop"}])", false, 1, {}},
        AnswerCase{"LocalBannerMissing", R"([{"image":"promo/none.png"}])", true, 0, {}},
        // Far larger than any screen: refused before its 256 MB of pixels are made.
        AnswerCase{"LocalBannerTooLarge", R"([{"image":"promo/huge.png"}])", true, 0, {}},
        AnswerCase{"LocalBannerOutsideTheAssets", R"([{"image":"../promo/local.png"}])", true, 0, {}},
        AnswerCase{"AbsolutePath", R"([{"image":"/etc/hostname"}])", true, 0, {}},
        AnswerCase{"FileUrl", R"([{"image":"file:///etc/hostname"}])", true, 0, {}},
        AnswerCase{
            "MissingThenShown", R"([{"image":"promo/none.png"},{"image":"promo/local.png"}])", false, 1, {}},
        AnswerCase{"NotJson", "<html>502 Bad Gateway</html>", true, 0, {}},
        // Deeper than the stack could follow if the parser recursed.
        AnswerCase{"DeeplyNested", std::string(140000, '['), true, 0, {}},
        AnswerCase{"AnObject", R"({"image":"promo/local.png"})", true, 0, {}},
        AnswerCase{
            "WrongTypes", R"([{"image":5,"param":null,"timeleft":30}, "promo/local.png", 7])", true, 0, {}},
        AnswerCase{"SettingAndBanner",
                   R"([{"param":"set:theme=dark","timeleft":"12"},{"image":"promo/local.png"}])",
                   false,
                   1,
                   {{"theme", "dark", 12}}}));

// The reference and parameter must reach the store as well as the layer, because a later run
// without an answer falls back on the stored pair.
TEST_F(CorvaneEventTest, AnImageWithAParamIsKeptForLaterRuns) {
    setAnswer(R"([{"image":"promo/local.png","param":"shop:week"}])");
    CorvaneEvent* layer = show();
    ASSERT_TRUE(settle(layer, 1));
    EXPECT_EQ(layer->getBannerParam(), "shop:week");
    EXPECT_EQ(layer->getBannerRef(), "promo/local.png");
    EXPECT_EQ(store().getString(CorvaneEvent::kStoredUrlKey), "promo/local.png");
    EXPECT_EQ(store().getString(CorvaneEvent::kStoredParamKey), "shop:week");
    EXPECT_EQ(logged("loading local image promo/local.png"), 1u);
}

TEST_F(CorvaneEventTest, TwoBannersAreDownloadedCachedAndShownFromTheCacheNextTime) {
    // Mixes a setting with two banners, so the setting must be posted although the layer stays
    // open.
    setAnswer("[{\"param\":\"set:music=off\",\"timeleft\":\"30\"},{\"image\":\"" + bannerUrl("a.png") +
              "\"},{\"image\":\"" + bannerUrl("b.png") + "\"}]");
    CorvaneEvent* first = show();
    ASSERT_TRUE(settle(first, 2));
    EXPECT_EQ(observed_.settings, (std::vector<PromotionObserver::Setting>{{"music", "off", 30}}));
    // The cache name is "event-" plus the last segment of the URL.
    EXPECT_TRUE(cached("event-a.png"));
    EXPECT_TRUE(cached("event-b.png"));
    EXPECT_EQ(logged("Banner loaded"), 2u);
    // Each banner covers the visible width (wider than high); the later entry lies on top.
    const auto shown = banners(first);
    ASSERT_EQ(shown.size(), 2u);
    for (engine::Sprite* banner : shown) {
        // The pictures need very different scales to reach the same width: 1638 / 120 = 13.65 and
        // 1638 / 35 = 46.8.
        EXPECT_FLOAT_EQ(banner->getContentSize().width * banner->getScale(), 1638);
        EXPECT_EQ(banner->getPosition(), engine::Vec2(819, 512));
        EXPECT_EQ(banner->getZOrder(), CorvaneEvent::kBannerZ);
    }
    // Downloads may finish in either order; the one added last is drawn last.
    EXPECT_TRUE(closeButtonShown(first));
    step(0.5f);
    EXPECT_EQ(observed_.closes, 0);
    // Only one reference is kept, and with two banners it is that of the later entry.
    EXPECT_EQ(store().getString(CorvaneEvent::kStoredUrlKey), bannerUrl("b.png"));

    // The next start: the same answer, both pictures from the cache, nothing downloaded.
    CorvaneEvent* second = show();
    // Counts only the second layer's children, so the first layer's banners cannot satisfy the
    // wait.
    ASSERT_TRUE(settle(second, 2));
    // The record still holds the first run, so a count of 1 means the second run sent no request
    // for the picture.
    EXPECT_EQ(received_.count("/banners/a.png"), 1u);
    EXPECT_EQ(received_.count("/banners/b.png"), 1u);
    EXPECT_EQ(logged("External banner in cache"), 2u);
    const auto again = banners(second);
    ASSERT_EQ(again.size(), 2u);
    // From the cache the order is fixed by the answer, unlike with downloads, so the widths can be
    // checked by position.
    EXPECT_FLOAT_EQ(again[0]->getContentSize().width, 120);
    EXPECT_FLOAT_EQ(again[1]->getContentSize().width, 35);
}

// No file name follows the last slash, so a fixed one is used. The server sends PNG bytes here, so
// the .jpg ending says nothing about the format.
TEST_F(CorvaneEventTest, AUrlEndingWithASlashIsCachedAsEventJpg) {
    setAnswer("[{\"image\":\"" + bannerUrl("") + "\"}]");
    CorvaneEvent* layer = show();
    ASSERT_TRUE(settle(layer, 1));
    EXPECT_TRUE(cached("event.jpg"));
}

struct BadBanner {
    const char* label;
    // Null selects an address on port 1, where the connection is expected to be refused, instead
    // of a name on the test's server.
    const char* name;
    // The exact log line expected once; an empty text skips that check.
    const char* line;
};

void PrintTo(const BadBanner& banner, std::ostream* out) {
    *out << banner.label;
}

class CorvaneEventBadBannerTest : public CorvaneEventTest, public ::testing::WithParamInterface<BadBanner> {};

// A failed download must not leave a cache file, since a later run would take the banner from the
// cache instead of asking the server again.
TEST_P(CorvaneEventBadBannerTest, ClosesTheLayerAndCachesNothing) {
    const std::string url =
        GetParam().name ? bannerUrl(GetParam().name) : std::string("http://127.0.0.1:1/banners/refused.png");
    setAnswer("[{\"image\":\"" + url + "\"}]");
    CorvaneEvent* layer = show();
    ASSERT_TRUE(settle(layer));
    EXPECT_EQ(bannerCount(layer), 0u);
    EXPECT_FALSE(closeButtonShown(layer));
    if (GetParam().line[0]) {
        EXPECT_EQ(logged(GetParam().line), 1u);
    }
    // rfind with position 0 only matches at the start, so this rejects "event.jpg" as well as any
    // "event-" name.
    for (const auto& file : std::filesystem::directory_iterator(data_.path))
        EXPECT_NE(file.path().filename().string().rfind("event", 0), 0u) << file.path();
}

// logged compares whole lines, so the texts must match the log's wording exactly, "Can't not"
// included.
INSTANTIATE_TEST_SUITE_P(Banners, CorvaneEventBadBannerTest,
                         ::testing::Values(BadBanner{"NotAPicture", "broken.png", "Banner is not a picture"},
                                           BadBanner{"NotFound", "missing.png", "Can't not load banner"},
                                           BadBanner{"NoContent", "empty.png", ""},
                                           BadBanner{"Refused", nullptr, "Can't not load banner"}));

TEST_F(CorvaneEventTest, ABrokenDownloadLeavesTheGoodCachedCopy) {
    // The name must be the one the layer derives from the URL below, otherwise the file would not
    // be found as its cached copy.
    ASSERT_TRUE(engine::FileUtils::shared().writeFile(data_.path + "event-broken.png", kPictureB));
    setAnswer("[{\"image\":\"" + bannerUrl("broken.png") + "\"}]");
    CorvaneEvent* layer = show();
    // The cached copy decodes, so nothing is downloaded at all.
    ASSERT_TRUE(settle(layer, 1));
    EXPECT_EQ(received_.count("/banners/broken.png"), 0u);
}

TEST_F(CorvaneEventTest, WithoutAnAnswerTheStoredBannerIsShownAgain) {
    setPublisherAddress(&PublisherAddresses::events, "http://127.0.0.1:1");
    // A local reference, so the fallback can show its banner while the service cannot be reached.
    store().setString(CorvaneEvent::kStoredUrlKey, "promo/local.png");
    store().setString(CorvaneEvent::kStoredParamKey, "shop:week");
    CorvaneEvent* layer = show();
    ASSERT_TRUE(settle(layer, 1));
    EXPECT_EQ(layer->getBannerParam(), "shop:week");
    EXPECT_EQ(logged("Trying to use the old param"), 1u);
    // More frames after the banner appears, to catch a failed request that closes the layer late.
    step(0.2f);
    EXPECT_EQ(observed_.closes, 0);
}

TEST_F(CorvaneEventTest, WithoutAnAnswerOrAStoredBannerTheLayerClosesOnce) {
    setPublisherAddress(&PublisherAddresses::events, "");  // the service is off: the request fails at once
    CorvaneEvent* layer = show();
    ASSERT_TRUE(settle(layer));
    EXPECT_TRUE(received_.all().empty());
    EXPECT_EQ(logged("Can't load promotion banner data with error code -3"), 1u);
    EXPECT_EQ(logged("CorvaneEvent close"), 1u);
    // Keeps running after the close, so a second notification from the same layer would be
    // counted.
    step(0.5f);
    EXPECT_EQ(observed_.closes, 1);
    EXPECT_GT(layer->getElapsed(), 0);
}

TEST_F(CorvaneEventTest, TheCloseButtonAndTheBackKeyClose) {
    setAnswer(R"([{"image":"promo/local.png"}])");
    CorvaneEvent* layer = show();
    ASSERT_TRUE(settle(layer, 1));
    // The point is (1428, 802), the close item's position from the initial layout.
    tap(1638 - 210, 1024 - 222);
    EXPECT_EQ(observed_.closes, 1);
    director().queueBackKey();
    step();
    // The observer only counts and nothing here replaces the scene, so the back key reaches the
    // same layer and adds a second close.
    EXPECT_EQ(observed_.closes, 2);
}

TEST_F(CorvaneEventTest, TouchesDoNotReachWhatLiesBeneath) {
    setAnswer(R"([{"image":"promo/local.png"}])");
    CorvaneEvent* layer = show();
    auto* beneath = testing_support::TouchCatcher::create();
    // Added as a sibling at z -1, so it receives a touch only if the layer lets it through.
    layer->getParent()->addChild(beneath, -1);
    ASSERT_TRUE(settle(layer, 1));
    tap(400, 300);
    // The square banner is scaled to 1638 x 1638, so both taps land on it, and neither may close
    // the layer.
    tap(819, 512);
    EXPECT_EQ(beneath->began, 0);
    EXPECT_EQ(observed_.closes, 0);
}

TEST_F(CorvaneEventTest, AnswersArrivingAfterTheLayerLeftAreIgnored) {
    setAnswer("[{\"image\":\"" + bannerUrl("a.png") + "\"}]");
    CorvaneEvent* layer = show();
    // Holds a reference so the layer outlives its scene; without it, counting its children below
    // could read a destroyed object.
    engine::RefPtr<CorvaneEvent> kept(layer);
    director().replaceScene(engine::Scene::create());
    step();
    // Without this wait the test could pass merely because the request had not yet reached the
    // server.
    ASSERT_TRUE(stepUntil([&] { return received_.count("/corvanegames/events.php") == 1; }));
    // Gives the answer time to arrive at the departed layer, which must then neither fetch the
    // banner nor post a close.
    step(0.3f);
    EXPECT_EQ(bannerCount(layer), 0u);
    EXPECT_EQ(received_.count("/banners/a.png"), 0u);
    EXPECT_EQ(observed_.closes, 0);
}

// Calls showBanner directly, so the scale rule is checked without depending on a service answer.
TEST_F(CorvaneEventTest, ShowBannerGivesTheCloseItemHalfTheBannersScale) {
    CorvaneEvent* layer = show();
    engine::Sprite* banner = engine::Sprite::create("promo/local.png");
    ASSERT_TRUE(banner);
    layer->showBanner(banner);
    EXPECT_FLOAT_EQ(banner->getScale(), 1638.0f / 120);
    auto* item =
        layer->getChildByTag(CorvaneEvent::kCloseMenuTag)->getChildByTag(CorvaneEvent::kCloseItemTag);
    // Half of 13.65 is 6.825, above the limit of 4 in the initial layout, so that limit does not
    // apply here.
    EXPECT_FLOAT_EQ(item->getScale(), 1638.0f / 120 / 2);
    EXPECT_TRUE(closeButtonShown(layer));
}

}  // namespace
