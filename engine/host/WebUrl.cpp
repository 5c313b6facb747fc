// The web-address check every platform's UrlOpener shares (the web build opens pages its own way).
#include <strings.h>

#include <cstring>

#include "engine/host/UrlOpener.h"

namespace engine {

bool UrlOpener::isWebUrl(const std::string& url) {
    auto startsWith = [&url](const char* prefix) {
        size_t length = std::strlen(prefix);
        return url.size() > length && strncasecmp(url.c_str(), prefix, length) == 0;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace engine
