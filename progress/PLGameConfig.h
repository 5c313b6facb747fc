// PLGameConfig: the flags the selection screen shows (unlocked, passed, pieces passed), the first
// solving time and the best time of every puzzle, the interface language, the sound switch and the
// leaderboard player name. Nothing is kept in memory: every query reads the key-value store and every change
// writes it.
#pragma once

#include <string>

class PLGameConfig {
public:
    // Language numbers as stored.
    static constexpr int kEnglish = 1;
    static constexpr int kMalay = 2;
    static constexpr int kThai = 3;
    static constexpr int kIndonesian = 4;

    // ---- chapters ----
    // Chapter 0 of every pack is unlocked until something else is stored. Unlocking a chapter the
    // catalogue does not have (the one after a pack's last) writes nothing.
    static void setPuzzleUnlock(int pack, int chapter, bool unlocked);
    static bool isPuzzleUnlock(int pack, int chapter);
    static void setPuzzlePassed(int pack, int chapter, bool passed);
    static bool isPuzzlePass(int pack, int chapter);

    // ---- pieces of four-part puzzles ----
    static bool isSubChapterPass(int pack, int chapter, int piece);
    // Answers whether pieces 0..3 of the chapter are all passed now.
    static bool setSubChapterPassed(int pack, int chapter, int piece, bool passed);
    static bool isAllSubChaterPass(int pack, int chapter);

    // ---- first solving times, whole seconds; a negative piece means piece 0 ----
    // Stores `seconds` only while no positive record exists: the first real time is kept for good.
    static void setRecordOnce(int pack, int chapter, int piece, int seconds);
    // 0 when there is no record.
    static int getRecord(int pack, int chapter, int piece);

    // ---- best solving times, whole seconds; a negative piece means piece 0 ----
    // Keeps `seconds` when no time is stored yet or it beats the stored best.
    static void setBestTime(int pack, int chapter, int piece, int seconds);
    // The best time stored, else the first solving time (saves from before best times were
    // kept); 0 when there is neither.
    static int getBestTime(int pack, int chapter, int piece);

    // ---- language and player ----
    static void setLanguage(int language);
    // kEnglish until something else is stored.
    static int getLanguageTag();
    // The settings' sound switch (music and effects together), so a restart keeps it; on until
    // something else is stored.
    static void setSoundOn(bool on);
    static bool isSoundOn();
    static void setPlayerName(const std::string& name);
    // "" until a name is stored.
    static std::string getPlayerName();
    static bool containsPlayerName();
    static bool isRegisterLB();
    // Not flushed: committed with the frame.
    static void setRegisterLB(bool registered);
};
