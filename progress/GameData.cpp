#include "progress/GameData.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/EngineContext.h"
#include "engine/core/StringFormat.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Log.h"
#include "progress/PLGameConfig.h"

namespace {

constexpr const char* kStatusKey = "SAVE_PUZZLE_%d_%d";

// The table's starting layout: this many leading chapters of each pack locked, the rest without a
// puzzle.
constexpr int kInitialChapters[PLMapData::kPackCount] = {11, 13, 3, 0};

// Chapters of pack 0 opened at every launch, besides each pack's first.
constexpr int kFirstFreeOpen = 3;
constexpr int kLastFreeOpen = 8;
// Packs whose first chapter is opened at every launch.
constexpr int kPacksOpenFromStart = 3;

}  // namespace

GameData* GameData::sharedGameData() {
    return &engine::EngineContext::current().get<GameData>(engine::EngineContext::AtExit::Kept);
}

GameData::GameData() {
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        Row& row = puzzleStatus_[static_cast<size_t>(pack)];
        row.fill(kNoPuzzle);
        std::fill_n(row.begin(), kInitialChapters[pack], kLocked);
    }
    setLanguage(PLGameConfig::kEnglish);
}

// ---- progress table ----

bool GameData::inTable(int pack, int chapter) {
    return pack >= 0 && pack < PLMapData::kPackCount && chapter >= 0 && chapter < kChapterCount;
}

int GameData::getStatus(int pack, int chapter) const {
    return inTable(pack, chapter) ? puzzleStatus_[static_cast<size_t>(pack)][static_cast<size_t>(chapter)]
                                  : kNoPuzzle;
}

void GameData::loadProgress() {
    const engine::KeyValueStore& store = engine::KeyValueStore::shared();
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        Row& row = puzzleStatus_[static_cast<size_t>(pack)];
        for (int chapter = 0; chapter < kChapterCount; ++chapter) {
            int& entry = row[static_cast<size_t>(chapter)];
            entry = store.getInteger(statusKey(pack, chapter), entry);
            engine::log("Puzzle i:%d, j:%d, status:%d", pack, chapter, entry);
        }
    }
    // Only locked entries are opened: a solved puzzle must stay solved across launches.
    auto open = [](int& entry) {
        if (entry == kLocked) entry = kOpen;
    };
    for (int pack = 0; pack < kPacksOpenFromStart; ++pack) open(puzzleStatus_[static_cast<size_t>(pack)][0]);
    for (int chapter = kFirstFreeOpen; chapter <= kLastFreeOpen; ++chapter)
        open(puzzleStatus_[0][static_cast<size_t>(chapter)]);
}

std::string GameData::statusKey(int pack, int chapter) {
    return engine::formatString(kStatusKey, pack, chapter);
}

void GameData::reload(int pack, int chapter) {
    if (!inTable(pack, chapter)) return;
    int& entry = puzzleStatus_[static_cast<size_t>(pack)][static_cast<size_t>(chapter)];
    entry = engine::KeyValueStore::shared().getInteger(statusKey(pack, chapter), entry);
}

void GameData::saveEntry(int pack, int chapter) const {
    if (inTable(pack, chapter))
        engine::KeyValueStore::shared().setInteger(statusKey(pack, chapter), getStatus(pack, chapter));
}

void GameData::saveProgress() const {
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        for (int chapter = 0; chapter < kChapterCount; ++chapter) saveEntry(pack, chapter);
    }
}

void GameData::openNextChapter() {
    // Only a locked chapter is opened, so replaying a puzzle never undoes the next one's progress.
    if (!inTable(currentPack, currentChapter + 1)) return;
    int& next = puzzleStatus_[static_cast<size_t>(currentPack)][static_cast<size_t>(currentChapter + 1)];
    if (next == kLocked) next = kOpen;
}

void GameData::setCurrentStatus(int value) {
    // Chapters beyond the table keep their progress in PLGameConfig's flags only.
    if (!inTable(currentPack, currentChapter)) return;
    reload(currentPack, currentChapter);
    reload(currentPack, currentChapter + 1);
    int& entry = puzzleStatus_[static_cast<size_t>(currentPack)][static_cast<size_t>(currentChapter)];
    if (currentSize == Map::kSizeSmall || currentSize == Map::kSizeLarge) {
        if (value == kSolved) openNextChapter();
        entry = value;
    } else if (currentSize == Map::kSizePiece && (value & kPieceBits) != 0) {
        entry = value | (entry & kPieceBits);
        if ((entry & kPieceBits) == kPieceBits) openNextChapter();
    }
    saveEntry(currentPack, currentChapter);
    saveEntry(currentPack, currentChapter + 1);
}

// ---- texts ----

namespace {

struct LanguageFiles {
    const char* texts;
    const char* pictures;
};

LanguageFiles filesOf(int language) {
    switch (language) {
        case PLGameConfig::kThai:
            return {"text_th.plist", "ui_th/ui_th"};
        case PLGameConfig::kIndonesian:
            return {"text_id.plist", "ui_id/ui_id"};
        default:
            return {"text_en.plist", "ui_en/ui_en"};
    }
}

}  // namespace

const char* GameData::textFile(int language) {
    return filesOf(language).texts;
}

const char* GameData::pictureSheet(int language) {
    return filesOf(language).pictures;
}

std::string GameData::getStaticText(const std::string& key) const {
    auto found = staticTexts_.find(key);
    if (found == staticTexts_.end() || found->second.kind() != engine::Value::Kind::String) return key;
    return found->second.asString();
}

float GameData::getTextScale() const {
    const std::string text = getStaticText("text_scale");
    char* end = nullptr;
    const float scale = std::strtof(text.c_str(), &end);
    // Anything but a plain number from a half to twice is a damaged dictionary.
    if (end == text.c_str() || *end != '\0' || !(scale >= 0.5f && scale <= 2)) return 1;
    return scale;
}

void GameData::setLanguage(int language) {
    language_ = language;
    staticTexts_ = engine::FileUtils::shared().dictionaryFromFile(textFile(language));
}

// ---- current puzzle ----

void GameData::setPuzzle(int pack, int chapter, int subChapter) {
    // The grid is read only for its size class; the board fetches its own.
    Map* grid = PLMapData::sharedInstance()->getMap(pack, chapter, subChapter);
    if (!grid) return;
    currentPack = pack;
    currentChapter = chapter;
    currentSubChapter = subChapter;
    currentSize = grid->getSize();
}
