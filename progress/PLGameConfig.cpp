/*
 * Keeps the player's progress, solving times and settings as separate entries in the shared
 * key-value store. Nothing is cached here: getters read the store on each call, with a default for
 * entries not yet written, and setters normally flush straight after writing. Puzzle entries are
 * addressed by keys built from pack, chapter and, where needed, piece. The best time falls back on
 * the first solving time, so the two kinds of time are read together.
 */
#include "progress/PLGameConfig.h"

#include <algorithm>

#include "engine/core/StringFormat.h"
#include "engine/io/KeyValueStore.h"
#include "puzzle/PLMapData.h"

namespace {

// These strings name data already saved on players' devices. Changing one, even to even out
// "chapter" and "chap", would make the saved values unreachable.
constexpr const char* kUnlockKey = "UnlockKey_atLevel_%i_chapter_%i";
constexpr const char* kPassedKey = "PassedKey_atLevel_%i_chapter_%i";
constexpr const char* kPiecePassedKey = "SubChapterPassedKey_atLevel_%i_chap_%i_sub_%i";
constexpr const char* kRecordKey = "Record_atLevel_%i_chap_%i_sub_%i";
constexpr const char* kBestTimeKey = "Best_atLevel_%i_chap_%i_sub_%i";
constexpr const char* kLanguageKey = "LanguageKey";
constexpr const char* kSoundKey = "SoundOnKey";
constexpr const char* kPlayerNameKey = "PlayersNameKey";
constexpr const char* kRegisteredKey = "RegisterLeaderBoardKey";

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

// The key of one puzzle's time under `format`.
std::string timeKey(const char* format, int pack, int chapter, int piece) {
    // A negative piece stands for a whole puzzle and shares the key of piece 0: pack 1, chapter 4,
    // piece -1 under kBestTimeKey gives "Best_atLevel_1_chap_4_sub_0".
    return engine::formatString(format, pack, chapter, piece < 0 ? 0 : piece);
}

// The stored best time, else a positive first solving time, else -1.
int bestTimeOrNone(int pack, int chapter, int piece) {
    // The default of -1 tells a missing entry from a stored best of 0 seconds.
    const int best = store().getInteger(timeKey(kBestTimeKey, pack, chapter, piece), -1);
    if (best >= 0) return best;
    const int record = store().getInteger(timeKey(kRecordKey, pack, chapter, piece));
    return record > 0 ? record : -1;
}

}  // namespace

// ---- chapters ----

void PLGameConfig::setPuzzleUnlock(int pack, int chapter, bool unlocked) {
    // Chapters past the end of the pack are ignored: in a pack of 11, chapter 10 is the last one
    // written.
    if (chapter >= PLMapData::sharedInstance()->getCount(pack)) return;
    store().setBool(engine::formatString(kUnlockKey, pack, chapter), unlocked);
    store().flush();
}

bool PLGameConfig::isPuzzleUnlock(int pack, int chapter) {
    // Until something is stored, only the first chapter of a pack counts as unlocked; a stored
    // value overrides that, even for chapter 0.
    return store().getBool(engine::formatString(kUnlockKey, pack, chapter), chapter == 0);
}

void PLGameConfig::setPuzzlePassed(int pack, int chapter, bool passed) {
    store().setBool(engine::formatString(kPassedKey, pack, chapter), passed);
    store().flush();
}

bool PLGameConfig::isPuzzlePass(int pack, int chapter) {
    return store().getBool(engine::formatString(kPassedKey, pack, chapter));
}

// ---- pieces of four-part puzzles ----

bool PLGameConfig::isSubChapterPass(int pack, int chapter, int piece) {
    return store().getBool(engine::formatString(kPiecePassedKey, pack, chapter, piece));
}

bool PLGameConfig::setSubChapterPassed(int pack, int chapter, int piece, bool passed) {
    store().setBool(engine::formatString(kPiecePassedKey, pack, chapter, piece), passed);
    store().flush();
    // Checked after the write, so the piece just passed is included in the answer.
    return isAllSubChaterPass(pack, chapter);
}

bool PLGameConfig::isAllSubChaterPass(int pack, int chapter) {
    for (int piece = 0; piece < PLMapData::kPieceCount; ++piece) {
        if (!isSubChapterPass(pack, chapter, piece)) return false;
    }
    return true;
}

// ---- first solving times ----

void PLGameConfig::setRecordOnce(int pack, int chapter, int piece, int seconds) {
    std::string key = timeKey(kRecordKey, pack, chapter, piece);
    // A solve under one second stored 0, which a later solve may still replace.
    if (store().getInteger(key) > 0) return;
    store().setInteger(key, seconds);
    store().flush();
}

int PLGameConfig::getRecord(int pack, int chapter, int piece) {
    return store().getInteger(timeKey(kRecordKey, pack, chapter, piece));
}

// ---- best solving times ----

void PLGameConfig::setBestTime(int pack, int chapter, int piece, int seconds) {
    // A negative time would read back as no best time at all.
    if (seconds < 0) return;
    const int best = bestTimeOrNone(pack, chapter, piece);
    // Only a faster time is written: against a best of 40, 35 replaces it while 40 and 52 do not.
    // The first solving time counts too, so after a record of 30 with no best stored, 30 writes
    // nothing and getBestTime still returns 30.
    if (best >= 0 && best <= seconds) return;
    store().setInteger(timeKey(kBestTimeKey, pack, chapter, piece), seconds);
    store().flush();
}

int PLGameConfig::getBestTime(int pack, int chapter, int piece) {
    // No time becomes 0 here, so callers cannot tell it from a solve in under a second.
    return std::max(bestTimeOrNone(pack, chapter, piece), 0);
}

// ---- language and player ----

void PLGameConfig::setLanguage(int language) {
    store().setInteger(kLanguageKey, language);
    store().flush();
}

int PLGameConfig::getLanguageTag() {
    return store().getInteger(kLanguageKey, kEnglish);
}

void PLGameConfig::setSoundOn(bool on) {
    store().setBool(kSoundKey, on);
    store().flush();
}

bool PLGameConfig::isSoundOn() {
    return store().getBool(kSoundKey, true);
}

void PLGameConfig::setPlayerName(const std::string& name) {
    store().setString(kPlayerNameKey, name);
    store().flush();
}

std::string PLGameConfig::getPlayerName() {
    return store().getString(kPlayerNameKey);
}

bool PLGameConfig::containsPlayerName() {
    // An empty name that was stored counts as having no name.
    return !getPlayerName().empty();
}

bool PLGameConfig::isRegisterLB() {
    return store().getBool(kRegisteredKey);
}

// Writes the flag without the flush that the other setters make.
void PLGameConfig::setRegisterLB(bool registered) {
    store().setBool(kRegisteredKey, registered);
}
