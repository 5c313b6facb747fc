// BannerReference: what a promotion banner reference from the event service points at. "http://"
// and "https://" references are downloads, cached in the writable directory under a name made from
// the URL's last path element; anything else is a picture among the application's assets, which
// must stay inside the asset roots (relative, no ".." step) and never begins with a URL scheme.
#pragma once

#include <string>

namespace Corvane {

class BannerReference {
public:
    enum class Kind { Download, AssetFile, Refused };

    // Cache names keep at most this many characters after "event-".
    static constexpr size_t kMaxCacheNameLength = 96;

    static Kind classify(const std::string& reference);

    // "event-" + the text after the last "/", with every character other than ASCII letters,
    // digits, "-", "_" and "." turned into "_" and cut to kMaxCacheNameLength; "event.jpg" when
    // the reference ends with "/".
    static std::string cacheName(const std::string& url);
};

}  // namespace Corvane
