/*
 * Reads a column value as an integer or as text, whichever of the two the backend delivered. NULL
 * gives 0 or an empty string; text such as "12x", which is only partly a number, throws StoreError
 * when an integer is wanted.
 */
#include "services/Store.h"

#include <charconv>

namespace services {

int64_t storeInteger(const StoreValue& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) return *number;
    if (const auto* text = std::get_if<std::string>(&value)) {
        int64_t parsed = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), parsed);
        if (error == std::errc() && end == text->data() + text->size()) return parsed;
        throw StoreError("column is not an integer");
    }
    return 0;
}

std::string storeText(const StoreValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    return "";
}

}  // namespace services
