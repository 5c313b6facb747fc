// ConnectionLimits: what one connection and one client address may hold of the server: how many
// connections at once (past the server's capacity a new one is answered 503 and closed), and how
// long a connection may take over a request's header and body and sit idle between requests.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace services {

struct ConnectionLimits {
    using Seconds = std::chrono::duration<double>;

    size_t maxConnections = 10000;
    size_t maxPerClient = 256;   // players behind one carrier NAT share an address
    Seconds headerDeadline{10};  // from the first byte of a request to the end of its header
    Seconds bodyDeadline{10};    // from the end of the header to the end of the body
    Seconds idle{1};             // a kept-alive (or fresh) connection waiting for a request
    Seconds writeDeadline{10};   // to send one answer

    // `--timeouts header=S,body=S,idle=S,write=S` (any of them) applied over these; false with
    // `error` saying what is wrong.
    bool parseTimeouts(const std::string& text, std::string& error);
};

}  // namespace services
