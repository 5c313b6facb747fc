// CorvaneBridge: the publisher library's calls into the host application's activity
// ("com/corvane/base/Activity"): links, social-network log-in, token and sharing, achievements,
// ads, analytics events, build settings, local notifications and multiplayer. Every call looks
// its static Java method up again; when the host has no such class or method the call does
// nothing and answers its empty result. Call them on the engine's main thread.
#pragma once

#include <cstddef>
#include <string>

namespace Corvane {

// Bundle values are read into buffers of this size.
constexpr size_t kBundleValueSize = 100;

// --- links ------------------------------------------------------------------------------------
void openURL(const char* url);
// The app store's search for the studio's other apps: the link the application handed over
// (PublisherAddresses; $PEGLOOM_MORE_GAMES_URL overrides the default).
void moreGames();

// --- social network ---------------------------------------------------------------------------
// The access token, valid until the next call. nullptr when the host has no token (or no such
// method); an empty text is a token too. The token is never logged.
const char* getFacebookToken();
// Completion comes back as the notification "facebook_login".
void loginFacebook();
void share_facebook(const char* text, const char* url);
// Whether the host has share_facebook (a desktop has none).
bool canShareFacebook();
void share_google(const char* text, const char* url);
void share();

// --- achievements -----------------------------------------------------------------------------
void connectGoogle();
void showAchievement();
void unlockAchievement(const char* id);

// --- ads --------------------------------------------------------------------------------------
void showFullScreenAds();
// Hands the host the ad unit of the bundle key "AdMobFsId".
void initFullScreenAds();
void showAdmobBannerAds();
// Hands the host the ad unit of the bundle key "AdMobBannerId".
void initAdmobBannerAds();
// The host's Chartboost interstitial.
void showCBAds();

// --- analytics events -------------------------------------------------------------------------
// A null value sends the name alone.
void logEvent(const char* name, const char* value);
void logEvent(const char* name, int value);
void logEvent(const char* name);

// --- build settings ---------------------------------------------------------------------------
// True when the host answered a non-empty value; `out` holds as much of it as fits in `size`
// bytes (cut at a character boundary) and is empty on every failure.
bool getBundleString(const char* key, char* out, size_t size);
template <size_t N>
bool getBundleString(const char* key, char (&out)[N]) {
    return getBundleString(key, out, N);
}
// True only when the host answers true.
bool getBundleBoolean(const char* key);
// The application's package identifier, bounded like getBundleString; empty on failure.
void getBundleId(char* out, size_t size);
template <size_t N>
void getBundleId(char (&out)[N]) {
    getBundleId(out, N);
}
// The application id, bounded like getBundleString; empty on failure.
void getAppID(char* out, size_t size);
template <size_t N>
void getAppID(char (&out)[N]) {
    getAppID(out, N);
}

// --- notifications ----------------------------------------------------------------------------
// The two numbers mean what the host makes of them; they are passed unchanged.
void showLocalNotification(const char* text, int a, int b);
void showLocalNotification(const std::string& text, int a, int b);
void cancelLocalNotification(int id);
void cancelAllLocalNotificaion();
void setPushLanguage(const char* lang);

// --- multiplayer ------------------------------------------------------------------------------
void poll();
void getPoll();
void getMultiplayerMatch(int first, int second, bool flag);
void getMultiplayerInvitationList();
void leaveMultiplayerRoom();
void sendMultiplayerMessage(const char* text);

}  // namespace Corvane
