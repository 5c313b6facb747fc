// AnimationCache: frame animations by name, loaded from property lists.
//
// Animation file layout (an XML property list; the asset tool writes exactly this):
//
//   <plist version="1.0"><dict>
//     <key>animations</key>
//     <dict>
//       <key>explode1_2</key>
//       <dict>
//         <key>frames</key>
//         <array> <string>explode1_01.png</string> <string>explode1_02.png</string> ... </array>
//         <key>delay</key> <real>0.05</real>
//         <key>loops</key> <integer>1</integer>
//       </dict>
//       ...
//     </dict>
//   </dict></plist>
//
// - "animations": animation name -> its entry.
// - "frames": a non-empty array of frame names, shown in that order. The names are looked up in
//   the sprite-frame cache, so the atlases holding them must be added first.
// - "delay": seconds per frame, a positive <real> or <integer>.
// - "loops": optional, how many passes (default 1), an <integer> of at least 1.
// Other keys are ignored.
//
// A file that is missing or breaks any of these rules, or names a frame the frame cache does not
// hold, adds no animations at all and logs one line. A name already cached is replaced.
#pragma once

#include <map>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/io/Value.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache& shared();

    // True when the file's animations were added.
    bool addAnimationsWithFile(const std::string& plistPath);
    // The same for a dictionary already read; `source` names it in the log line.
    bool addAnimationsWithDictionary(const ValueMap& root, const std::string& source);
    void addAnimation(Animation* animation, const std::string& name);

    // nullptr when no animation has that name.
    Animation* getAnimation(const std::string& name) const;
    size_t animationCount() const { return animations_.size(); }

    AnimationCache(const AnimationCache&) = delete;
    AnimationCache& operator=(const AnimationCache&) = delete;

private:
    friend class EngineContext;
    AnimationCache() = default;

    std::map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace engine
