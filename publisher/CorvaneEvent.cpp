/*
 * Asks a web service for a list of promotion entries and turns them into banners, settings
 * notifications or a request to close. onEnter sends the request, its completion parses the
 * entries, and processImage either places a picture at once or starts a second request whose
 * completion places it. The flag closing_ ties this together: failures set it, a banner shown or
 * on its way clears it, and tick acts on it in the next frame. The last reference and parameter
 * are stored, so they can be used again when the service cannot be reached. Placing a banner needs
 * the close menu, so init must have succeeded first.
 */
#include "publisher/CorvaneEvent.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/actions/ActionRotate.h"
#include "engine/actions/RepeatForever.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/StringFormat.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "publisher/BannerReference.h"
#include "publisher/CorvaneBridge.h"
#include "publisher/CorvaneUtils.h"
#include "publisher/EmbeddedImages.h"
#include "publisher/PublisherAddresses.h"
#include "publisher/ServiceRequest.h"

namespace Corvane {
namespace {

constexpr int kTouchPriority = -128;
constexpr long kTimeoutSeconds = 5;
constexpr float kSpinnerTurnSeconds = 2;
// The close item covers about 280 pixels of a 2048-pixel screen side, at most 4 times its size.
constexpr float kCloseItemShare = 280;
constexpr float kReferenceSide = 2048;
constexpr float kMaxCloseItemScale = 4;
// Texels per design unit of the pictures: the engine draws textures one texel per unit and picks
// no resolution-specific art.
constexpr float kResourceScale = 1;
// Only this much of a "set:" parameter is split into key and value.
constexpr size_t kMaxSettingText = 199;

// A decimal integer, 0 when the text is none; clamped to the int range.
int decimal(const char* text) {
    if (!text) return 0;
    char* end = nullptr;
    // Reads leading digits and ignores what follows: "12abc" gives 12. When there is no number,
    // `end` stays at the start of the text.
    const long value = std::strtol(text, &end, 10);
    if (end == text) return 0;
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// The entry's text field; empty when missing or not a text.
std::string field(const rapidjson::Value& entry, const char* name) {
    // FindMember needs a JSON object, so callers must check IsObject first.
    auto found = entry.FindMember(name);
    if (found == entry.MemberEnd() || !found->value.IsString()) return "";
    return std::string(found->value.GetString(), found->value.GetStringLength());
}

// A banner covers the screen's longer side; one far larger than any screen would only take
// memory (an 8192 x 8192 picture holds 256 MB of pixels), so it is refused before decoding.
int largestBannerSide() {
    const engine::Size frame = engine::Director::shared().getFrameSize();
    // Twice the longer frame side, but at least 2048: a 1920 x 1080 frame allows 3840, a 960 x 640
    // frame allows 2048 because 1920 is below the minimum.
    return std::max(2048, 2 * static_cast<int>(std::ceil(std::max(frame.width, frame.height))));
}

// The banner picture in `bytes`, or nullptr (with a log line when it is too large).
engine::Sprite* bannerFromData(const unsigned char* bytes, size_t length) {
    int width = 0;
    int height = 0;
    // Bytes whose size cannot be read give nullptr without a log line; that message is left to the
    // callers.
    if (!engine::Texture2D::probeSize(bytes, length, width, height)) return nullptr;
    const int largest = largestBannerSide();
    // One side over the limit is enough to refuse; a side exactly at the limit passes.
    if (width > largest || height > largest) {
        engine::log("banner refused: %d x %d pixels, larger than the %d a side this screen can use", width,
                    height, largest);
        return nullptr;
    }
    return Utils::createSpriteFromData(bytes, length);
}

engine::Sprite* bannerFromFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    // Missing, empty and unreadable files all end as nullptr, so a damaged cached banner is
    // handled like one that was never downloaded.
    if (!engine::FileUtils::shared().readFile(path, bytes) || bytes.empty()) return nullptr;
    return bannerFromData(bytes.data(), bytes.size());
}

}  // namespace

// ---- Settings -------------------------------------------------------------------------------------

CorvaneEvent::Settings* CorvaneEvent::Settings::create(const std::string& key, const std::string& value,
                                                       int number) {
    return engine::createAutoreleased<Settings>(key, value, number);
}

bool CorvaneEvent::Settings::init(const std::string& key, const std::string& value, int number) {
    // The parameters hide the fields of the same name, hence this->.
    this->key = engine::boundedUtf8(key, kMaxLength);
    this->value = engine::boundedUtf8(value, kMaxLength);
    this->number = number;
    return true;
}

CorvaneEvent::Settings* CorvaneEvent::Settings::fromParam(const char* param, const char* timeleft) {
    // The prefix is matched exactly, including case; any other parameter is not a setting and
    // gives nullptr.
    if (!param || std::strncmp(param, "set:", 4) != 0) return nullptr;
    const int number = decimal(timeleft);
    const std::string text = param + 4;
    // No "=" means a plain switch: "set:sound" becomes key "sound" with value "1".
    if (!std::strchr(param, '=')) return create(text, "1", number);
    std::vector<std::string> pieces;
    size_t start = 0;
    const std::string split = engine::boundedUtf8(text, kMaxSettingText);
    // Splits at each "=" and skips empty pieces. "lives=5" gives "lives" and "5", and "a==b" gives
    // "a" and "b". The loop ends because the last piece moves `start` to one past the size.
    while (start <= split.size()) {
        size_t end = split.find('=', start);
        if (end == std::string::npos) end = split.size();
        if (end > start) pieces.push_back(split.substr(start, end - start));
        start = end + 1;
    }
    // Pieces after the second are ignored. "a=" and "=b" give one piece and so no setting, as does
    // a text whose "=" lies beyond the cut above.
    if (pieces.size() < 2) return nullptr;
    return create(pieces[0], pieces[1], number);
}

// ---- set-up ---------------------------------------------------------------------------------------

engine::Scene* CorvaneEvent::scene() {
    engine::Scene* scene = engine::Scene::create();
    CorvaneEvent* layer = create();
    // The layer is null when its init fails, so callers must be ready for a null scene.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool CorvaneEvent::init() {
    if (!Layer::init()) return false;
    char version[kBundleValueSize];
    getBundleString("EventVersion", version);
    engine::log("CorvaneEvent version %s", version);
    // A missing or non-numeric setting gives version 0, which is also what the service is then
    // told.
    version_ = decimal(version);
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setKeypadEnabled(true);

    const engine::Size visible = Utils::getVisibleSize();
    const engine::Vec2 centre = Utils::getVisibleCenter();

    engine::Sprite* closeNormal = Utils::createSpriteFromData(event_close_a_png, event_close_a_png_len);
    engine::Sprite* closePressed = Utils::createSpriteFromData(event_close_b_png, event_close_b_png_len);
    engine::Sprite* spinner = Utils::createSpriteFromData(loading_png, loading_png_len);
    // All three pictures are required: closeItem_ and closeMenu_ are used later without null
    // checks.
    if (!closeNormal || !closePressed || !spinner) return false;

    const engine::Size picture = closeNormal->getContentSize();
    // The item's width becomes 280/2048 of the longer visible side. For a picture 140 wide on a
    // 1024 x 768 area: 280 / 140 * 1024 / 2048 = 1. On a 2048 side, a picture 50 wide would need
    // 5.6 and is held at 4.
    const float scale = std::min(kCloseItemShare / picture.width * kResourceScale *
                                     std::max(visible.width, visible.height) / kReferenceSide,
                                 kMaxCloseItemScale * kResourceScale);
    closeItem_ = engine::MenuItemSprite::create(closeNormal, closePressed, this, &CorvaneEvent::onClose);
    closeItem_->setScale(scale);
    // One and a half scaled pictures in from the far end of each axis: with width 1024, scale 1
    // and a picture 140 wide, x is 1024 - 210 = 814.
    closeItem_->setPosition(
        {visible.width - 1.5f * scale * picture.width, visible.height - 1.5f * scale * picture.height});
    closeItem_->setTag(kCloseItemTag);
    closeMenu_ = engine::Menu::create({closeItem_});
    closeMenu_->setPosition({0, 0});
    // Stays hidden until placeBanner shows it; before that the back key is the player's way to
    // close.
    closeMenu_->setVisible(false);
    addChild(closeMenu_, kCloseMenuZ, kCloseMenuTag);

    // These stay in force for every later request of the program.
    engine::HttpClient::shared().setConnectTimeout(kTimeoutSeconds);
    engine::HttpClient::shared().setTimeout(kTimeoutSeconds);

    spinner->setScale(0.5f * scale);
    spinner->setPosition(centre);
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinnerTurnSeconds, 360)));
    // The spinner is not removed when a banner arrives. It has the lowest of the three z-orders,
    // so the banner is drawn over it.
    addChild(spinner, kSpinnerZ, kSpinnerTag);

    // From here tick checks closing_ every frame; without it a failed request would leave the
    // layer open.
    schedule(&CorvaneEvent::tick);
    return true;
}

