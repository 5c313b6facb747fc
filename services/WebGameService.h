// WebGameService: the built web game served as static files from one folder (`--web DIR`), so
// the game and its services share one origin. Every GET path no other route names is a file
// under the folder ("/" is "index.html"); a path that leaves the folder, through ".." or a
// symbolic link, or names a hidden file, is 404. A file with a ".br" or ".gz" sibling is sent
// precompressed when the client's Accept-Encoding takes it. Content-hashed names
// ("game.3f9a0c1d.wasm") are cached for a year as immutable; every other file, the page first,
// is revalidated every time. Every file is sent cross-origin isolated (COOP same-origin, COEP
// require-corp), which the game's threads need.
#pragma once

#include <string>
#include <vector>

#include "services/FileCache.h"
#include "services/HttpMessage.h"
#include "services/Service.h"

namespace services {

class WebGameService : public Service {
public:
    // Throws std::invalid_argument when `folder` is not a folder.
    explicit WebGameService(const std::string& folder);

    std::vector<std::string> schema() const override { return {}; }
    void addRoutes(Router& router) override;

    // ---- operations ----
    static const char* contentType(const std::string& name);
    // True for a name with a part of at least 8 hexadecimal digits between dots or dashes.
    static bool isContentHashed(const std::string& name);
    // The file a request path names inside the folder, resolved; "" when it names none there.
    std::string resolve(const std::string& path) const;

private:
    void onFile(const HttpRequest& request, HttpResponse& response);

    std::string root_;  // canonical, no trailing "/"
    FileCache files_;
};

// True when an Accept-Encoding header value takes `coding` (listed, or "*", without q=0).
bool acceptsEncoding(const std::string& acceptEncoding, const std::string& coding);

}  // namespace services
