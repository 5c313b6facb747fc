#include "services/ServiceCatalog.h"

#include "services/LeaderboardService.h"

namespace services {

std::vector<std::unique_ptr<Service>> makeServices(Store& store) {
    std::vector<std::unique_ptr<Service>> all;
    all.push_back(std::make_unique<LeaderboardService>(store));
    return all;
}

}  // namespace services
