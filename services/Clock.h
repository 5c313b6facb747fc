// Clock: the wall-clock time the services store with what arrives.
#pragma once

#include <chrono>
#include <cstdint>

namespace services {

// Microseconds since 1970 (UTC).
inline int64_t nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace services
