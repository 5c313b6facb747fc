/*
 * Assembles the PNG in memory from its signature and three chunks, with zlib supplying both the
 * compression and the checksums.
 */
#include "tests/support/BlackPng.h"

#include <zlib.h>

namespace testing_support {

std::string blackPngOfSide(uint32_t side) {
    const auto bigEndian = [](std::string& out, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift);
    };
    // The length counts the data alone, while the CRC covers the type and the data.
    const auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        bigEndian(out, static_cast<uint32_t>(data.size()));
        const std::string typed = type + data;
        out += typed;
        bigEndian(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                   static_cast<uInt>(typed.size()))));
    };
    std::string header;
    bigEndian(header, side);
    bigEndian(header, side);
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    header += std::string("\x01\x00\x00\x00\x00", 5);  // 1 bit, grey, deflate, no filter, no interlace
    // Each row is a filter byte plus the pixels rounded up to whole bytes: side 10 gives 1 + 2
    // bytes, 30 in all. Zero means both no filter and black.
    const std::string rows(static_cast<size_t>(side) * (1 + (side + 7) / 8), '\0');
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
             reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    // compress has replaced the upper bound with the real size.
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace testing_support
