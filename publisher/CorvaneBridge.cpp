/*
 * Forwards plain C++ calls to static Java methods of one activity class, each found by its name
 * and JNI signature. Calls that expect no answer go through callActivity; calls that do read the
 * returned HostValue, and the text getters share callLogged for the call and copyAnswer for
 * filling the caller's buffer. Ad set-up chains the two kinds: it reads a unit id from the build
 * settings, then hands it to the host. The last token is the one piece of state kept here between
 * calls.
 */
#include "publisher/CorvaneBridge.h"

#include <vector>

#include "engine/core/StringFormat.h"
#include "engine/host/HostCalls.h"
#include "engine/io/Log.h"
#include "publisher/PublisherAddresses.h"

namespace Corvane {
namespace {

using engine::copyBounded;
using engine::HostCalls;
using engine::HostValue;

constexpr const char* kActivity = "com/corvane/base/Activity";
// JNI signatures: argument types in brackets, then the return type, with V for void. The signature
// is part of the lookup, so it must match the Java declaration exactly, and it tells overloads
// such as the two forms of "share" apart.
constexpr const char* kNoArguments = "()V";
constexpr const char* kOneText = "(Ljava/lang/String;)V";
constexpr const char* kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kAnswersText = "()Ljava/lang/String;";

// Drops the host's answer, so use it for void methods; a caller cannot tell from it whether the
// method existed.
void callActivity(const char* name, const char* signature, const std::vector<HostValue>& args = {}) {
    HostCalls::shared().call(kActivity, name, signature, args);
}

// Looks the activity's method up, logs `found` once it is found, calls it and logs `called`
// (an empty `found` is not logged). HostValue() when the method is missing.
HostValue callLogged(const char* name, const char* signature, const std::vector<HostValue>& args,
                     const std::string& found, const std::string& called) {
    // One lookup serves both the test and the call, which lets `found` be logged before the Java
    // code runs. A log that stops after `found` therefore means the method was entered but did not
    // return.
    engine::HostMethod method = HostCalls::shared().find(kActivity, name, signature);
    if (!method) return HostValue();
    if (!found.empty()) engine::log("%s", found.c_str());
    HostValue answer = method(args);
    engine::log("%s", called.c_str());
    return answer;
}

// Copies a text answer into the caller's buffer; false for anything but a non-empty text.
bool copyAnswer(const HostValue& answer, char* out, size_t size) {
    // The kind is checked before the text is read. On false `out` is left untouched, so callers
    // must empty it beforehand.
    if (answer.kind() != HostValue::Kind::String || answer.asString().empty()) return false;
    copyBounded(answer.asString(), out, size);
    return true;
}

// Formatting a null pointer with "%s" or building a std::string from one is undefined, so possibly
// null texts pass through here before they are logged.
const char* printable(const char* text) {
    return text ? text : "(null)";
}

void initAdUnit(const char* bundleKey, const char* method, const char* logName) {
    engine::log("%s step 1", logName);
    char unitId[kBundleValueSize];
    // The result is not checked: when the key has no value, unitId is an empty text and the host
    // method is still called with it. An id too long for the buffer arrives cut.
    getBundleString(bundleKey, unitId);
    engine::log("%s step 2 %s", logName, unitId);
    callActivity(method, kOneText, {unitId});
    engine::log("%s Native Finished", logName);
}

}  // namespace

// --- links --------------------------------------------------------------------------------------

void openURL(const char* url) {
    callActivity("openURL", kOneText, {url});
}

void moreGames() {
    openURL(PublisherAddresses::current().moreGames.c_str());
}

// --- social network -----------------------------------------------------------------------------

const char* getFacebookToken() {
    // Static so that the returned pointer outlives the call. All callers share this one string
    // without a lock, so a caller that needs the token longer must copy it.
    static std::string token;
    HostValue answer = HostCalls::shared().call(kActivity, "getFacebookToken", kAnswersText);
    // Tests the kind and not the length, which is what keeps "no token" (nullptr) apart from an
    // empty token (a pointer to "").
    if (answer.kind() != HostValue::Kind::String) {
        token.clear();
        return nullptr;
    }
    token = answer.asString();
    return token.c_str();
}

void loginFacebook() {
    callActivity("loginFacebook", kNoArguments);
}

void share_facebook(const char* text, const char* url) {
    callActivity("share_facebook", kTwoTexts, {text, url});
}

bool canShareFacebook() {
    // Only looks the method up and does not call it. Name and signature must stay the same as in
    // share_facebook, or the answer would be about another method.
    return static_cast<bool>(HostCalls::shared().find(kActivity, "share_facebook", kTwoTexts));
}

void share_google(const char* text, const char* url) {
    // Goes to the two-text overload of the activity's "share"; share() below reaches the one
    // without arguments.
    callActivity("share", kTwoTexts, {text, url});
}

void share() {
    callActivity("share", kNoArguments);
}

// --- achievements -------------------------------------------------------------------------------

void connectGoogle() {
    callActivity("connectGoogle", kNoArguments);
}

void showAchievement() {
    callActivity("showAchievement", kNoArguments);
}

void unlockAchievement(const char* id) {
    callActivity("unlockAchievement", kOneText, {id});
}

// --- ads ----------------------------------------------------------------------------------------

void showFullScreenAds() {
    callActivity("showFullScreenAds", kNoArguments);
}

void initFullScreenAds() {
    initAdUnit("AdMobFsId", "initFullScreenAds", "Full screen");
}

void showAdmobBannerAds() {
    callActivity("showAdmobBannerAds", kNoArguments);
}

void initAdmobBannerAds() {
    initAdUnit("AdMobBannerId", "initAdmobBannerAds", "Banner screen");
}

void showCBAds() {
    callActivity("showCBAds", kNoArguments);
}

// --- analytics events ---------------------------------------------------------------------------

void logEvent(const char* name, const char* value) {
    // Switches to the one-text overload, so the host is not handed a null value.
    if (!value) {
        logEvent(name);
        return;
    }
    callActivity("logEvent", kTwoTexts, {name, value});
}

void logEvent(const char* name, int value) {
    // The number travels as decimal text, so 12 arrives as "12". The temporary string lives until
    // the inner call has returned.
    logEvent(name, std::to_string(value).c_str());
}

void logEvent(const char* name) {
    callActivity("logEvent", kOneText, {name});
}

// --- build settings -----------------------------------------------------------------------------

bool getBundleString(const char* key, char* out, size_t size) {
    // Emptied first because copyAnswer writes nothing on failure; this line is what makes `out` a
    // valid empty text then.
    copyBounded("", out, size);
    engine::log("Corvane-Base getBundleString 1 %s ", printable(key));
    const std::string found = "Corvane-Base getBundleString 2 " + std::string(printable(key)) + " ";
    HostValue answer = callLogged("getBundleString", "(Ljava/lang/String;)Ljava/lang/String;", {key}, found,
                                  "getBundleString 3");
    return copyAnswer(answer, out, size);
}

bool getBundleBoolean(const char* key) {
    // Z is the JNI code for boolean. A missing method and a setting that is false both read as
    // false here.
    return HostCalls::shared().call(kActivity, "getBundleBoolean", "(Ljava/lang/String;)Z", {key}).asBool();
}

void getBundleId(char* out, size_t size) {
    copyBounded("", out, size);
    engine::log("getBundleId 1");
    // The result can be ignored because the buffer was emptied above: an empty text is the sign of
    // failure.
    copyAnswer(callLogged("getBundleId", kAnswersText, {}, "getBundleId 2", "getBundleId 3"), out, size);
}

void getAppID(char* out, size_t size) {
    copyBounded("", out, size);
    copyAnswer(callLogged("getAppID", kAnswersText, {}, "", "getBundleId 3"), out, size);
}

// --- notifications ------------------------------------------------------------------------------

void showLocalNotification(const char* text, int a, int b) {
    callActivity("showLocalNotification", "(Ljava/lang/String;II)V", {text, a, b});
}

void showLocalNotification(const std::string& text, int a, int b) {
    // Passed on as a C string, so a text with a zero byte inside ends there.
    showLocalNotification(text.c_str(), a, b);
}

void cancelLocalNotification(int id) {
    callActivity("cancelLocalNotification", "(I)V", {id});
}

void cancelAllLocalNotificaion() {
    callActivity("cancelAllLocalNotification", kNoArguments);
}

void setPushLanguage(const char* lang) {
    engine::log("Set remote push to %s", printable(lang));
    callActivity("setPushLanguage", kOneText, {lang});
}

// --- multiplayer --------------------------------------------------------------------------------

void poll() {
    callActivity("poll", kNoArguments);
}

void getPoll() {
    callActivity("getPoll", kNoArguments);
}

void getMultiplayerMatch(int first, int second, bool flag) {
    // The arguments follow the signature's order: two ints (II), then a boolean (Z).
    callActivity("getMultiplayerMatch", "(IIZ)V", {first, second, flag});
}

void getMultiplayerInvitationList() {
    // The Java method has a different name from this function, so search the host for
    // getMultiplayerWaitingRoom.
    callActivity("getMultiplayerWaitingRoom", kNoArguments);
}

void leaveMultiplayerRoom() {
    callActivity("leaveMultiplayerRoom", kNoArguments);
}

void sendMultiplayerMessage(const char* text) {
    callActivity("sendMultiplayerMessage", kOneText, {text});
}

}  // namespace Corvane
