// Corvane::Utils: the publisher library's stateless helpers: screen metrics, armatures and frame
// animations, sprites from image bytes, time texts and clocks, weighted random picks and
// percent-encoding. Random numbers come from the 48-bit generator (srand48 seeds it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Armature;
class Node;
class Sprite;
}  // namespace engine

namespace Corvane {

class Utils {
public:
    // Tags inside the node made by getAnimationSprite.
    static constexpr int kAnimationSpriteTag = 99998;
    static constexpr int kAnimationActionTag = 99997;

    // ---- screen ----
    // The view's frame in pixels.
    static engine::Size getFrameSize();
    // The visible area in design units.
    static engine::Size getVisibleSize();
    // Half the visible width and height (the visible origin is not added).
    static engine::Vec2 getVisibleCenter();
    // Ends the program.
    static void exit();

    // ---- armatures and frame animations ----
    // Registers `configFile` with the atlas "ingame.png"/"ingame.plist", creates `armatureName`
    // at scale 1 and, when `play`, starts its first animation with the file's loop setting.
    // nullptr when there is no such armature.
    static engine::Armature* getArmature(const std::string& configFile, const std::string& armatureName,
                                         bool play);
    // The same with the atlas "<atlasName>.png"/"<atlasName>.plist".
    static engine::Armature* getArmature(const std::string& configFile, const std::string& armatureName,
                                         const std::string& atlasName, bool play);
    // An armature of data registered before.
    static engine::Armature* getArmature(const std::string& armatureName);
    // A plain node holding (z 0, tag kAnimationSpriteTag) a sprite that plays the cached frame
    // animation `animationName`: forever when `loop`, else once as the action tagged
    // kAnimationActionTag. nullptr when the animation cache has no such animation.
    static engine::Node* getAnimationSprite(const std::string& animationName, bool loop);

    // ---- images ----
    // A sprite showing the image encoded in `bytes` (PNG, JPEG, BMP, ... told from the data),
    // holding the only reference to its texture; nullptr when the bytes are not an image.
    static engine::Sprite* createSpriteFromData(const unsigned char* bytes, size_t length);

    // ---- time ----
    // `hourFormat` with the hours when at least an hour remains, then `minuteFormat` with the
    // minutes when at least a minute remains, then `secondFormat` with the seconds left when
    // above 0. Each format takes one int; a null format skips its part and leaves its amount in
    // what follows.
    static std::string secondToString(int seconds, const char* hourFormat, const char* minuteFormat,
                                      const char* secondFormat);
    // `dayFormat` with the days when at least a day remains, then `hourFormat` with the hours
    // when at least an hour remains.
    static std::string secondToString(int seconds, const char* dayFormat, const char* hourFormat);
    // Seconds since the epoch, with microseconds.
    static double getTime();
    // Whole days since the epoch.
    static int getDays();
    // Whole seconds from 1 January 2000 00:00:00 local time to now.
    static int64_t getDateTime();

    // ---- random numbers ----
    // a + (b - a) x r / 2147483647 with r a random integer 0..2147483647, in exact integer
    // arithmetic: the result lies between a and b (b itself only for the largest r).
    static int randRangei(int a, int b);
    // a + (b - a) x r x 2^-31.
    static float randRangef(float a, float b);
    // The index whose share of 0..99 holds a random r in 0..99, counting `percentages` one after
    // another from 0; -1 when r lies beyond them all.
    static int getRandomIndex(const int* percentages, int count);
    // An index drawn with probability weights[i] / sum; -1 for no weights or a sum that is not
    // positive. Always draws one random number.
    static int drawRandomIndex(const int* weights, int count);

    // ---- text ----
    // Percent-encoding: ASCII letters, digits and "-._~" stay; every other byte becomes "%xx" in
    // lower-case hexadecimal.
    static std::string urlEncode(const std::string& text);
};

}  // namespace Corvane
