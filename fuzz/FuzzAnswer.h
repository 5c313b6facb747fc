// FuzzAnswer: the input as the body of a status-200 answer, handed to a client's completion the
// way the HTTP client does, without any network.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace fuzz {

inline engine::RefPtr<engine::HttpResponse> answer(std::string body) {
    auto* response = new engine::HttpResponse(engine::HttpRequest::create(), 200, std::move(body), "");
    engine::RefPtr<engine::HttpResponse> held(response);
    response->release();
    return held;
}

}  // namespace fuzz
