#include "publisher/PublisherAddresses.h"

#include <utility>

#include "engine/core/EngineContext.h"

namespace Corvane {
namespace {

// In the engine context, so a reset switches every service off again.
PublisherAddresses& held() {
    return engine::EngineContext::current().get<PublisherAddresses>();
}

}  // namespace

void PublisherAddresses::use(PublisherAddresses addresses) {
    held() = std::move(addresses);
}

const PublisherAddresses& PublisherAddresses::current() {
    return held();
}

}  // namespace Corvane
