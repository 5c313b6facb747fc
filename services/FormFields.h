// FormFields: typed, checked access to a request's fields (the query string and a form body,
// already decoded). Every refusal is a RequestError 400 naming the field, so a handler reads all
// its fields before it touches the store.
#pragma once

#include <cstdint>
#include <string>

#include "services/HttpMessage.h"

namespace services {

class FormFields {
public:
    explicit FormFields(const HttpRequest& request) : request_(request) {}

    bool has(const char* name) const;
    // The field's text: present (unless `required` is false, then "" when absent), given once, at
    // most `maxBytes` long, UTF-8 without control characters.
    std::string text(const char* name, size_t maxBytes, bool required = true) const;
    // A decimal integer in [min, max]: digits only, an optional leading "-".
    int64_t integer(const char* name, int64_t min, int64_t max) const;

private:
    const HttpRequest& request_;
};

// True when `text` is valid UTF-8 holding no ASCII control character.
bool isPrintableUtf8(const std::string& text);

}  // namespace services
