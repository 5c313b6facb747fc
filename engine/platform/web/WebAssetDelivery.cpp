/*
 * Tells which asset files are still on their way. The constructor fills pending_, which does not
 * change afterwards, so isPending() needs only that set and the arrived_ flag. Only allArrived()
 * asks the page again and sets the flag, so files stay pending until it is called after the
 * download has ended.
 */
#include "engine/platform/web/WebAssetDelivery.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// clang-format off
// The rest's file names, one a line (malloc'ed; "" when the page downloads nothing behind).
EM_JS(char*, restFileList, (), {
    const rest = Module.pegloomRest;
    const text = rest ? rest.files.join("\n") : "";
    const bytes = lengthBytesUTF8(text) + 1;
    const pointer = _malloc(bytes);
    stringToUTF8(text, pointer, bytes);
    return pointer;
});
// A page without such a download counts as arrived, so nothing waits for it.
EM_JS(int, restArrived, (), {
    return !Module.pegloomRest || Module.pegloomRest.arrived ? 1 : 0;
});
EM_JS(double, restBytes, (int total), {
    const rest = Module.pegloomRest;
    return rest ? (total ? rest.total : rest.received) : 0;
});
// clang-format on

}  // namespace

WebAssetDelivery::WebAssetDelivery() {
    char* list = restFileList();
    std::istringstream lines(list);
    for (std::string name; std::getline(lines, name);) {
        if (!name.empty()) pending_.insert(name);
    }
    std::free(list);
    arrived_ = pending_.empty() || restArrived();
}

bool WebAssetDelivery::isPending(const std::string& fullPath) const {
    // The acquire pairs with the release in allArrived(): a thread that sees the flag also sees
    // what was written before it was set.
    return !arrived_.load(std::memory_order_acquire) && pending_.count(fullPath) > 0;
}

bool WebAssetDelivery::allArrived() const {
    if (!arrived_.load(std::memory_order_acquire) && restArrived())
        arrived_.store(true, std::memory_order_release);
    return arrived_.load(std::memory_order_acquire);
}

AssetDelivery::Progress WebAssetDelivery::progress() const {
    // The argument picks the count: 0 the bytes received, 1 the total.
    return {static_cast<uint64_t>(restBytes(0)), static_cast<uint64_t>(restBytes(1))};
}

}  // namespace engine
