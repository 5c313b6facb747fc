// Service: one of the server's services: the tables it keeps in the store and the routes it
// answers. ServiceCatalog lists the services the server runs.
#pragma once

#include <string>
#include <vector>

namespace services {

class Router;

class Service {
public:
    virtual ~Service() = default;
    // CREATE TABLE / CREATE INDEX ... IF NOT EXISTS statements, run at every start.
    virtual std::vector<std::string> schema() const = 0;
    // Adds the service's routes; the handlers may run on many threads at once.
    virtual void addRoutes(Router& router) = 0;
};

}  // namespace services
