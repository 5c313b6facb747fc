#include "services/ServiceCatalog.h"

#include "services/AnalyticsService.h"
#include "services/EventsService.h"
#include "services/LeaderboardService.h"

namespace services {

std::vector<std::unique_ptr<Service>> makeServices(Store& store, const ServerOptions& options) {
    std::vector<std::unique_ptr<Service>> all;
    all.push_back(std::make_unique<LeaderboardService>(store, ScoreBounds::fromFile(options.scoreBounds)));
    all.push_back(std::make_unique<AnalyticsService>(store));
    all.push_back(std::make_unique<EventsService>(options.events, options.banners));
    return all;
}

}  // namespace services