std::string CorvaneEvent::serviceUrl() {
    return ServiceRequest::url(PublisherAddresses::current().events, "/corvanegames/events.php");
}

void CorvaneEvent::getURL(char* out, size_t size) {
    engine::copyBounded(serviceUrl(), out, size);
}

// ---- the event request ----------------------------------------------------------------------------

void CorvaneEvent::onEnter() {
    Layer::onEnter();
    const std::string service = serviceUrl();
    char bundleId[kBundleValueSize];
    getBundleId(bundleId);
    // The identifier is encoded so that a "&" or "=" in it cannot split the query; version 3 ends
    // it with "&v=3".
    const std::string query =
        "id=" + Utils::urlEncode(bundleId) + "&platform=android&v=" + std::to_string(version_);
    // An empty address is passed on as it is. Adding the query would turn it into a non-empty
    // text, and the service would no longer look switched off.
    request(service.empty() ? service : service + "?" + query, &CorvaneEvent::onHttpRequestEventCompleted);
}

void CorvaneEvent::request(const std::string& url, Completion completion) {
    // The lambda holds a copy of this reference, because a bare `this` could dangle if the layer
    // were removed before the answer came. The layer may thus be alive but no longer shown, which
    // is why both completions ask ignoresAnswers first.
    engine::RefPtr<CorvaneEvent> self(this);
    ServiceRequest::get(url, [self, completion](engine::HttpClient* client, engine::HttpResponse* response) {
        (self.get()->*completion)(client, response);
    });
}

