/*
 * Wraps engine singletons and the C library in static helpers that keep no state of their own.
 * Node builders return nullptr when the armature, animation or image cannot be made, so callers
 * test the result before using it. The random helpers share the process-wide 48-bit generator:
 * each draw moves the sequence on for the next caller, and one seed replays the same results only
 * if the calls come in the same order.
 */
#include "publisher/CorvaneUtils.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/actions/RepeatForever.h"
#include "engine/anim/Animate.h"
#include "engine/anim/AnimationCache.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/StringFormat.h"
#include "engine/gfx/Sprite.h"

namespace Corvane {
namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerDay = 86400;
constexpr int64_t kRandomMax = 2147483647;

// Appends `format` with the whole `unit`s of `rest` when a format is given and at least one unit
// remains, and takes them off `rest`.
void appendUnits(std::string& out, int& rest, int unit, const char* format) {
    // A negative amount is below every unit too, so it adds no text at all.
    if (!format || rest < unit) return;
    const int amount = rest / unit;
    rest -= amount * unit;
    // `amount` is passed as an int, so the format must hold exactly one int conversion such as %d.
    out += engine::formatString(format, amount);
}

// Spelled-out ASCII ranges keep the answer independent of the C locale, which isalnum would
// consult.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

// ---- screen ----

engine::Size Utils::getFrameSize() {
    return engine::Director::shared().getFrameSize();
}

engine::Size Utils::getVisibleSize() {
    return engine::Director::shared().getVisibleSize();
}

engine::Vec2 Utils::getVisibleCenter() {
    const engine::Size visible = getVisibleSize();
    return {visible.width / 2, visible.height / 2};
}

void Utils::exit() {
    engine::Director::shared().end();
}

// ---- armatures and frame animations ----

engine::Armature* Utils::getArmature(const std::string& configFile, const std::string& armatureName,
                                     bool play) {
    return getArmature(configFile, armatureName, "ingame", play);
}

engine::Armature* Utils::getArmature(const std::string& configFile, const std::string& armatureName,
                                     const std::string& atlasName, bool play) {
    // A file that fails to register logs why; an armature registered earlier may still be made.
    engine::ArmatureDataManager::shared().addArmatureFile(configFile, atlasName + ".png",
                                                          atlasName + ".plist");
    // The lookup goes by armature name alone; the file and atlas only matter for the registration
    // above.
    engine::Armature* armature = getArmature(armatureName);
    if (!armature) return nullptr;
    if (play) armature->getAnimation()->playByIndex(0);
    armature->setScale(1.0f);
    return armature;
}

engine::Armature* Utils::getArmature(const std::string& armatureName) {
    return engine::Armature::create(armatureName);
}

engine::Node* Utils::getAnimationSprite(const std::string& animationName, bool loop) {
    engine::Animation* animation = engine::AnimationCache::shared().getAnimation(animationName);
    // Checked before any node is created, so a miss leaves nothing half built.
    if (!animation) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create();
    engine::Animate* animate = engine::Animate::create(animation);
    if (loop) {
        sprite->runAction(engine::RepeatForever::create(animate));
    } else {
        // Only the single run is tagged, so looking up kAnimationActionTag on the sprite finds
        // nothing for a looping animation.
        animate->setTag(kAnimationActionTag);
        sprite->runAction(animate);
    }
    // The outer node can be moved or scaled as a whole while the sprite inside keeps its own
    // transform.
    engine::Node* holder = engine::Node::create();
    holder->addChild(sprite, 0, kAnimationSpriteTag);
    return holder;
}

// ---- images ----

engine::Sprite* Utils::createSpriteFromData(const unsigned char* bytes, size_t length) {
    // Made outside the release pool, so once the sprite has it ours is the reference to drop.
    engine::Texture2D* texture = new engine::Texture2D();
    engine::Sprite* sprite = nullptr;
    if (texture->initWithImageData(bytes, length, nullptr))
        sprite = engine::Sprite::createWithTexture(texture);
    // Runs on both paths: after a failed decode it drops the only reference and so frees the
    // texture.
    texture->release();
    return sprite;
}

// ---- time ----

std::string Utils::secondToString(int seconds, const char* hourFormat, const char* minuteFormat,
                                  const char* secondFormat) {
    std::string out;
    int rest = seconds;
    // Largest unit first, since each call leaves only the remainder to the next. 3725 gives 1
    // hour, then 125 left gives 2 minutes, then 5 seconds; with a null `hourFormat` it gives 62
    // minutes and 5 seconds.
    appendUnits(out, rest, kSecondsPerHour, hourFormat);
    appendUnits(out, rest, kSecondsPerMinute, minuteFormat);
    appendUnits(out, rest, 1, secondFormat);
    return out;
}

std::string Utils::secondToString(int seconds, const char* dayFormat, const char* hourFormat) {
    std::string out;
    int rest = seconds;
    appendUnits(out, rest, kSecondsPerDay, dayFormat);
    // What is left below an hour is dropped: 90100 gives 1 day and 1 hour, and 1800 gives an empty
    // text.
    appendUnits(out, rest, kSecondsPerHour, hourFormat);
    return out;
}

double Utils::getTime() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count()) /
           1e6;
}

