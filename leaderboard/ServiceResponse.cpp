/*
 * Packs a request's outcome into an autoreleased object that holds its data through a RefPtr.
 */
#include "leaderboard/ServiceResponse.h"

namespace Corvane {
namespace {
constexpr size_t kMessageLength = 199;
}

ServiceResponse* ServiceResponse::create(eErrorCode code, engine::Ref* data, const char* message) {
    auto* response = new ServiceResponse(code, data, message);
    response->autorelease();
    return response;
}

// A null message becomes empty; a 250-byte one keeps its first 199 bytes.
ServiceResponse::ServiceResponse(eErrorCode code, engine::Ref* data, const char* message)
    : errorCode_(code),
      message_(message ? std::string(message).substr(0, kMessageLength) : ""),
      data_(data) {}

void ServiceResponse::setData(engine::Ref* data) {
    data_.reset(data);
}

}  // namespace Corvane
