// PendingAssets: a download of assets the test lets arrive when it wants, as the web page's.
#pragma once

#include <atomic>
#include <set>
#include <string>

#include "engine/io/AssetDelivery.h"

struct PendingAssets : engine::AssetDelivery {
    // Full paths (root joined with the asset path).
    std::set<std::string> files;
    std::atomic<bool> arrived{false};
    Progress sofar;

    bool isPending(const std::string& fullPath) const override {
        return !arrived && files.count(fullPath) > 0;
    }
    bool allArrived() const override { return arrived; }
    Progress progress() const override { return sofar; }
};
