// Points one of the publisher library's addresses somewhere for a test, from the clients' next
// request on; an empty address switches that service off. Each test starts with every service off
// (the engine context is reset before it).
#pragma once

#include <string>
#include <utility>

#include "publisher/PublisherAddresses.h"

namespace testing_support {

inline void setPublisherAddress(std::string Corvane::PublisherAddresses::*which, std::string value) {
    Corvane::PublisherAddresses addresses = Corvane::PublisherAddresses::current();
    addresses.*which = std::move(value);
    Corvane::PublisherAddresses::use(std::move(addresses));
}

}  // namespace testing_support
