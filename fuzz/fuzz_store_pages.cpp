// The page-by-page reader of damaged progress stores: any bytes give well-formed rows or none.
#include <cstdlib>

#include "engine/io/StorePageReader.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const engine::StorePageReader::Row& row : engine::StorePageReader::read(fuzz::text(data, size)))
        if (row.kind < 1 || row.kind > 3 || (row.kind != 3 && !row.text.empty())) std::abort();
    return 0;
}