int Utils::getDays() {
    // Counts days of 86400 seconds from the epoch, so the number changes at midnight UTC and not
    // at local midnight.
    return static_cast<int>(getTime() / kSecondsPerDay);
}

int64_t Utils::getDateTime() {
    std::tm start{};
    // tm_year counts from 1900, and the zeroed tm_mon already means January.
    start.tm_year = 100;  // 2000
    start.tm_mday = 1;
    start.tm_isdst = -1;  // whatever daylight saving the zone had then
    return static_cast<int64_t>(std::difftime(std::time(nullptr), std::mktime(&start)));
}

// ---- random numbers ----

int Utils::randRangei(int a, int b) {
    // The span needs 33 bits and the product 63, so 64-bit arithmetic holds both exactly.
    const int64_t span = static_cast<int64_t>(b) - a;
    // The product is divided last to keep the fraction. For a = 0, b = 10 and a draw of 1073741823
    // it is 10737418230 / 2147483647, cut to 4. The cut goes toward zero, so with b below a the
    // result leans toward a.
    return static_cast<int>(a + span * lrand48() / kRandomMax);
}

float Utils::randRangef(float a, float b) {
    // The division is done in double, but the cast to float rounds the very largest draws up to 1,
    // so b itself can come out.
    return a + (b - a) * static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0);
}

int Utils::getRandomIndex(const int* percentages, int count) {
    // drand48 stays below 1, so r is 0 to 99.
    const int r = static_cast<int>(drand48() * 100);
    int64_t start = 0;
    for (int i = 0; i < count; ++i) {
        // Each entry owns the half-open range from `start` up to `start` plus its share. With 20,
        // 30, 50 and r = 35, the first range 0 to 19 misses and the second, 20 to 49, returns 1. A
        // zero share owns an empty range and cannot be chosen.
        if (start <= r && r < start + percentages[i]) return i;
        start += percentages[i];
    }
    return -1;
}

int Utils::drawRandomIndex(const int* weights, int count) {
    // Drawn before the checks, so a call that returns -1 still advances the generator by one step.
    const long r = lrand48();
    int64_t sum = 0;
    for (int i = 0; i < count; ++i) sum += weights[i];
    if (count <= 0 || sum <= 0) return -1;
    const int64_t pick = r % sum;
    int64_t running = 0;
    for (int i = 0; i < count; ++i) {
        running += weights[i];
        // The first running total above `pick` wins. Weights 1, 3, 2 sum to 6; a pick of 4 passes
        // the totals 1 and 4 and stops at 6, index 2. A zero weight does not raise the total, so
        // it is never the one to cross.
        if (running > pick) return i;
    }
    return -1;
}

// ---- text ----

std::string Utils::urlEncode(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // Worst case, every byte becomes three characters, so the appends below need no reallocation.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up would be negative and give a bad index into
        // kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
        } else {
            // High half first: a space, 0x20, becomes %20. Slashes and percent signs are escaped
            // as well, so encode single values rather than a whole address, and only once.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace Corvane