void CorvaneEvent::onHttpRequestEventCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (ignoresAnswers()) return;
    if (response->succeeded()) {
        handleEntries(response->body());
        return;
    }
    engine::log("Can't load promotion banner data with error code %ld", response->statusCode());
    engine::log("Trying to use the old param");
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    // Both values were written by handleEntries during an earlier successful answer.
    const std::string url = store.getString(kStoredUrlKey);
    const std::string param = store.getString(kStoredParamKey);
    // Without a stored banner there is nothing to fall back on, so the next tick asks to close.
    if (url.empty()) {
        closing_ = true;
        return;
    }
    if (!param.empty()) processParamWithImage(param.c_str());
    if (processImage(url.c_str())) closing_ = false;
}

bool CorvaneEvent::readEntries(const std::string& body, std::vector<Entry>& out) {
    rapidjson::Document answer;
    // The iterative parser keeps its own stack, so deeply nested JSON cannot exhaust the call
    // stack.
    answer.Parse<rapidjson::kParseIterativeFlag>(body.c_str(), body.size());
    // Something other than a list of entries is as unreadable as broken JSON.
    if (answer.HasParseError() || !answer.IsArray()) return false;
    for (const rapidjson::Value& entry : answer.GetArray()) {
        // Elements that are not objects are skipped without failing the list, and a missing field
        // becomes an empty text.
        if (entry.IsObject())
            out.push_back({field(entry, "image"), field(entry, "param"), field(entry, "timeleft")});
    }
    return true;
}

void CorvaneEvent::handleEntries(const std::string& body) {
    // Set before parsing, so an unreadable answer, an empty list or a list of settings alone all
    // end in closing; only a banner takes it back. Since processImage sets it again on failure,
    // the last entry with a picture decides.
    closing_ = true;
    std::vector<Entry> entries;
    if (!readEntries(body, entries)) return;

    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    for (const Entry& entry : entries) {
        const std::string& image = entry.image;
        const std::string& param = entry.param;
        if (!image.empty()) {
            if (!param.empty()) {
                // Stored for the fallback in onHttpRequestEventCompleted; each further entry
                // overwrites it.
                store.setString(kStoredParamKey, param);
                if (!processParamWithImage(param.c_str())) continue;
            }
            store.setString(kStoredUrlKey, image);
            // A picture that cannot be shown leaves the layer closing.
            if (processImage(image.c_str())) closing_ = false;
        } else if (!param.empty()) {
            // Entries without a picture are the only ones whose `timeleft` is used.
            processParamOnly(param.c_str(), entry.timeleft.c_str());
        }
    }
}

// ---- entries --------------------------------------------------------------------------------------

bool CorvaneEvent::processParamWithImage(const char* param) {
    // Only remembers the text for getBannerParam; a "set:" parameter that comes with a picture
    // posts no notification. Null counts as empty.
    bannerParam_ = engine::boundedUtf8(param ? param : "", kMaxReferenceLength);
    return true;
}

void CorvaneEvent::processParamOnly(const char* param, const char* timeleft) {
    // A parameter that is not a valid setting is dropped silently. The object is autoreleased, so
    // a receiver that wants to keep it must retain it.
    if (Settings* settings = Settings::fromParam(param, timeleft))
        engine::NotificationCenter::shared().postNotification(kSetNotification, settings);
}

