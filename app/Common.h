// Common: the game's stateless UI helpers: screen metrics, the shared in-game atlases, labels in
// the game's fonts and digit sheets, armatures and sprite-frame buttons, time texts, random
// numbers and language postfixes.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Geometry.h"

namespace engine {
class Armature;
class Ref;
class LabelAtlas;
class LabelTTF;
class MenuItemSprite;
class Node;
}  // namespace engine

class Common {
public:
    // Every batch node loadInGame adds is declared for this many sprites.
    static constexpr unsigned kBatchCapacity = 29;
    // Every language's picture sheet (folder/name, without the ending); the dictionaries name
    // frames of their own language's sheet.
    static constexpr const char* kLanguageSheets[] = {"ui_en/ui_en", "ui_id/ui_id", "ui_th/ui_th"};

    // ---- screen ----
    static engine::Size getFrameSize();
    static engine::Size getVisibleSize();
    // Half the visible width and height (the visible origin is not added).
    static engine::Vec2 getVisibleCenter();
    // Ends the program (the main menu's quit).
    static void exit();

    // ---- atlases ----
    // The loading screen needs nothing preloaded.
    static void loadLoading(engine::Node*) {}
    // Adds the frames of "ingame2.plist", "ui_en/ui_en.plist" and the current language's own sheet
    // (GameData::pictureSheet) to the frame cache and an empty batch node for each sheet to `node`.
    // `drawScale`: the largest scale the screen shows its frames at, for the sheets' density
    // (ImageDensity::resolve).
    static void loadInGame(engine::Node* node, float drawScale = 1);
    // The same for "<name>.plist" with its sheet "<name>.png".
    static void loadInGame(engine::Node* node, const std::string& name, float drawScale = 1);

    // ---- time texts ----
    // "MM:SS" of the seconds rounded up to whole seconds (59.2 is "01:00", 6000 is "100:00");
    // a negative time is "00:00".
    static std::string createTime(float seconds);
    // "H:MM:SS".
    static std::string getTimeString(int seconds);
    // Whole seconds from 1 January 2000 00:00:00 local time to now.
    static int64_t getDateTime();

    // ---- TrueType labels ----
    static engine::LabelTTF* createImpactLabel(const std::string& text, float size);
    static engine::LabelTTF* createNormalLabel(const std::string& text, float size,
                                               const engine::Color3B& colour);
    // In white.
    static engine::LabelTTF* createNormalLabel(const std::string& text, float size);
    static engine::LabelTTF* createNormalLabel(int number, float size);
    // A hint in the normal font, centred: size 90 shown at half scale for small grids (size class
    // 0 of the current puzzle), size 40 otherwise.
    static engine::LabelTTF* createHintLabel(const std::string& text, const engine::Color3B& colour);

    // ---- digit labels (nullptr when the digit sheet is missing) ----
    // A clue: 90 x 90 cells shown at half scale for small grids, 40 x 40 cells otherwise; column
    // clues come from the column sheets and are turned by 90 degrees. Centred, tinted `colour`.
    static engine::LabelAtlas* createDigitLabel(const std::string& text, const engine::Color3B& colour,
                                                bool isColumn);
    static engine::LabelAtlas* createDigitLabel(int number, const engine::Color3B& colour, bool isColumn);
    // In white.
    static engine::LabelAtlas* createDigitLabel(int number, bool isColumn);
    // Centred level number.
    static engine::LabelAtlas* createLevelLabel(int number);
    // Centred createTime text.
    static engine::LabelAtlas* createTimeLabel(float seconds);
    // Centred count-down number; the sheet starts at "1".
    static engine::LabelAtlas* createCountDownLabel(int number);

    // ---- armatures and buttons ----
    // Corvane::Utils::getArmature with the "ingame" atlas.
    static engine::Armature* getArmature(const std::string& configFile, const std::string& armatureName,
                                         bool play);
    // A button without target showing the frame "<name>-a.png", pressed "<name>-b.png". nullptr,
    // with the line "p1 <name>-a.png not found", when the normal frame is not cached.
    static engine::MenuItemSprite* createMenuItemSprite(const std::string& name);
    // A button showing the cached frame `normal`, pressed `selected` (none when empty), calling
    // `callback`. nullptr when the normal frame is missing (the screen then goes without it).
    static engine::MenuItemSprite* createFrameItem(const std::string& normal, const std::string& selected,
                                                   const engine::Callback<void(engine::Ref*)>& callback = {});

    // ---- progress (kept by GameData; nothing to do here) ----
    static void loadProgress() {}
    static void saveProgress() {}

    // ---- random numbers (Corvane::Utils's) ----
    static int randRangei(int a, int b);
    static float randRangef(float a, float b);

    // ---- languages ----
    // "my" for 2, "th" for 3, "id" for 4, "en" for every other language number.
    static const char* getLanguagePostfix(int language);
};
