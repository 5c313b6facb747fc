// Clock: the wall-clock time the services store with what arrives.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>

namespace services {

// Microseconds since 1970 (UTC).
inline int64_t nowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The calendar parts (UTC) of microseconds since 1970.
inline std::tm utcParts(int64_t microseconds) {
    const std::time_t seconds = static_cast<std::time_t>(microseconds / 1000000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return utc;
}

}  // namespace services
