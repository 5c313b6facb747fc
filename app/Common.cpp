/*
 * Builds the labels, buttons and time texts that the screens share, and forwards screen, clock,
 * random and armature calls to Corvane::Utils. Nothing is kept here between calls; results depend
 * on the arguments and on shared state elsewhere. Clue and hint labels read the current size class
 * from GameData when they are created, so the puzzle must be chosen first. Buttons take their
 * pictures from the sprite frame cache, so the sheets have to be loaded, for example by
 * loadInGame, before a button is made.
 */
#include "app/Common.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/StringFormat.h"
#include "engine/gfx/LabelAtlas.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteBatchNode.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/io/Log.h"
#include "engine/ui/MenuItemSprite.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "publisher/CorvaneUtils.h"
#include "puzzle/Map.h"

namespace {

constexpr const char* kNormalFont = "fonts/DreamOfMe.ttf";
constexpr const char* kImpactFont = "fonts/Impact.ttf";
constexpr engine::Color3B kWhite{255, 255, 255};
const engine::Vec2 kCentre(0.5f, 0.5f);

// The clue sheets: small grids use large cells shown at half scale.
struct DigitSheet {
    const char* rows;
    const char* columns;
    int cell;
    float scale;
};
// On screen a small-grid cell measures 90 * 0.5 = 45 units and a large-grid cell 40 * 1 = 40.
constexpr DigitSheet kSmallGridDigits{"digit-9.png", "digit-10.png", 90, 0.5f};
constexpr DigitSheet kLargeGridDigits{"digit-1.png", "digit-2.png", 40, 1.0f};

// These follow the digit cells: 90 shown at half scale is 45, like the small-grid digits, and 40
// is shown as it is. Change them together with the two sheets above.
constexpr float kSmallGridHintSize = 90;
constexpr float kHintSize = 40;

// Asked anew for each label, so one made before the puzzle changes keeps the look of the old size.
bool isSmallGrid() {
    return GameData::sharedGameData()->currentSize == Map::kSizeSmall;
}

// `startChar` is the character in the sheet's first cell. A label that could not be made comes
// back as nullptr, so callers must test it before using it.
engine::LabelAtlas* centredAtlasLabel(const std::string& text, const char* sheet, int width, int height,
                                      char startChar = '0') {
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, sheet, width, height, startChar);
    if (label) label->setAnchorPoint(kCentre);
    return label;
}

}  // namespace

// ---- screen ----

engine::Size Common::getFrameSize() {
    return Corvane::Utils::getFrameSize();
}

engine::Size Common::getVisibleSize() {
    return Corvane::Utils::getVisibleSize();
}

engine::Vec2 Common::getVisibleCenter() {
    return Corvane::Utils::getVisibleCenter();
}

void Common::exit() {
    Corvane::Utils::exit();
}

// ---- atlases ----

void Common::loadInGame(engine::Node* node, float drawScale) {
    loadInGame(node, "ingame2", drawScale);
    // The English sheet also holds what every language shows (the language buttons); another
    // language's dictionary names frames of its own sheet. Choosing a language builds the main
    // menu afresh, which loads that language's sheet.
    const std::string english = GameData::pictureSheet(PLGameConfig::kEnglish);
    loadInGame(node, english, drawScale);
    const char* own = GameData::pictureSheet(GameData::sharedGameData()->getLanguage());
    // `english` is a std::string, so this compares the characters; two const char* would compare
    // addresses. The test keeps English from getting a second batch node for the same sheet.
    if (own != english) loadInGame(node, own, drawScale);
}

// Each call adds another batch node to `node`, even for a sheet it already has. Both files must be
// asked for with the same `drawScale`, or frames and texture could come from different densities.
void Common::loadInGame(engine::Node* node, const std::string& name, float drawScale) {
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile(name + ".plist", drawScale);
    // The sheet the frames came from (the same variant, cached).
    node->addChild(engine::SpriteBatchNode::createWithTexture(
        engine::TextureCache::shared().addImage(name + ".png", drawScale), kBatchCapacity));
}

// ---- time texts ----

std::string Common::createTime(float seconds) {
    // Rounded up in double; NaN and negative times give 0, and the clamp keeps the cast defined.
    const double whole = std::ceil(static_cast<double>(seconds));
    // Rounding comes before the split into minutes and seconds, so the carry works: 59.2 becomes
    // 60 and then "01:00", not "00:60".
    const int total = whole > 0 ? static_cast<int>(std::min(whole, static_cast<double>(INT_MAX))) : 0;
    return engine::formatString("%02d:%02d", total / 60, total % 60);
}

std::string Common::getTimeString(int seconds) {
    // 3725 gives 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 3725 % 60 = 5 seconds: "1:02:05".
    return engine::formatString("%i:%.2i:%.2i", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

int64_t Common::getDateTime() {
    return Corvane::Utils::getDateTime();
}

// ---- TrueType labels ----

engine::LabelTTF* Common::createImpactLabel(const std::string& text, float size) {
    return engine::LabelTTF::create(text, kImpactFont, size);
}

engine::LabelTTF* Common::createNormalLabel(const std::string& text, float size,
                                            const engine::Color3B& colour) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, kNormalFont, size);
    label->setFontFillColor(colour);
    return label;
}

