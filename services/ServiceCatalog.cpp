/*
 * Builds the services from the store and the parsed options, handing one shared RateLimiter to the
 * leaderboard and analytics services so that a client's writes to either count together.
 */
#include "services/ServiceCatalog.h"

#include "services/AnalyticsService.h"
#include "services/EventsService.h"
#include "services/LeaderboardService.h"
#include "services/RateLimiter.h"
#include "services/WebGameService.h"

namespace services {

std::vector<std::unique_ptr<Service>> makeServices(Store& store, const ServerOptions& options) {
    // One count per address and device for all the routes that write.
    const auto limits = std::make_shared<RateLimiter>(options.rateLimits);
    std::vector<std::unique_ptr<Service>> all;
    all.push_back(std::make_unique<LeaderboardService>(store, limits));
    all.push_back(std::make_unique<AnalyticsService>(store, limits));
    all.push_back(std::make_unique<EventsService>(options.events, options.banners));
    // Without a web folder the service is left out altogether, so it adds no routes.
    if (!options.web.empty()) all.push_back(std::make_unique<WebGameService>(options.web));
    return all;
}

}  // namespace services
