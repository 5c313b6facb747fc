// UrlCheck: questions about a URL asked before sending something private to it.
#pragma once

#include <string>

namespace engine {

// True for an https URL, and for an http URL whose host is this machine ("localhost",
// 127.0.0.0/8, [::1]): the transports a player's key, e-mail or token may travel over. False for
// anything else, a URL that does not parse included.
bool isSecureOrLoopback(const std::string& url);

}  // namespace engine
