/*
 * Turns armature JSON into checked ArmatureData. parse reads the root, then hands each entry to
 * Reader::armature, which reads the bones before the animations, since tracks refer to bones by
 * index and keyframes start from the bones' rest poses. A Reader method that meets a broken rule
 * records it and returns false or nullptr, and its callers stop at once, so the first message
 * reaches parse unchanged. Finished armatures collect in a local list and go to the caller's
 * vector only when the whole file has passed.
 */
#include "engine/anim/ArmatureFileParser.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <map>

namespace engine {
namespace {

using Json = rapidjson::Value;

// Walks the document; the first broken rule is kept in `error` and every read after it fails.
class Reader {
public:
    // Empty as long as nothing has failed; easing and armature rely on this to tell an absent
    // member from a bad one.
    std::string error;

    // Returns false in every case, so a check can report and leave in one statement.
    bool fail(const std::string& where, const std::string& why) {
        if (error.empty()) error = where + " " + why;
        return false;
    }

    // FindMember needs a JSON object, so callers test IsObject before they read any member.
    const Json* member(const Json& object, const char* key) const {
        auto it = object.FindMember(key);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    // Optional members: `out` keeps its value when the key is absent.
    bool number(const Json& object, const char* key, float& out, const std::string& where) {
        const Json* value = member(object, key);
        if (!value) return true;
        // The bound keeps the value far inside float's range, so the cast below cannot overflow.
        if (!value->IsNumber() || !std::isfinite(value->GetDouble()) || std::fabs(value->GetDouble()) > 1e9)
            return fail(where, std::string("has a \"") + key + "\" that is not a number");
        out = static_cast<float>(value->GetDouble());
        return true;
    }
    bool integer(const Json& object, const char* key, int& out, const std::string& where) {
        const Json* value = member(object, key);
        if (!value) return true;
        // IsInt accepts whole numbers that fit an int; 1.0 is stored as a floating-point value and
        // is refused.
        if (!value->IsInt()) return fail(where, std::string("has a \"") + key + "\" that is not an integer");
        out = value->GetInt();
        return true;
    }
    bool boolean(const Json& object, const char* key, bool& out, const std::string& where) {
        const Json* value = member(object, key);
        if (!value) return true;
        if (!value->IsBool())
            return fail(where, std::string("has a \"") + key + "\" that is not true or false");
        out = value->GetBool();
        return true;
    }
    bool text(const Json& object, const char* key, std::string& out, const std::string& where) {
        const Json* value = member(object, key);
        if (!value) return true;
        if (!value->IsString()) return fail(where, std::string("has a \"") + key + "\" that is not a string");
        // The explicit length keeps any NUL characters inside the string.
        out.assign(value->GetString(), value->GetStringLength());
        return true;
    }
    bool name(const Json& object, std::string& out, const std::string& where) {
        // Unlike the readers above, this one requires its member: text leaves `out` empty when the
        // key is absent, so a missing name and an empty one fail alike. `out` must therefore come
        // in empty.
        return text(object, "name", out, where) && (!out.empty() || fail(where, "has no name"));
    }
    bool easing(const Json& object, TweenEasing& out, const std::string& where) {
        std::string word;
        // A value of the wrong type has set `error` and gives false. An absent or empty word
        // leaves `error` empty and gives true, with `out` still holding the caller's default.
        if (!text(object, "easing", word, where) || word.empty()) return error.empty();
        static const std::map<std::string, TweenEasing> kNames = {{"linear", TweenEasing::Linear},
                                                                  {"quadIn", TweenEasing::QuadIn},
                                                                  {"quadOut", TweenEasing::QuadOut},
                                                                  {"quadInOut", TweenEasing::QuadInOut}};
        auto it = kNames.find(word);
        if (it == kNames.end()) return fail(where, "has the unknown easing \"" + word + "\"");
        out = it->second;
        return true;
    }
    // Pose fields present in `object` replace those of `pose`.
    bool pose(const Json& object, BonePose& pose, const std::string& where) {
        if (!number(object, "x", pose.x, where) || !number(object, "y", pose.y, where) ||
            !number(object, "scaleX", pose.scaleX, where) || !number(object, "scaleY", pose.scaleY, where) ||
            !number(object, "rotation", pose.rotation, where) ||
            !number(object, "opacity", pose.opacity, where))
            return false;
        // Opacity is the one pose field with a range of its own; a negative or zero scale passes.
        if (pose.opacity < 0 || pose.opacity > 255) return fail(where, "has an opacity outside 0..255");
        return true;
    }
    // An array member: absent gives nullptr without an error when `optional`.
    const Json* array(const Json& object, const char* key, bool optional, const std::string& where) {
        const Json* value = member(object, key);
        if (!value && optional) return nullptr;
        // A required list must also have entries, while an optional one may be empty.
        if (!value || !value->IsArray() || (!optional && value->Empty())) {
            fail(where, std::string("has no \"") + key + "\" list");
            return nullptr;
        }
        return value;
    }

    bool bones(const Json& list, ArmatureData& armature, const std::string& where);
    bool animation(const Json& object, const ArmatureData& armature, ArmatureAnimationData& out,
                   const std::string& where);
    // A keyframe without its own easing takes the animation's.
    bool keyframes(const Json& list, const BoneData& bone, float duration, TweenEasing defaultEasing,
                   BoneTrack& out, const std::string& where);
    bool armature(const Json& object, float frameRate, ArmatureData& out);
};

int boneIndex(const ArmatureData& armature, const std::string& name) {
    // The -1 for no match is also what BoneData::parent uses for no parent, so callers must test
    // the result before they keep it.
    for (size_t i = 0; i < armature.bones.size(); ++i)
        if (armature.bones[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Reader::bones(const Json& list, ArmatureData& armature, const std::string& where) {
    for (const Json& entry : list.GetArray()) {
        BoneData bone;
        std::string parent;
        // The count so far is this entry's position from 0: the second bone of "star" is reported
        // as "armature star bone 1".
        const std::string at = where + " bone " + std::to_string(armature.bones.size());
        if (!entry.IsObject()) return fail(at, "is not an object");
        if (!name(entry, bone.name, at) || !text(entry, "parent", parent, at) ||
            !text(entry, "frame", bone.frame, at) || !pose(entry, bone.rest, at) ||
            !integer(entry, "z", bone.z, at) || !number(entry, "anchorX", bone.anchorX, at) ||
            !number(entry, "anchorY", bone.anchorY, at))
            return false;
        if (boneIndex(armature, bone.name) >= 0) return fail(at, "repeats the name " + bone.name);
        if (!parent.empty()) {
            // Only bones already read are searched, and this one is not among them yet, so a bone
            // cannot be its own parent and no cycle can form. With "body" listed first, a "ray"
            // that names it gets parent 0.
            bone.parent = boneIndex(armature, parent);
            if (bone.parent < 0)
                return fail(at, "names the parent " + parent + ", which is not listed before it");
        }
        armature.bones.push_back(std::move(bone));
    }
    return true;
}

bool Reader::keyframes(const Json& list, const BoneData& bone, float duration, TweenEasing defaultEasing,
                       BoneTrack& out, const std::string& where) {
    // BoneTrack::poseAt reads a keyframe without testing for an empty track, so an empty list must
    // not get through.
    if (!list.IsArray() || list.Empty()) return fail(where, "has no keyframes");
    for (const Json& entry : list.GetArray()) {
        const std::string at = where + " keyframe " + std::to_string(out.keyframes.size());
        if (!entry.IsObject()) return fail(at, "is not an object");
        Keyframe key;
        // Starting from the rest pose lets pose() overwrite just the fields the entry gives. With
        // a rest x of 40, an entry holding only frame 12 and rotation 180 ends up with x 40 and
        // rotation 180.
        key.pose = bone.rest;
        // Lies outside the accepted range, so an entry without "frame" fails the check below
        // instead of landing on frame 0.
        key.frame = -1;
        key.easing = defaultEasing;
        if (!number(entry, "frame", key.frame, at) || !pose(entry, key.pose, at) ||
            !boolean(entry, "tween", key.tween, at) || !easing(entry, key.easing, at))
            return false;
        // Both ends are allowed: with a duration of 24, frames 0 and 24 pass.
        if (key.frame < 0 || key.frame > duration) return fail(at, "has no frame within the duration");
        // poseAt finds its keyframes by binary search, which needs them sorted. The comparison is
        // made on floats, so two positions that round to the same float count as equal and are
        // refused.
        if (!out.keyframes.empty() && key.frame <= out.keyframes.back().frame)
            return fail(at, "does not come after the keyframe before it");
        out.keyframes.push_back(key);
    }
    return true;
}

bool Reader::animation(const Json& object, const ArmatureData& armature, ArmatureAnimationData& out,
                       const std::string& where) {
    if (!object.IsObject()) return fail(where, "is not an object");
    // Replaces the struct's default of 1, so that a missing "duration" is caught by the check for
    // a value above 0.
    out.duration = 0;
    TweenEasing defaultEasing = TweenEasing::Linear;
    if (!name(object, out.name, where) || !number(object, "duration", out.duration, where) ||
        !boolean(object, "loop", out.loop, where) || !number(object, "durationTo", out.durationTo, where) ||
        !easing(object, defaultEasing, where))
        return false;
    if (!(out.duration > 0)) return fail(where, "has no duration above 0");
    if (out.durationTo < 0) return fail(where, "has a negative durationTo");
    const Json* tracks = member(object, "tracks");
    if (!tracks) return true;
    if (!tracks->IsObject()) return fail(where, "has \"tracks\" that are not an object");
    for (const auto& entry : tracks->GetObject()) {
        const std::string bone(entry.name.GetString(), entry.name.GetStringLength());
        const std::string at = where + " track " + bone;
        BoneTrack track;
        // The index stays valid because the bones are complete by now and none are added
        // afterwards.
        track.bone = boneIndex(armature, bone);
        if (track.bone < 0) return fail(at, "names no bone");
        const BoneData& data = armature.bones[static_cast<size_t>(track.bone)];
        if (!keyframes(entry.value, data, out.duration, defaultEasing, track, at)) return false;
        out.tracks.push_back(std::move(track));
    }
    return true;
}

bool Reader::armature(const Json& object, float frameRate, ArmatureData& out) {
    std::string where = "armature";
    if (!object.IsObject()) return fail(where, "is not an object");
    if (!name(object, out.name, where)) return false;
    where += " " + out.name;
    out.frameRate = frameRate;
    const Json* boneList = array(object, "bones", false, where);
    if (!boneList || !bones(*boneList, out, where)) return false;
    const Json* animations = array(object, "animations", true, where);
    // nullptr means either no "animations", which is fine, or a value that is not an array, which
    // has set `error`.
    if (!animations) return error.empty();
    for (const Json& entry : animations->GetArray()) {
        ArmatureAnimationData data;
        if (!animation(entry, out, data, where + " animation " + std::to_string(out.animations.size())))
            return false;
        out.animations.push_back(std::move(data));
    }
    return true;
}

}  // namespace

bool ArmatureFileParser::parse(const std::string& json, std::vector<ArmatureData>& out, std::string& error) {
    rapidjson::Document document;
    // Iterative parsing: deep nesting cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        error = std::string("is not JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) +
                " at offset " + std::to_string(document.GetErrorOffset());
        return false;
    }
    Reader reader;
    // Stays 24 when the key is absent; each armature of the file gets a copy of this rate.
    float frameRate = 24;
    // The comma operator stores the message and then returns false. This test must precede the
    // first member lookup.
    if (!document.IsObject()) return error = "has no object at its root", false;
    if (!reader.number(document, "frameRate", frameRate, "the file")) return error = reader.error, false;
    if (!(frameRate > 0)) return error = "has no frame rate above 0", false;
    const Json* list = reader.array(document, "armatures", false, "the file");
    if (!list) return error = reader.error, false;

    std::vector<ArmatureData> armatures;
    for (const Json& entry : list->GetArray()) {
        ArmatureData armature;
        if (!reader.armature(entry, frameRate, armature)) return error = reader.error, false;
        // Compares names within this file only; a name registered from an earlier file is replaced
        // by ArmatureDataManager.
        for (const ArmatureData& other : armatures)
            if (other.name == armature.name) return error = "repeats the armature " + armature.name, false;
        armatures.push_back(std::move(armature));
    }
    // Appends, so whatever `out` already holds stays in front.
    for (ArmatureData& armature : armatures) out.push_back(std::move(armature));
    return true;
}

}  // namespace engine
