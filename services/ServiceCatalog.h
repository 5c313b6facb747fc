// ServiceCatalog: the services `pegloom-services` runs, all over one store.
//
// Adding a service:
//   1. Write services/<Name>Service.{h,cpp}: a class derived from Service whose schema() creates
//      its own tables (prefix their names with the service's name) and whose addRoutes() adds its
//      paths. Its store queries live in the same file and use only the Store interface, so it runs
//      on SQLite and PostgreSQL alike; handlers read their fields through FormFields and refuse
//      with RequestError before they touch the store.
//   2. Add one line to makeServices() in ServiceCatalog.cpp.
// Nothing else changes: the server prepares every schema at start and dispatches every route.
#pragma once

#include <memory>
#include <vector>

#include "services/Service.h"
#include "services/Store.h"

namespace services {

// Every service, each keeping a reference to `store`.
std::vector<std::unique_ptr<Service>> makeServices(Store& store);

}  // namespace services
