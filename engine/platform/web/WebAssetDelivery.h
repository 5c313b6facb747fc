// WebAssetDelivery: the assets the page downloads while the game's first screens run (web/loader.js
// keeps that download's state in Module.pegloomRest). Its file list is read once, before the game
// starts, so the lookups on the texture workers need nothing from the page.
#pragma once

#include <atomic>
#include <string>
#include <unordered_set>

#include "engine/io/AssetDelivery.h"

namespace engine {

class WebAssetDelivery : public AssetDelivery {
public:
    WebAssetDelivery();
    bool isPending(const std::string& fullPath) const override;
    bool allArrived() const override;
    Progress progress() const override;

private:
    std::unordered_set<std::string> pending_;
    // Set on the main thread once the page has installed the files.
    mutable std::atomic<bool> arrived_{false};
};

}  // namespace engine
