// BlackPng: a valid PNG of `side` x `side` black pixels at one bit each, small on disk however
// large it decodes (8192 is 256 MB of RGBA pixels): what the size checks are tested with.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

std::string blackPngOfSide(uint32_t side);

}  // namespace testing_support
