// GameData: the shared record of the puzzle being played (pack, chapter, piece, size class, elapsed
// time, pause and result flags), the player's progress table and the texts of the current language.
#pragma once

#include <array>
#include <string>

#include "engine/io/Value.h"
#include "puzzle/PLMapData.h"

class GameData {
public:
    // The progress table covers chapters 0..kChapterCount-1 of every pack.
    static constexpr int kChapterCount = 50;

    // ---- progress values ----
    static constexpr int kLocked = 0;
    static constexpr int kOpen = 1;
    static constexpr int kSolved = 2;
    static constexpr int kNoPuzzle = 3;
    // Pieces 0..3 of a four-part puzzle set 0x10, 0x20, 0x40, 0x80; the bits accumulate.
    static constexpr int kPieceBits = 0xF0;
    static constexpr int pieceBit(int piece) { return 0x10 << piece; }

    // The game's record, created on first use with the initial table and the English texts.
    static GameData* sharedGameData();
    // A separate fresh record, as a new process would start with.
    GameData();

    // ---- progress table ----
    // Reads every entry from the store (the in-memory value is the default) and opens the first
    // chapters; called once at launch.
    void loadProgress();
    // Writes every entry. Not flushed: the store commits at the end of the frame.
    void saveProgress() const;
    // Records a solve of the current puzzle: kSolved for a single puzzle, pieceBit(n) for piece n
    // of a four-part one. Opens the next chapter once the puzzle is complete, then saves the
    // entries it touched, and only those, so another instance of the game on the same data folder
    // keeps its solves: both entries are read from the store again first.
    void setCurrentStatus(int value);
    // kNoPuzzle outside the table.
    int getStatus(int pack, int chapter) const;

    // ---- texts ----
    // The text under `key`, or `key` itself when the dictionary has no text for it. Keys ending in
    // ".png" name images, so an untranslated image key is its own file name.
    std::string getStaticText(const std::string& key) const;
    // How much larger running text is set in this language ("text_scale"): Thai letters are
    // smaller than Latin ones at the same size. 1 when the dictionary gives no sensible one.
    float getTextScale() const;
    // Replaces the texts with those of language `language` (PLGameConfig's numbers).
    void setLanguage(int language);
    // The language of the texts (PLGameConfig's number).
    int getLanguage() const { return language_; }
    // "text_th.plist" for Thai, "text_id.plist" for Indonesian, "text_en.plist" for every other
    // number (Malay players read English).
    static const char* textFile(int language);
    // Its picture sheet (without the ending) likewise: "ui_th/ui_th", "ui_id/ui_id", "ui_en/ui_en".
    static const char* pictureSheet(int language);

    // ---- current puzzle ----
    // Makes (pack, chapter, subChapter) the current puzzle with its grid's size class; changes
    // nothing when the catalogue has no readable grid there.
    void setPuzzle(int pack, int chapter, int subChapter);

    // ---- the board's state, written and read by the board and its popups ----
    bool isFinished = false;
    bool isPaused = false;
    bool isSolved = false;
    float elapsedTime = 0;
    int currentPack = 0;
    int currentChapter = 0;
    int currentSize = Map::kSizeSmall;
    int currentSubChapter = 0;

private:
    using Row = std::array<int, kChapterCount>;

    static bool inTable(int pack, int chapter);
    // Opens the chapter after the current one if it is locked.
    void openNextChapter();
    static std::string statusKey(int pack, int chapter);
    // Takes the stored value of an entry of the table, as another instance may have changed it.
    void reload(int pack, int chapter);
    void saveEntry(int pack, int chapter) const;

    engine::ValueMap staticTexts_;
    int language_ = 0;
    std::array<Row, PLMapData::kPackCount> puzzleStatus_;
};
