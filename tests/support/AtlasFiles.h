// AtlasFiles: writes a small atlas ("<name>.plist" with its sheet "<name>.png") whose frames are
// 16 x 16 squares side by side, for tests that load atlases by file name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/gfx/GfxFixtures.h"

namespace atlastest {

// `name` may include folders ("ui_en/ui_en"); they are created under `root`.
inline void writeAtlas(const std::string& root, const std::string& name,
                       const std::vector<std::string>& frames) {
    const std::filesystem::path plist = root + name + ".plist";
    std::filesystem::create_directories(plist.parent_path());
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>texture</key><string>" +
        std::filesystem::path(name).filename().string() + ".png</string><key>frames</key><dict>";
    for (size_t i = 0; i < frames.size(); ++i) {
        text += "<key>" + frames[i] + "</key><dict><key>x</key><integer>" + std::to_string(16 * i) +
                "</integer><key>y</key><integer>0</integer><key>w</key><integer>16</integer>"
                "<key>h</key><integer>16</integer></dict>";
    }
    text += "</dict></dict></plist>";
    gfxtest::writeText(plist.string(), text);
    gfxtest::writeSolidPng(root + name + ".png", 16 * static_cast<int>(frames.size()), 16,
                           {255, 255, 255, 255});
}

}  // namespace atlastest
