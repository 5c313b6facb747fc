// LeaderboardLayer: the popup with the five best times of the current puzzle's board and a
// share button. It asks the leaderboard service for the list and shows it when the answer comes;
// a failed submission or list says why on its message line, and the buttons keep working.
#pragma once

#include <string>

#include "gameplay/PopupBaseLayer.h"

class LeaderboardLayer : public PopupBaseLayer {
public:
    static constexpr int kListTag = 1001;
    static constexpr int kRows = 5;
    static constexpr float kRowGap = 80;
    // Times are ranked low to high: the fastest solve is first.
    static constexpr bool kHighToLow = false;

    // With `afterSubmission` the list is asked for once the submission now under way completes
    // (whatever its outcome), so it includes the time just sent; otherwise at once.
    static LeaderboardLayer* create(bool afterSubmission = false);
    // Observers are normally gone with the exit; also when the popup never entered.
    ~LeaderboardLayer() override;
    bool init(bool afterSubmission);
    bool init() override { return init(false); }
    const char* className() const override { return "LeaderboardLayer"; }

    // The board of one puzzle: "p%d_c%d_s%d" of pack, chapter and piece.
    static std::string boardName(int pack, int chapter, int piece);
    // The board of GameData's current puzzle.
    static std::string currentBoard();

    // ---- buttons ----
    // Slides down out of view, then goes.
    void onBack(engine::Ref* sender);
    void onFbShare(engine::Ref* sender);

    // ---- answers ----
    void onScoreSubmitted(engine::Ref* response);
    // A successful answer replaces the list with its rows, best first.
    void onGetHighScore(engine::Ref* response);

    void onExit() override;

private:
    void requestHighScores();
    // The localized text of `key` on the message line ("" clears it).
    void showMessage(const std::string& key);
};
