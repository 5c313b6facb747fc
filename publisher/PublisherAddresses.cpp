#include "publisher/PublisherAddresses.h"

#include <utility>

namespace Corvane {
namespace {

PublisherAddresses& held() {
    static PublisherAddresses addresses;
    return addresses;
}

}  // namespace

void PublisherAddresses::use(PublisherAddresses addresses) {
    held() = std::move(addresses);
}

const PublisherAddresses& PublisherAddresses::current() {
    return held();
}

}  // namespace Corvane