engine::LabelTTF* Common::createNormalLabel(const std::string& text, float size) {
    return createNormalLabel(text, size, kWhite);
}

engine::LabelTTF* Common::createNormalLabel(int number, float size) {
    return createNormalLabel(std::to_string(number), size);
}

engine::LabelTTF* Common::createHintLabel(const std::string& text, const engine::Color3B& colour) {
    const bool small = isSmallGrid();
    engine::LabelTTF* label = createNormalLabel(text, small ? kSmallGridHintSize : kHintSize, colour);
    // Halves the size-90 text to 45 units; the factor has to stay equal to the scale in
    // kSmallGridDigits for hints and digits to match.
    if (small) label->setScale(0.5f);
    label->setAnchorPoint(kCentre);
    return label;
}

// ---- digit labels ----

engine::LabelAtlas* Common::createDigitLabel(const std::string& text, const engine::Color3B& colour,
                                             bool isColumn) {
    // Only the sheet, cell size and scale depend on the grid; the other overloads end up here, so
    // clue styling needs changing in this one place.
    const DigitSheet& digits = isSmallGrid() ? kSmallGridDigits : kLargeGridDigits;
    engine::LabelAtlas* label =
        centredAtlasLabel(text, isColumn ? digits.columns : digits.rows, digits.cell, digits.cell);
    if (!label) return nullptr;
    // The column sheets are drawn lying down so that the turn stands them upright.
    if (isColumn) label->setRotation(90);
    if (digits.scale != 1.0f) label->setScale(digits.scale);
    label->setColor(colour);
    return label;
}

engine::LabelAtlas* Common::createDigitLabel(int number, const engine::Color3B& colour, bool isColumn) {
    return createDigitLabel(std::to_string(number), colour, isColumn);
}

engine::LabelAtlas* Common::createDigitLabel(int number, bool isColumn) {
    return createDigitLabel(number, kWhite, isColumn);
}

engine::LabelAtlas* Common::createLevelLabel(int number) {
    return centredAtlasLabel(std::to_string(number), "digit-3.png", 50, 65);
}

engine::LabelAtlas* Common::createTimeLabel(float seconds) {
    // createTime's ':' comes directly after '9' in ASCII, so digits and colon form one unbroken
    // run from the start character '0'.
    return centredAtlasLabel(createTime(seconds), "digit-4.png", 27, 35);
}

engine::LabelAtlas* Common::createCountDownLabel(int number) {
    // With '1' as the first cell, a number containing a 0, such as 10, has a character that lies
    // before the sheet's range.
    return centredAtlasLabel(std::to_string(number), "digit-11.png", 148, 200, '1');
}

// ---- armatures and buttons ----

engine::Armature* Common::getArmature(const std::string& configFile, const std::string& armatureName,
                                      bool play) {
    return Corvane::Utils::getArmature(configFile, armatureName, play);
}

engine::MenuItemSprite* Common::createMenuItemSprite(const std::string& name) {
    const std::string normalName = name + "-a.png";
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    engine::SpriteFrame* normal = frames.getSpriteFrameByName(normalName);
    // Only the normal frame is required. A missing "-b" frame is passed on as nullptr below and
    // gives a button without a pressed picture.
    if (!normal) {
        engine::log("p1 %s not found", normalName.c_str());
        return nullptr;
    }
    engine::SpriteFrame* pressed = frames.getSpriteFrameByName(name + "-b.png");
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrame(normal),
                                          pressed ? engine::Sprite::createWithSpriteFrame(pressed) : nullptr);
}

engine::MenuItemSprite* Common::createFrameItem(const std::string& normal, const std::string& selected,
                                                const engine::Callback<void(engine::Ref*)>& callback) {
    // An empty name means no pressed picture and skips the lookup. Unlike createMenuItemSprite,
    // this writes no log line of its own when a frame is missing.
    engine::Node* pressed = selected.empty() ? nullptr : engine::Sprite::createWithSpriteFrameName(selected);
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normal), pressed,
                                          callback);
}

// ---- random numbers ----

int Common::randRangei(int a, int b) {
    return Corvane::Utils::randRangei(a, b);
}

float Common::randRangef(float a, float b) {
    return Corvane::Utils::randRangef(a, b);
}

// ---- languages ----

const char* Common::getLanguagePostfix(int language) {
    // Unknown numbers fall back to "en". The picture sheet is not chosen from this postfix;
    // loadInGame asks GameData::pictureSheet for it.
    switch (language) {
        case PLGameConfig::kMalay:
            return "my";
        case PLGameConfig::kThai:
            return "th";
        case PLGameConfig::kIndonesian:
            return "id";
        default:
            return "en";
    }
}
