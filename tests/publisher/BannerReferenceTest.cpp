/*
 * Sorts banner references from the event service into downloads, asset files and refused ones, and
 * derives the local file name under which a download is cached. Both are checked as plain
 * functions of a string, with one table of inputs each.
 */
#include "publisher/BannerReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Corvane::BannerReference;
using Kind = BannerReference::Kind;

TEST(BannerReference, DownloadsAssetFilesAndRefusedReferences) {
    struct Case {
        std::string reference;
        Kind kind;
    };
    // Schemes match in either case. Two dots are refused only as a whole path segment, so
    // promo..v2.png passes while event/.. does not. The last row passes its length, 10 + 1 + 4 =
    // 15, because the string would otherwise end at the zero byte.
    for (const Case& c : std::vector<Case>{
             {"http://cdn.example/banner.png", Kind::Download},
             {"https://cdn.example/banner.png", Kind::Download},
             {"HTTPS://cdn.example/banner.png", Kind::Download},
             {"event/banner.png", Kind::AssetFile},
             {"banner.png", Kind::AssetFile},
             {"promo..v2.png", Kind::AssetFile},
             {"", Kind::Refused},
             {"/etc/passwd", Kind::Refused},
             {"../secret.png", Kind::Refused},
             {"event/../../secret.png", Kind::Refused},
             {"event/..", Kind::Refused},
             {"file:///etc/passwd", Kind::Refused},
             {"ftp://cdn.example/banner.png", Kind::Refused},
             {"javascript:alert(1)", Kind::Refused},
             {"http:/one-slash.png", Kind::Refused},
             {std::string("banner.png\0.jpg", 15), Kind::Refused},
         }) {
        EXPECT_EQ(BannerReference::classify(c.reference), c.kind) << c.reference;
    }
}

TEST(BannerReference, CacheNamesAreSafeFileNames) {
    struct Case {
        std::string url;
        std::string name;
    };
    // The name is built from what follows the last slash, with other bytes replaced one for one:
    // three Thai letters of three bytes each give nine underscores. At most 96 bytes follow the
    // prefix.
    for (const Case& c : std::vector<Case>{
             {"http://cdn.example/promo/banner.png", "event-banner.png"},
             {"http://cdn.example/promo/", "event.jpg"},
             {"http://cdn.example/b.php?id=3&v=2", "event-b.php_id_3_v_2"},
             {"http://cdn.example/%2e%2e", "event-_2e_2e"},
             {"http://cdn.example/..", "event-.."},
             {"http://cdn.example/ไทย.png", "event-_________.png"},
             {"http://cdn.example/" + std::string(300, 'a'), "event-" + std::string(96, 'a')},
         }) {
        EXPECT_EQ(BannerReference::cacheName(c.url), c.name) << c.url;
    }
}

}  // namespace
