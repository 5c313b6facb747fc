// The promotion layer's answer table: the entries of an event service answer, what each banner
// reference is taken for, and the settings its parameters ask for. A reference shown from the
// assets never leaves them, a download is cached under a plain name inside the writable
// directory, and a setting is kept to its length in whole characters.
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "fuzz/FuzzInput.h"
#include "publisher/BannerReference.h"
#include "publisher/CorvaneEvent.h"
#include "services/FormFields.h"

namespace {

using Corvane::BannerReference;
using Corvane::CorvaneEvent;

bool hasStep(const std::string& path, const std::string& wanted) {
    std::istringstream steps(path);
    std::string step;
    while (std::getline(steps, step, '/'))
        if (step == wanted) return true;
    return false;
}

bool plainCacheName(const std::string& name) {
    if (name == "event.jpg") return true;
    if (name.rfind("event-", 0) != 0 || name.size() > 6 + BannerReference::kMaxCacheNameLength) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

void checkImage(const std::string& image) {
    switch (BannerReference::classify(image)) {
        case BannerReference::Kind::Download:
            if (!plainCacheName(BannerReference::cacheName(image))) std::abort();
            break;
        case BannerReference::Kind::AssetFile:
            if (image[0] == '/' || hasStep(image, "..") || image.find('\0') != std::string::npos)
                std::abort();
            break;
        case BannerReference::Kind::Refused:
            break;
    }
}

// Key and value within their length, cut between characters; in the "key=value" form neither
// holds the "=".
void checkSetting(const CorvaneEvent::Entry& entry) {
    CorvaneEvent::Settings* settings =
        CorvaneEvent::Settings::fromParam(entry.param.c_str(), entry.timeleft.c_str());
    if (!settings) return;
    const size_t limit = CorvaneEvent::Settings::kMaxLength;
    if (settings->key.size() > limit || settings->value.size() > limit) std::abort();
    // Printable UTF-8 in, printable UTF-8 out (the service's own check of texts).
    if (services::isPrintableUtf8(entry.param) &&
        (!services::isPrintableUtf8(settings->key) || !services::isPrintableUtf8(settings->value)))
        std::abort();
    if (entry.param.find('=') != std::string::npos &&
        (settings->key.find('=') != std::string::npos || settings->value.find('=') != std::string::npos))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<CorvaneEvent::Entry> entries;
    if (!CorvaneEvent::readEntries(fuzz::text(data, size), entries)) {
        if (!entries.empty()) std::abort();
        return 0;
    }
    for (const CorvaneEvent::Entry& entry : entries) {
        if (!entry.image.empty()) {
            checkImage(entry.image);
        } else if (!entry.param.empty()) {
            checkSetting(entry);
        }
    }
    engine::ReleasePool::shared().drain();
    return 0;
}
