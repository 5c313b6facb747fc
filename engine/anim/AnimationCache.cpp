/*
 * Turns property-list entries into animations and keeps them in a map by name. Loading from a file
 * reads the dictionary and hands it to the dictionary loader, which checks each entry through
 * readAnimation and fills the map only once all have passed. Frame names are resolved to sprite
 * frames during that check, so the sprite-frame cache must already hold them; later lookups touch
 * only the map.
 */
#include "engine/anim/AnimationCache.h"

#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/io/Log.h"
#include "engine/io/PropertyList.h"

namespace engine {
namespace {

bool isNumber(const Value& value) {
    return value.kind() == Value::Kind::Integer || value.kind() == Value::Kind::Double;
}

// One entry as an animation, or nullptr and `why` when it breaks the layout rules.
RefPtr<Animation> readAnimation(const Value& entry, std::string& why) {
    // The comma operator sets `why` first and then yields nullptr as the result, so each rule
    // fails in one statement.
    if (entry.kind() != Value::Kind::Map) return why = "is not a dictionary", nullptr;
    const ValueMap& fields = entry.asMap();

    const Value* frames = findValue(fields, "frames");
    if (!frames || frames->kind() != Value::Kind::Vector || frames->asVector().empty())
        return why = "has no frames", nullptr;
    const Value* delay = findValue(fields, "delay");
    // Written as !(x > 0) rather than x <= 0 so that a NaN delay is refused too.
    if (!delay || !isNumber(*delay) || !(delay->asDouble() > 0))
        return why = "has no positive delay", nullptr;
    const Value* loops = findValue(fields, "loops");
    if (loops && (loops->kind() != Value::Kind::Integer || loops->asInt() < 1))
        return why = "has a loop count below 1", nullptr;

    std::vector<SpriteFrame*> sequence;
    for (const Value& name : frames->asVector()) {
        if (name.kind() != Value::Kind::String) return why = "has a frame that is not a name", nullptr;
        SpriteFrame* frame = SpriteFrameCache::shared().getSpriteFrameByName(name.asString());
        if (!frame) return why = "names the missing frame " + name.asString(), nullptr;
        sequence.push_back(frame);
    }
    return Animation::create(sequence, delay->asFloat(), loops ? static_cast<unsigned>(loops->asInt()) : 1);
}

}  // namespace

AnimationCache& AnimationCache::shared() {
    return EngineContext::current().get<AnimationCache>();
}

bool AnimationCache::addAnimationsWithFile(const std::string& plistPath) {
    // An empty dictionary means PropertyList has logged why it could not read the file.
    const ValueMap root = PropertyList::readFile(plistPath);
    return !root.empty() && addAnimationsWithDictionary(root, plistPath);
}

// All animations or none, like atlases: a half-loaded file would only fail later, one sprite at
// a time.
bool AnimationCache::addAnimationsWithDictionary(const ValueMap& root, const std::string& source) {
    const Value* animations = findValue(root, "animations");
    if (!animations || animations->kind() != Value::Kind::Map || animations->asMap().empty()) {
        log("animations %s has no animations", source.c_str());
        return false;
    }
    // Entries gather here first: if the third of five fails, the two already read are dropped with
    // this local map and animations_ stays as it was.
    std::map<std::string, RefPtr<Animation>> loaded;
    for (const auto& [name, entry] : animations->asMap()) {
        std::string why;
        RefPtr<Animation> animation = readAnimation(entry, why);
        if (!animation) {
            log("animations %s: animation %s %s", source.c_str(), name.c_str(), why.c_str());
            return false;
        }
        loaded[name] = animation;
    }
    // Replacing a name releases only the cache's own reference; an Animate already playing the old
    // animation holds another and carries on with it.
    for (auto& [name, animation] : loaded) animations_[name] = animation;
    return true;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) animations_[name] = animation;
}

// The cache keeps its reference, so a caller that needs the animation beyond a replacement of the
// name must hold its own.
Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

}  // namespace engine
