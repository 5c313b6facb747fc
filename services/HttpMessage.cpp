/*
 * Holds the header lookup and URL decoding behind the request and answer types. Headers stay in a
 * plain list in their given order, searched from the front without regard to case. Form and query
 * text is split into pairs first and decoded afterwards, so an escaped separator stays part of its
 * value.
 */
#include "services/HttpMessage.h"

#include <strings.h>

#include <utility>

#include "services/ListItems.h"

namespace services {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lets percentDecoded tell a non-digit from the digit 0.
    return -1;
}

template <typename Headers>
const std::string* findHeader(const Headers& headers, const std::string& name) {
    for (const auto& [key, value] : headers)
        if (sameToken(key, name)) return &value;
    return nullptr;
}

}  // namespace

bool sameToken(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string HttpRequest::header(const std::string& name) const {
    const std::string* value = findHeader(headers, name);
    return value ? *value : std::string();
}

bool HttpRequest::hasHeader(const std::string& name) const {
    return findHeader(headers, name) != nullptr;
}

// Replaces the first match in place, keeping the spelling of its name, and appends only when there
// is none.
void HttpResponse::setHeader(const std::string& name, const std::string& value) {
    for (auto& [key, old] : headers) {
        if (sameToken(key, name)) {
            old = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

std::string HttpResponse::header(const std::string& name) const {
    const std::string* value = findHeader(headers, name);
    return value ? *value : std::string();
}

void HttpResponse::setContent(std::string content, const std::string& type) {
    body = std::move(content);
    // content() prefers the shared body, so one left set would hide the new text.
    sharedBody.reset();
    setHeader("Content-Type", type);
}

std::string percentDecoded(const std::string& text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Both digits must lie inside the text: "%2F" gives 2 * 16 + 15 = 47, a slash, while a
        // final "%2" is copied unchanged.
        if (c == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

void parseUrlEncoded(const std::string& text, HttpFields& fields) {
    for (const ListItem& pair : splitList(text, '&')) {
        std::string key = percentDecoded(pair.name, true);
        // Pairs with an empty name are dropped; repeated names are all kept.
        if (!key.empty()) fields.emplace(std::move(key), percentDecoded(pair.value, true));
    }
}

}  // namespace services
