// UrlOpener: opens a web page in the desktop's browser by starting a helper program ("xdg-open")
// with the URL as its only argument. No shell is involved and the caller never waits.
#pragma once

#include <string>

namespace engine {

class UrlOpener {
public:
    explicit UrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}

    // Only http:// and https:// URLs are opened. False (with a log line) when the URL is refused
    // or the program cannot be started; the program's own outcome is not waited for.
    bool open(const std::string& url) const;

    // http:// or https://, scheme in any case.
    static bool isWebUrl(const std::string& url);

private:
    std::string program_;
};

}  // namespace engine