bool CorvaneEvent::processImage(const char* ref) {
    const std::string reference = ref ? ref : "";
    switch (BannerReference::classify(reference)) {
        case BannerReference::Kind::Refused:
            engine::log("banner reference refused: not a file among the application's assets");
            closing_ = true;
            return false;
        case BannerReference::Kind::AssetFile: {
            engine::log("loading local image %s", reference.c_str());
            engine::Sprite* sprite = bannerFromFile(reference);
            if (!sprite) {
                engine::log("local image not found");
                closing_ = true;
                return false;
            }
            placeBanner(sprite);
            break;
        }
        // Here a true result means the banner was shown from the cache or its download has
        // started, and not that it is already visible.
        case BannerReference::Kind::Download: {
            const std::string path =
                engine::FileUtils::shared().writablePath() + BannerReference::cacheName(reference);
            // A cached copy is used without asking the server. Its name comes from the last path
            // element alone, so a changed picture needs a new file name to be fetched.
            if (engine::Sprite* cached = bannerFromFile(path)) {
                engine::log("External banner in cache");
                placeBanner(cached);
            } else {
                engine::log("Loading external image - %s", reference.c_str());
                request(reference, &CorvaneEvent::onHttpRequestBannerCompleted);
            }
            break;
        }
    }
    // Reached only when a banner was placed or requested; after a refusal or a missing asset the
    // previous reference stays.
    bannerRef_ = engine::boundedUtf8(reference, kMaxReferenceLength);
    return true;
}

void CorvaneEvent::onHttpRequestBannerCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (ignoresAnswers()) return;
    if (!response->succeeded()) {
        engine::log("Can't not load banner");
        closing_ = true;
        return;
    }
    // A completed transfer can carry another status; only the body of a 200 is taken for a
    // picture.
    if (response->statusCode() != 200) {
        closing_ = true;
        return;
    }
    engine::log("Banner loaded");
    const std::string& body = response->body();
    engine::Sprite* sprite = bannerFromData(reinterpret_cast<const unsigned char*>(body.data()), body.size());
    if (!sprite) {
        // Kept out of the cache, so an earlier good copy stays.
        engine::log("Banner is not a picture");
        closing_ = true;
        return;
    }
    engine::FileUtils& files = engine::FileUtils::shared();
    // Uses the same cacheName as the lookup in processImage, so the next showing finds the file.
    // The write's result is not checked: if it fails, the banner still appears and is downloaded
    // again next time.
    files.writeFile(files.writablePath() + BannerReference::cacheName(response->request()->url()), body);
    placeBanner(sprite);
}

// ---- banners --------------------------------------------------------------------------------------

void CorvaneEvent::resizeSprite(engine::Sprite* sprite) {
    if (!sprite) return;
    const engine::Size visible = Utils::getVisibleSize();
    const engine::Size picture = sprite->getContentSize();
    // Guards the divisions below; such a sprite keeps the scale it had.
    if (picture.width <= 0 || picture.height <= 0) return;
    // Fits the longer visible side and keeps the proportions: a 2048 x 1000 picture on a 1024 x
    // 768 area gets scale 0.5 and covers 1024 x 500. A square area goes by height.
    sprite->setScale(visible.width > visible.height ? visible.width / picture.width
                                                    : visible.height / picture.height);
}

// Expects a non-null sprite; callers check that. The z-order puts it above the spinner and below
// the close menu.
void CorvaneEvent::placeBanner(engine::Sprite* sprite) {
    resizeSprite(sprite);
    sprite->setPosition(Utils::getVisibleCenter());
    addChild(sprite, kBannerZ, kBannerTag);
    closeMenu_->setVisible(true);
}

void CorvaneEvent::showBanner(engine::Sprite* sprite) {
    if (!sprite) return;
    placeBanner(sprite);
    // Must follow placeBanner, which sets the sprite's scale: a banner scaled to 0.5 gives the
    // close item 0.25.
    closeItem_->setScale(sprite->getScale() / 2);
}

// ---- frames, closing, input -----------------------------------------------------------------------

void CorvaneEvent::tick(float dt) {
    elapsed_ += dt;
    if (!closing_) return;
    // Stops the ticks first, so this path posts the close notification only once. Leaving it to
    // tick also keeps a listener that removes the layer from running inside an HTTP completion.
    unscheduleAllCallbacks();
    onClose(nullptr);
}

void CorvaneEvent::onClose(engine::Ref*) {
    engine::log("CorvaneEvent close");
    // Only announces the wish to close: closing_ is not changed, and answers still count until a
    // listener takes the layer away. The sender is unused, so tick and the back key pass nullptr.
    engine::NotificationCenter::shared().postNotification(kCloseNotification);
}

void CorvaneEvent::onBackKey() {
    onClose(nullptr);
}

bool CorvaneEvent::onTouchBegan(engine::Touch*) {
    return true;
}

}  // namespace Corvane
