// RuntimeConfig: the addresses and links the game reaches out to, and the folders it keeps things in,
// with their defaults in this one place. Each can be overridden from the environment; none holds a
// secret.
#pragma once

#include <string>

#include "publisher/PublisherAddresses.h"

class RuntimeConfig {
public:
    // The app store's search for the studio's other apps ($PEGLOOM_MORE_GAMES_URL).
    static std::string moreGamesUrl();
    // The studio's page on the social network, shared from the result and leaderboard popups
    // ($PEGLOOM_SHARE_URL).
    static std::string shareUrl();
    // The leaderboard service's root URL ($PEGLOOM_LEADERBOARD_URL); empty: the service is off.
    static std::string leaderboardUrl();

    // Root of the analytics service; documents go to "<root>/analytics" ($PEGLOOM_ANALYTICS_URL).
    // Empty (the default) turns the service off: every submission fails at once.
    static std::string analyticsUrl();
    // Root of the promotion event service, asked at "<root>/corvanegames/events.php"
    // ($PEGLOOM_EVENTS_URL). Empty (the default) turns it off.
    static std::string eventsUrl();
    // The IP-geolocation service answering {"countryCode": ...} ($PEGLOOM_GEO_URL). Empty (the
    // default) turns the country lookup off.
    static std::string geoUrl();
    // The application's package identifier the desktop host answers for getBundleId
    // ($PEGLOOM_APP_ID); on Android the host app answers its own.
    static std::string appId();

    // Where the desktop window keeps decoded images between runs ($PEGLOOM_IMAGE_CACHE; set empty
    // or to "off", there is none): by default "$XDG_CACHE_HOME/pegloom/images", else
    // "$HOME/.cache/pegloom/images", else none.
    static std::string imageCacheFolder();

    // The service roots and the more-games link above, as the publisher library's clients take them.
    static Corvane::PublisherAddresses publisherAddresses();

private:
    // The environment variable's value when set and not empty, else the default.
    static std::string value(const char* variable, const char* fallback);
};
