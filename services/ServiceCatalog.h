// ServiceCatalog: the services `pegloom-services` runs, all over one store.
//
// Adding a service:
//   1. Write services/<Name>Service.{h,cpp}: a class derived from Service whose schema() creates
//      its own tables (prefix their names with the service's name) and whose addRoutes() adds its
//      paths. Its store queries live in the same file and use only the Store interface, so it runs
//      on SQLite and PostgreSQL alike; handlers read their fields through FormFields and refuse
//      with RequestError before they touch the store.
//   2. Add one line to makeServices() in ServiceCatalog.cpp. A service set up from the command
//      line reads its ServerOptions there; a bad setting throws std::invalid_argument.
// Nothing else changes: the server prepares every schema at start and dispatches every route.
#pragma once

#include <memory>
#include <vector>

#include "services/ServerOptions.h"
#include "services/Service.h"
#include "services/Store.h"

namespace services {

// Every service, each keeping a reference to `store`. Throws std::invalid_argument for options a
// service cannot start with.
std::vector<std::unique_ptr<Service>> makeServices(Store& store, const ServerOptions& options);

}  // namespace services
