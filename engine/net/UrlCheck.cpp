/*
 * Decides from libcurl's own parse of the URL, not from matching its text: the scheme first, then
 * the host when the scheme is plain http. Each step that fails, from parsing to reading a part,
 * answers false.
 */
#include "engine/net/UrlCheck.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <strings.h>

#include <memory>

namespace engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct PartDeleter {
    void operator()(char* part) const { curl_free(part); }
};
using Part = std::unique_ptr<char, PartDeleter>;

Part urlPart(CURLU* url, CURLUPart which) {
    char* part = nullptr;
    if (curl_url_get(url, which, &part, 0) != CURLUE_OK) return nullptr;
    return Part(part);
}

bool isLoopbackHost(std::string host) {
    if (strcasecmp(host.c_str(), "localhost") == 0) return true;
    unsigned char address[16];
    if (inet_pton(AF_INET, host.c_str(), address) == 1) return address[0] == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return inet_pton(AF_INET6, host.c_str(), address) == 1 &&
           IN6_IS_ADDR_LOOPBACK(reinterpret_cast<const struct in6_addr*>(address));
}

}  // namespace

bool isSecureOrLoopback(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    Part scheme = urlPart(parsed.get(), CURLUPART_SCHEME);
    if (!scheme) return false;
    if (strcasecmp(scheme.get(), "https") == 0) return true;
    if (strcasecmp(scheme.get(), "http") != 0) return false;
    Part host = urlPart(parsed.get(), CURLUPART_HOST);
    return host && isLoopbackHost(host.get());
}

}  // namespace engine
