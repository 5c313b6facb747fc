/*
 * Resolves each address and folder from an environment variable, with a built-in default behind
 * it. The plain getters are one call to value(), and publisherAddresses() gathers five of them
 * into one struct. Nothing is cached here, so a later call reads the environment again.
 */
#include "app/RuntimeConfig.h"

#include <cstdlib>

std::string RuntimeConfig::value(const char* variable, const char* fallback) {
    const char* configured = std::getenv(variable);
    // The null test must come first: getenv returns null for an unset variable, and *configured
    // would then read through it. An empty variable counts as unset, which is why
    // imageCacheFolder() calls getenv itself.
    return configured && *configured ? configured : fallback;
}

std::string RuntimeConfig::moreGamesUrl() {
    return value("PEGLOOM_MORE_GAMES_URL",
                 "https://play.google.com/store/search?q=pub:Corvane%20Games&c=apps");
}

std::string RuntimeConfig::shareUrl() {
    return value("PEGLOOM_SHARE_URL", "https://www.facebook.com/CorvaneGames");
}

std::string RuntimeConfig::leaderboardUrl() {
    return value("PEGLOOM_LEADERBOARD_URL", "");
}

std::string RuntimeConfig::analyticsUrl() {
    return value("PEGLOOM_ANALYTICS_URL", "");
}

std::string RuntimeConfig::eventsUrl() {
    return value("PEGLOOM_EVENTS_URL", "");
}

std::string RuntimeConfig::geoUrl() {
    return value("PEGLOOM_GEO_URL", "");
}

std::string RuntimeConfig::appId() {
    return value("PEGLOOM_APP_ID", "com.corvane.pegloom");
}

std::string RuntimeConfig::imageCacheFolder() {
    // Unlike the others, set but empty means something here: no cache.
    if (const char* configured = std::getenv("PEGLOOM_IMAGE_CACHE"))
        return std::string(configured) == "off" ? "" : configured;
    // Relative values of XDG_CACHE_HOME are invalid by its definition and ignored; a relative
    // home would put the cache wherever the game was started.
    const auto absolute = [](const std::string& path) { return !path.empty() && path.front() == '/'; };
    const std::string cacheHome = value("XDG_CACHE_HOME", "");
    // With XDG_CACHE_HOME=/var/c the result is /var/c/pegloom/images; with a relative "c" the
    // value is skipped and HOME decides.
    if (absolute(cacheHome)) return cacheHome + "/pegloom/images";
    const std::string home = value("HOME", "");
    return absolute(home) ? home + "/.cache/pegloom/images" : "";
}

Corvane::PublisherAddresses RuntimeConfig::publisherAddresses() {
    Corvane::PublisherAddresses addresses;
    addresses.leaderboard = leaderboardUrl();
    addresses.analytics = analyticsUrl();
    addresses.events = eventsUrl();
    addresses.geo = geoUrl();
    addresses.moreGames = moreGamesUrl();
    return addresses;
}
