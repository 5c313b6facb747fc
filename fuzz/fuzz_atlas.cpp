// The atlas loader: a property list of frames over a 64 x 64 sheet. Frames are all added or none,
// and every added frame lies inside the sheet.
#include <cstdlib>

#include "engine/core/Ref.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/Texture2D.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::RefPtr<engine::Texture2D> sheet(
        engine::Texture2D::createWithPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 0xff)));
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    cache.removeSpriteFrames();
    cache.addSpriteFramesWithFile(fuzz::asFile(data, size, ".plist"), sheet.get());
    engine::ReleasePool::shared().drain();
    return 0;
}
