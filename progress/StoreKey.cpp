/*
 * Measures the formatted length first, then writes into a string of that size.
 */
#include "progress/StoreKey.h"

#include <cstdarg>
#include <cstdio>

std::string formatStoreKey(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so it gets a copy.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string key;
    if (needed > 0) {
        key.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(key.data(), key.size(), format, args);
        key.resize(static_cast<size_t>(needed));
    }
    va_end(args);
    return key;
}
