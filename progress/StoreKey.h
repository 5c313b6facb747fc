// StoreKey: builds the key-value store keys of saved progress and flags from their printf formats.
#pragma once

#include <string>

// The formatted key; sized to fit, so no key is ever cut short.
std::string formatStoreKey(const char* format, ...) __attribute__((format(printf, 1, 2)));
