/*
 * Checks that the settings read from the environment follow the process's variables at the moment
 * of each call, with a fallback when a variable is unset. A table drives each test, pairing a
 * variable or a set of them with what must come back. The service settings are read one by one
 * through function pointers, the publisher library's addresses as one struct, and the image cache
 * folder from three variables together. The environment is shared by the whole process, so the
 * tests clear or put back what they change.
 */
#include "app/RuntimeConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Setting {
    const char* variable;
    std::string (*read)();
    const char* fallback;
};

// Four services fall back to an empty address, which is what "off" means here; the app id alone
// has a real default.
const std::vector<Setting> kServiceSettings = {
    {"PEGLOOM_LEADERBOARD_URL", &RuntimeConfig::leaderboardUrl, ""},
    {"PEGLOOM_ANALYTICS_URL", &RuntimeConfig::analyticsUrl, ""},
    {"PEGLOOM_EVENTS_URL", &RuntimeConfig::eventsUrl, ""},
    {"PEGLOOM_GEO_URL", &RuntimeConfig::geoUrl, ""},
    {"PEGLOOM_APP_ID", &RuntimeConfig::appId, "com.corvane.pegloom"},
};

TEST(RuntimeConfig, ServicesAreOffAndTheAppIdIsSetUntilTheEnvironmentSaysOtherwise) {
    for (const Setting& setting : kServiceSettings) {
        SCOPED_TRACE(setting.variable);
        unsetenv(setting.variable);
        EXPECT_EQ(setting.read(), setting.fallback);
        // The last argument, 1, makes setenv overwrite a value already there.
        setenv(setting.variable, "", 1);  // empty counts as not set
        EXPECT_EQ(setting.read(), setting.fallback);
        setenv(setting.variable, "http://127.0.0.1:8080", 1);
        EXPECT_EQ(setting.read(), "http://127.0.0.1:8080");
        unsetenv(setting.variable);
    }
}

TEST(RuntimeConfig, ThePublisherLibraryTakesEachAddressFromItsOwnVariable) {
    using Corvane::PublisherAddresses;
    // A pointer to member ties each variable to its field, so one loop can check the whole struct.
    const struct {
        const char* variable;
        std::string PublisherAddresses::*field;
        const char* fallback;
    } addresses[] = {
        {"PEGLOOM_LEADERBOARD_URL", &PublisherAddresses::leaderboard, ""},
        {"PEGLOOM_ANALYTICS_URL", &PublisherAddresses::analytics, ""},
        {"PEGLOOM_EVENTS_URL", &PublisherAddresses::events, ""},
        {"PEGLOOM_GEO_URL", &PublisherAddresses::geo, ""},
        {"PEGLOOM_MORE_GAMES_URL", &PublisherAddresses::moreGames,
         "https://play.google.com/store/search?q=pub:Corvane%20Games&c=apps"},
    };
    // All are cleared before the one read, because a single call fills every field.
    for (const auto& a : addresses) unsetenv(a.variable);
    const PublisherAddresses defaults = RuntimeConfig::publisherAddresses();
    for (const auto& a : addresses) EXPECT_EQ(defaults.*a.field, a.fallback) << a.variable;

    for (const auto& a : addresses)
        setenv(a.variable, (std::string("http://127.0.0.1/") + a.variable).c_str(), 1);
    const PublisherAddresses set = RuntimeConfig::publisherAddresses();
    for (const auto& a : addresses) {
        EXPECT_EQ(set.*a.field, std::string("http://127.0.0.1/") + a.variable);
        unsetenv(a.variable);
    }
}

TEST(RuntimeConfig, TheImageCacheIsInTheUsersCacheFolderUnlessTurnedOffOrMoved) {
    const char* const variables[] = {"PEGLOOM_IMAGE_CACHE", "XDG_CACHE_HOME", "HOME"};
    // The flag tells an unset variable from an empty one, which the copied string alone cannot.
    // The text is copied because later setenv calls may invalidate getenv's pointer.
    std::vector<std::pair<std::string, bool>> saved;
    for (const char* variable : variables) {
        const char* value = std::getenv(variable);
        saved.emplace_back(value ? value : "", value != nullptr);
    }
    // An explicit folder wins, while empty or "off" gives no folder. Otherwise an absolute
    // XDG_CACHE_HOME is used, then an absolute HOME with /.cache added; relative paths are passed
    // over, so "relcache" with "relhome" leaves nothing.
    const struct {
        const char* imageCache;  // nullptr: not set
        const char* cacheHome;
        const char* home;
        const char* folder;
    } cases[] = {
        {nullptr, "/x/cache", "/home/p", "/x/cache/pegloom/images"},
        {nullptr, "", "/home/p", "/home/p/.cache/pegloom/images"},
        {nullptr, nullptr, "/home/p", "/home/p/.cache/pegloom/images"},
        {nullptr, nullptr, nullptr, ""},
        {nullptr, "relcache", "/home/p", "/home/p/.cache/pegloom/images"},
        {nullptr, "relcache", "relhome", ""},
        {"/tmp/images", "/x/cache", "/home/p", "/tmp/images"},
        {"", "/x/cache", "/home/p", ""},
        {"off", "/x/cache", "/home/p", ""},
    };
    for (const auto& c : cases) {
        // Same order as `variables`, since the loop below pairs them by index.
        const char* const values[] = {c.imageCache, c.cacheHome, c.home};
        for (int i = 0; i < 3; ++i) values[i] ? setenv(variables[i], values[i], 1) : unsetenv(variables[i]);
        EXPECT_EQ(RuntimeConfig::imageCacheFolder(), c.folder)
            << (c.imageCache ? c.imageCache : "(unset)") << " " << (c.cacheHome ? c.cacheHome : "(unset)");
    }
    for (int i = 0; i < 3; ++i)
        saved[i].second ? setenv(variables[i], saved[i].first.c_str(), 1) : unsetenv(variables[i]);
}

}  // namespace
