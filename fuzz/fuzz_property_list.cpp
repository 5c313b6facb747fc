// The property-list reader (texts, atlases, animations): any bytes give a dictionary, maybe empty,
// whose written form reads again without a crash.
#include <cstdlib>

#include "engine/io/PropertyList.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ValueMap dict = engine::PropertyList::readString(fuzz::text(data, size));
    engine::PropertyList::readString(engine::PropertyList::toString(dict));
    return 0;
}
