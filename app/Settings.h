// Settings: the addresses and links the game reaches out to, with their defaults in this one
// place. Each can be overridden from the environment; none holds a secret.
#pragma once

#include <string>

class Settings {
public:
    // The app store's search for the studio's other apps ($PEGLOOM_MORE_GAMES_URL).
    static std::string moreGamesUrl();
    // The studio's page on the social network, shared from the result and leaderboard popups
    // ($PEGLOOM_SHARE_URL).
    static std::string shareUrl();
    // The leaderboard service's root URL ($PEGLOOM_LEADERBOARD_URL); empty: the service is off.
    static std::string leaderboardUrl();

private:
    // The environment variable's value when set and not empty, else the default.
    static std::string value(const char* variable, const char* fallback);
};
