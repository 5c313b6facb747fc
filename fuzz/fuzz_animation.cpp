// The frame-animation loader: a property list of named animations over frames of a known atlas.
#include "engine/anim/AnimationCache.h"
#include "engine/core/Ref.h"
#include "engine/io/PropertyList.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AnimationCache& cache = engine::AnimationCache::shared();
    cache.addAnimationsWithDictionary(engine::PropertyList::readString(fuzz::text(data, size)), "fuzz.plist");
    engine::ReleasePool::shared().drain();
    return 0;
}
