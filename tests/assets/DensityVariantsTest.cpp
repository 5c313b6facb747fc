// Every shipped density variant ("NAME@2x.png", "NAME@1.5x.plist", ...) is the plain file's twin:
// exactly N times its pixels, and for atlases the same frames at N times their sizes (to the
// nearest pixel for an odd side at 1.5x), so a window that picks the variant lays everything out
// as the plain file would.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/ImageDensity.h"
#include "engine/io/PropertyList.h"
#include "engine/io/Value.h"

namespace {

namespace fs = std::filesystem;
using engine::ImageDensity::ofName;
using engine::ImageDensity::variantName;

// Walks the asset tree on disk, takes the files whose name carries a density above 1, and compares
// them with the plain file beside them. One test compares image sizes, the other the frames listed
// in the atlases. They share the work: a sheet image whose variant atlas exists is passed over by
// the first test and measured by the second. Both fail on an empty list, so a wrong asset path
// can't pass with nothing checked.
const fs::path kAssets = fs::path(PEGLOOM_SOURCE_DIR) / "assets";

// The plain file's name for a variant: "a@2x.png" -> "a.png".
fs::path plainOf(const fs::path& variant) {
    std::string stem = variant.stem().string();
    return variant.parent_path() / (stem.substr(0, stem.rfind('@')) + variant.extension().string());
}

struct Pixels {
    int width = 0, height = 0;
};

Pixels sizeOf(const fs::path& image) {
    Pixels size;
    int channels = 0;
    // Only the image header is read, which is enough for the size and spares decoding the pixels.
    EXPECT_TRUE(stbi_info(image.c_str(), &size.width, &size.height, &channels)) << image;
    return size;
}

std::vector<fs::path> variants(const std::string& extension) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        const fs::path& path = entry.path();
        // The extension must match exactly, case included.
        if (path.extension() == extension && ofName(path.string()) > 1) found.push_back(path);
    }
    return found;
}

int field(const engine::ValueMap& frame, const char* name) {
    // A missing key reads as -1, which keeps it apart from a stored 0.
    const engine::Value* value = engine::findValue(frame, name);
    return value ? value->asInt() : -1;
}

TEST(DensityVariants, ImagesHaveExactlyNTimesThePlainPixels) {
    std::vector<fs::path> images = variants(".png");
    for (const fs::path& jpeg : variants(".jpg")) images.push_back(jpeg);
    ASSERT_FALSE(images.empty());
    for (const fs::path& variant : images) {
        SCOPED_TRACE(variant.string());
        const float n = ofName(variant.string());
        const fs::path plain = plainOf(variant);
        ASSERT_TRUE(fs::exists(plain)) << "a variant needs its plain file";
        // A copy, because replace_extension changes the path in place and the plain path is still
        // needed for measuring.
        fs::path atlas = plain;
        if (fs::exists(variantName(atlas.replace_extension(".plist").string(), n)))
            continue;  // an atlas sheet: its atlas is checked below, its packing may differ
        const Pixels big = sizeOf(variant), small = sizeOf(plain);
        // No rounding here: at 1.5x a plain side of 20 needs 30, while 15 would need 22.5 and
        // fails, so plain images need even sides.
        EXPECT_EQ(big.width, small.width * n);
        EXPECT_EQ(big.height, small.height * n);
    }
}

TEST(DensityVariants, AtlasesHaveTheSameFramesAtNTimesTheSizeInsideTheirSheet) {
    const std::vector<fs::path> atlases = variants(".plist");
    ASSERT_FALSE(atlases.empty());
    for (const fs::path& variant : atlases) {
        SCOPED_TRACE(variant.string());
        const float n = ofName(variant.string());
        // Rounds half up: 15 at 1.5x is 22.5 and becomes 23.
        const auto scaled = [n](int side) { return static_cast<int>(static_cast<float>(side) * n + 0.5f); };
        const engine::ValueMap dense = engine::PropertyList::readFile(variant.string());
        const engine::ValueMap plain = engine::PropertyList::readFile(plainOf(variant).string());
        ASSERT_FALSE(dense.empty());
        ASSERT_FALSE(plain.empty());
        const std::string sheetName = engine::findValue(dense, "texture")->asString();
        EXPECT_EQ(ofName(sheetName), n) << "the sheet of the same density";
        const Pixels sheet = sizeOf(variant.parent_path() / sheetName);

        const engine::ValueMap& denseFrames = engine::findValue(dense, "frames")->asMap();
        const engine::ValueMap& plainFrames = engine::findValue(plain, "frames")->asMap();
        // Equal counts, together with finding every plain name below, rule out extra frames in the
        // dense atlas.
        EXPECT_EQ(denseFrames.size(), plainFrames.size());
        for (const auto& [name, entry] : plainFrames) {
            SCOPED_TRACE(name);
            const engine::Value* twin = engine::findValue(denseFrames, name);
            ASSERT_TRUE(twin);
            const engine::ValueMap& big = twin->asMap();
            EXPECT_EQ(field(big, "w"), scaled(field(entry.asMap(), "w")));
            EXPECT_EQ(field(big, "h"), scaled(field(entry.asMap(), "h")));
            // Positions are not compared with the plain atlas, as packing may differ; a frame may
            // touch the sheet's edge but not cross it.
            EXPECT_LE(field(big, "x") + field(big, "w"), sheet.width);
            EXPECT_LE(field(big, "y") + field(big, "h"), sheet.height);
        }
    }
}

}  // namespace
