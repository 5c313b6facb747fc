// SpriteFrameCache: named frames from atlas property lists.
//
// Atlas file layout (an XML property list; the asset tool writes exactly this):
//
//   <plist version="1.0"><dict>
//     <key>texture</key> <string>ingame2.png</string>
//     <key>frames</key>
//     <dict>
//       <key>ball.png</key>
//       <dict>
//         <key>x</key> <integer>0</integer>
//         <key>y</key> <integer>0</integer>
//         <key>w</key> <integer>64</integer>
//         <key>h</key> <integer>64</integer>
//         <key>rotated</key> <false/>
//       </dict>
//       ...
//     </dict>
//   </dict></plist>
//
// - "texture": the sheet image, relative to the directory of the .plist ("ui_en/ui_en.plist"
//   with "ui_en.png" means "ui_en/ui_en.png").
// - "frames": frame name -> rectangle in the sheet's pixels, origin at its top-left corner, x and y
//   the rectangle's top-left texel, w and h its size. All four are <integer>s, w and h at least 1,
//   and the rectangle lies inside the sheet. "rotated" is optional; frames are never stored
//   rotated, so when present it must be <false/>. Other keys are ignored.
//
// Density variants: "NAME@2x.plist" (and "@1.5x", "@3x" to "@8x", see ImageDensity.h) is the same atlas
// for a sheet with that many pixels per design unit, usually "NAME@2x.png"; frames keep the plain
// atlas's sizes in content units. The window's density picks the file; loading one density lets
// the texture cache go of the sheet's other densities (their frames are replaced).
//
// A file that breaks any of these rules, or whose sheet cannot be loaded, adds no frames at all
// and logs one line. A frame name already cached is replaced by the newer atlas's frame.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/gfx/SpriteFrame.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Value.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Loads the atlas of the density the window needs for frames drawn at up to `drawScale` (see
    // ImageDensity::resolve) and its sheet, through the texture cache; when a dense atlas fails,
    // the plain one. True when the frames were added.
    bool addSpriteFramesWithFile(const std::string& plistPath, float drawScale = 1);
    // The same with a sheet already loaded (a background load's result); "texture" is not read.
    // The atlas read is the variant of the sheet's density ("NAME@2x.plist" for a density of 2).
    bool addSpriteFramesWithFile(const std::string& plistPath, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // nullptr when no frame has that name (no log line: callers say what they were after).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    size_t frameCount() const { return frames_.size(); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();

    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    friend class EngineContext;
    SpriteFrameCache() = default;
    // One atlas file (a resolved path) and the sheet it names.
    bool addAtlasFile(const std::string& file);
    bool addFrames(const std::string& plistPath, const ValueMap& root, Texture2D* texture);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
