// ResultLayer: the popup after a solve. It records the solve in the progress table, shows the
// solved picture under the puzzle's number with a star animation, this solve's time beside the
// puzzle's best, and offers five ways on: the
// main menu, a retry, the next stage, sharing, and the online leaderboard.
#pragma once

#include "engine/core/Geometry.h"
#include "gameplay/PopupBaseLayer.h"

class ResultLayer : public PopupBaseLayer {
public:
    // ---- tags ----
    static constexpr int kMenuTag = 1000;
    static constexpr int kLeaderboardItemTag = 1001;
    static constexpr int kPictureBoxTag = 1002;
    // "Time" with this solve's time and "Best" with the puzzle's best.
    static constexpr int kTimeLabelTag = 1003;
    static constexpr int kBestTimeLabelTag = 1004;
    // Opens by growing from nothing.
    static constexpr float kGrowDuration = 5.0f / 12;

    static ResultLayer* create();
    bool init() override;
    using PopupBaseLayer::init;
    const char* className() const override { return "ResultLayer"; }

    // ---- life-cycle ----
    void onEnter() override;
    // Starts the star animation over the picture.
    void onStart() override;
    void onExit() override;

    // ---- buttons ----
    void onBackMenu(engine::Ref* sender);
    void onRetry(engine::Ref* sender);
    // The next puzzle's board: the next chapter (wrapping at a pack's end) or the next piece.
    void onNextStage(engine::Ref* sender);
    void onShare(engine::Ref* sender);
    // The leaderboard popup for a registered player, else the log-in popup.
    void onLeaderBoard(engine::Ref* sender);

    // ---- leaderboard ----
    // A submission finished: a successful one makes sure the leaderboard button is enabled.
    void onScoreSubmitted(engine::Ref* response);

    // The puzzle GameData::setPuzzle is given by the next-stage button from (pack, chapter,
    // piece) of size class `size`; false when the button does nothing.
    static bool nextStage(int pack, int size, int& chapter, int& piece);

    ~ResultLayer() override;

private:
    void buildLayout();
    void addTimes(engine::Vec2 centre);
    // This solve has gone to the leaderboard as the registered player's.
    bool submitted_ = false;
};
