// StoreFixtures: fresh stores for the services' tests: an SQLite file in a temporary directory,
// or a new database on the one PostgreSQL server this test process starts on first use.
#pragma once

#include <memory>
#include <string>

#include "services/Store.h"

namespace servicestest {

// A new SQLite store in its own temporary directory (removed with the store).
std::unique_ptr<services::Store> makeSqliteStore();

// A store on a new, empty PostgreSQL database, or none with `why` (and `skip` true when
// PostgreSQL cannot run here at all). The server stops when the process ends.
std::unique_ptr<services::Store> makePostgresStore(std::string& why, bool& skip);

}  // namespace servicestest
