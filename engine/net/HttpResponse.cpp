/*
 * Builds a response, moving the body and error text in rather than copying them.
 */
#include "engine/net/HttpResponse.h"

#include <utility>

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request, long statusCode, std::string body, std::string errorText)
    : request_(request), statusCode_(statusCode), body_(std::move(body)), errorText_(std::move(errorText)) {}

}  // namespace engine
