#include "publisher/BannerReference.h"

#include <cctype>
#include <sstream>

namespace Corvane {
namespace {

// Only `text` is lowered, so `prefix` has to be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// "name:" at the start, with name = a letter, then letters, digits, "+", "-" or ".".
bool hasScheme(const std::string& text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (char c : text) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

bool climbsOut(const std::string& path) {
    std::istringstream steps(path);
    std::string step;
    while (std::getline(steps, step, '/')) {
        // Only a whole step counts: "a/../b" climbs out, "a..b/c" does not.
        if (step == "..") return true;
    }
    return false;
}

bool safeFileCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
}

}  // namespace

BannerReference::Kind BannerReference::classify(const std::string& reference) {
    if (startsWithNoCase(reference, "http://") || startsWithNoCase(reference, "https://"))
        return Kind::Download;
    if (reference.empty() || reference[0] == '/' || hasScheme(reference) || climbsOut(reference) ||
        reference.find('\0') != std::string::npos)
        return Kind::Refused;
    return Kind::AssetFile;
}

std::string BannerReference::cacheName(const std::string& url) {
    const size_t slash = url.rfind('/');
    const std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
    if (last.empty()) return "event.jpg";
    std::string name = "event-";
    for (size_t i = 0; i < last.size() && i < kMaxCacheNameLength; ++i)
        name += safeFileCharacter(last[i]) ? last[i] : '_';
    return name;
}

}  // namespace Corvane
