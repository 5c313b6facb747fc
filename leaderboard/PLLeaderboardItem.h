// PLLeaderboardItem: one row of the leaderboard popup's list: the medal of its place, the
// player's name and the time, as a menu item that does nothing when touched.
#pragma once

#include <string>

#include "engine/ui/MenuItem.h"

class PLLeaderboardItem : public engine::MenuItem {
public:
    static constexpr int kMedalTag = 101;
    static constexpr int kNameTag = 102;
    static constexpr int kTimeTag = 103;

    // nullptr when there is no medal for `rank` (places 1 to 5 have one).
    static PLLeaderboardItem* create(int rank, const char* name, int score);
    bool init(int rank, const char* name, int score);
    using engine::MenuItem::init;
    const char* className() const override { return "PLLeaderboardItem"; }

    // Shows the medal of the new place.
    void setRank(int rank);
    int getRank() const { return rank_; }
    // A time in seconds.
    void setScore(int score) { score_ = score; }
    int getScore() const { return score_; }

private:
    int rank_ = 0;
    int score_ = 0;
};
