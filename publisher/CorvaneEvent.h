// Corvane::CorvaneEvent: the full-screen promotion layer. On entering it asks the promotion event
// service what to show for this application and version, shows the promotion banner (a picture
// among the application's files, or downloaded once and then shown from the writable directory's
// cache) with a close button, and hands the settings the service sends to the application as
// "CorvaneEvent_set" notifications. It asks to be closed with "CorvaneEvent_close" when there is
// nothing to show or the player closes it (close button or back key); whoever showed it removes
// it then. While it is shown it takes every touch.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

namespace Corvane {

class CorvaneEvent : public engine::Layer {
public:
    // A setting the service asks the application to change, posted with "CorvaneEvent_set".
    class Settings : public engine::Ref {
    public:
        static constexpr size_t kMaxLength = 99;

        // Key and value are kept to kMaxLength bytes (whole characters). Autoreleased.
        static Settings* create(const std::string& key, const std::string& value, int number);
        bool init(const std::string& key, const std::string& value, int number);

        std::string key;
        std::string value;
        int number = 0;
    };

    // ---- tags and z-orders ----
    static constexpr int kBannerTag = 1000;
    static constexpr int kCloseMenuTag = 1001;
    static constexpr int kCloseItemTag = 1002;
    static constexpr int kSpinnerTag = 1003;
    static constexpr int kSpinnerZ = 1000;
    static constexpr int kBannerZ = 1001;
    static constexpr int kCloseMenuZ = 1002;

    // ---- stored keys ----
    static constexpr const char* kStoredUrlKey = "event-url";
    static constexpr const char* kStoredParamKey = "event-param";

    static constexpr const char* kCloseNotification = "CorvaneEvent_close";
    static constexpr const char* kSetNotification = "CorvaneEvent_set";
    static constexpr size_t kMaxReferenceLength = 499;

    static CorvaneEvent* create() { return engine::createAutoreleased<CorvaneEvent>(); }
    // A new scene holding a new promotion layer.
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "CorvaneEvent"; }

    // "<events root>/corvanegames/events.php", or "" while the service is off; bounded like the
    // bridge's text answers.
    static void getURL(char* out, size_t size);
    template <size_t N>
    static void getURL(char (&out)[N]) {
        getURL(out, N);
    }

    // Entering sends the event request.
    void onEnter() override;

    // ---- per frame, closing, input ----
    void tick(float dt);
    void onClose(engine::Ref* sender);
    void onBackKey() override;
    // Claims every touch, so nothing under the layer gets one.
    bool onTouchBegan(engine::Touch* touch) override;

    // ---- the answer's entries ----
    // Shows the banner `ref` names (an asset file, a cached download, or starts the download).
    // False, with the layer closing, when an asset picture is missing or the reference refused.
    bool processImage(const char* ref);
    bool processParamWithImage(const char* param);
    // "set:key=value" or "set:key" (value "1") with `timeleft` as the number.
    void processParamOnly(const char* param, const char* timeleft);
    void resizeSprite(engine::Sprite* sprite);
    // Places the banner like processImage does and gives the close item half its scale.
    void showBanner(engine::Sprite* sprite);

    // ---- HTTP completions (main thread) ----
    void onHttpRequestEventCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestBannerCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    // ---- state ----
    float getElapsed() const { return elapsed_; }
    int getVersion() const { return version_; }
    const std::string& getBannerRef() const { return bannerRef_; }
    const std::string& getBannerParam() const { return bannerParam_; }

private:
    static std::string serviceUrl();
    using Completion = void (CorvaneEvent::*)(engine::HttpClient*, engine::HttpResponse*);
    // Sends a GET; the request keeps this layer alive until its completion has run.
    void request(const std::string& url, Completion completion);
    // Answers that arrive once the layer is closing or no longer shown are ignored.
    bool ignoresAnswers() const { return closing_ || !isRunning(); }
    void handleEntries(const std::string& body);
    void placeBanner(engine::Sprite* sprite);

    float elapsed_ = 0;
    std::string bannerRef_;
    std::string bannerParam_;
    int version_ = 0;
    bool closing_ = false;
    engine::Menu* closeMenu_ = nullptr;
    engine::MenuItemSprite* closeItem_ = nullptr;
};

}  // namespace Corvane
