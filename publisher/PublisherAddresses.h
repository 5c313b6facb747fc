// PublisherAddresses: where the publisher library's online clients and links go. The application
// hands them over when it is made; the clients look them up for each request, so a later hand-over
// holds from the next request on. Until then (and after the engine context's reset) every service
// is off (an empty root) and there is no link. Main thread only.
#pragma once

#include <string>

namespace Corvane {

struct PublisherAddresses {
    std::string leaderboard;  // the leaderboard service's root URL
    std::string analytics;    // the analytics service's root URL
    std::string events;       // the promotion event service's root URL
    std::string geo;          // the IP-geolocation service's whole URL
    std::string moreGames;    // the app store's search for the studio's other apps

    static void use(PublisherAddresses addresses);
    static const PublisherAddresses& current();
};

}  // namespace Corvane
