#include "progress/GameData.h"

#include <algorithm>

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
            entry = store.getInteger(engine::formatString(kStatusKey, pack, chapter), entry);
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

void GameData::saveProgress() const {
    engine::KeyValueStore& store = engine::KeyValueStore::shared();
    for (int pack = 0; pack < PLMapData::kPackCount; ++pack) {
        for (int chapter = 0; chapter < kChapterCount; ++chapter)
            store.setInteger(engine::formatString(kStatusKey, pack, chapter), getStatus(pack, chapter));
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
    if (inTable(currentPack, currentChapter)) {
        int& entry = puzzleStatus_[static_cast<size_t>(currentPack)][static_cast<size_t>(currentChapter)];
        if (currentSize == Map::kSizeSmall || currentSize == Map::kSizeLarge) {
            if (value == kSolved) openNextChapter();
            entry = value;
        } else if (currentSize == Map::kSizePiece && (value & kPieceBits) != 0) {
            entry = value | (entry & kPieceBits);
            if ((entry & kPieceBits) == kPieceBits) openNextChapter();
        }
    }
    saveProgress();
}

// ---- texts ----

const char* GameData::textFile(int language) {
    switch (language) {
        case PLGameConfig::kThai:
            return "text_th.plist";
        case PLGameConfig::kIndonesian:
            return "text_id.plist";
        default:
            return "text_en.plist";
    }
}

std::string GameData::getStaticText(const std::string& key) const {
    auto found = staticTexts_.find(key);
    if (found == staticTexts_.end() || found->second.kind() != engine::Value::Kind::String) return key;
    return found->second.asString();
}

void GameData::setLanguage(int language) {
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
