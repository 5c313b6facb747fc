/*
 * Makes heap requests whose creation reference is handed to autorelease.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

}  // namespace engine
