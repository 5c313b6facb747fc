// RankingLayer: a top-five popup with two tabs, the world's best times of the current puzzle's
// board and those of the player's social-network friends. Complete as a popup; no screen opens
// it yet.
#pragma once

#include "gameplay/PopupBaseLayer.h"

namespace engine {
class RefArray;
}

class RankingLayer : public PopupBaseLayer {
public:
    // ---- tags ----
    static constexpr int kTitleTag = 1001;
    static constexpr int kMenuTag = 1002;
    static constexpr int kTabsTag = 1003;
    static constexpr int kHighScoreTag = 1004;
    static constexpr int kTopFiveTag = 1005;
    static constexpr int kBackTag = 1006;
    static constexpr int kListTag = 1007;
    static constexpr int kRows = 5;

    static RankingLayer* create();
    ~RankingLayer() override;
    bool init() override;
    using PopupBaseLayer::init;
    const char* className() const override { return "RankingLayer"; }

    // Shows the world tab's list.
    void onEnter() override;
    void onExit() override;

    // ---- tabs and buttons ----
    // Asks for the world's best times.
    void onWorld(engine::Ref* sender);
    void onFacebook(engine::Ref* sender);
    // Closes at once, without a click.
    void onBack(engine::Ref* sender);

    // ---- answers ----
    // The log-in is done: the friends' tab acts again.
    void onFacebookLogin(engine::Ref* object);
    // Five rows from the answer's list, " ---- " where it has none (also for a failed request).
    void onHighScoreRecv(engine::Ref* response);
    void onRankRecv(engine::Ref*) {}
    void updateRank(const engine::RefArray& ranks);

private:
    // Without a social-network token starts the log-in; with one, empties the list and asks for
    // the friends' best times.
    void showFriends();
    engine::Node* list() const { return getChildByTag(kListTag); }
};
