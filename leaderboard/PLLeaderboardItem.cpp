/*
 * Builds one leaderboard row from three children: a medal picture, a name and a time, laid out
 * around the row's own origin. The offsets assume that this origin stands at the middle of the
 * screen's width, as it does in the list LeaderboardLayer centres. The medal comes first because
 * the name's position and the size of both texts are derived from it. If a child cannot be made,
 * the set-up fails and the caller gets no row.
 */
#include "leaderboard/PLLeaderboardItem.h"

#include "app/Common.h"
#include "engine/core/StringFormat.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Log.h"

namespace {

const char* const kFont = "fonts/DreamOfMe.ttf";
const engine::Color3B kBlack{0, 0, 0};
// Rows stand 80 apart (LeaderboardLayer::kRowGap): a medal at most this tall keeps clear of
// the medals above and below it.
constexpr float kMedalHeight = 72;

// The frame name carries the place, so rank 3 looks for "ranking_3.png". A rank without such a
// frame makes init fail.
std::string medalFrame(int rank) {
    return engine::formatString("ranking_%i.png", rank);
}

}  // namespace

PLLeaderboardItem* PLLeaderboardItem::create(int rank, const char* name, int score) {
    return engine::createAutoreleased<PLLeaderboardItem>(rank, name, score);
}

bool PLLeaderboardItem::init(int rank, const char* name, int score) {
    if (!MenuItem::init()) return false;
    rank_ = rank;
    score_ = score;
    const engine::Vec2 centre = Common::getVisibleCenter();
    const engine::Size visible = Common::getVisibleSize();

    engine::Sprite* medal = engine::Sprite::createWithSpriteFrameName(medalFrame(rank));
    if (!medal) return false;
    medal->setAnchorPoint({1, 0.5f});
    // The medal's right edge lies at a fifth of the screen's width. On a 320 wide view with its
    // centre at 160 that is 64 - 160 = -96 from the row's origin; the name then starts at -86.
    medal->setPosition(0.2f * visible.width - centre.x, 0);
    const float medalHeight = medal->getContentSize().height;
    // Only taller medals are scaled, and none is enlarged: a height of 96 gives 72 / 96 = 0.75,
    // one of 60 stays as it is.
    if (medalHeight > kMedalHeight) medal->setScale(kMedalHeight / medalHeight);
    addChild(medal, 0, kMedalTag);
    // Both texts share this size, 0.6 of the medal's content height: 60 gives 36.
    const float textSize = 0.6f * medal->getContentSize().height;

    const char* shownName = name ? name : "";
    engine::log("PLLeaderboardItem name = %s", shownName);
    engine::LabelTTF* nameLabel = engine::LabelTTF::create(shownName, kFont, textSize);
    if (!nameLabel) return false;
    nameLabel->setFontFillColor(kBlack);
    nameLabel->setAnchorPoint({0, 0.5f});
    nameLabel->setPosition(medal->getPositionX() + 10, 0);
    addChild(nameLabel, 0, kNameTag);

    const std::string time = Common::getTimeString(score);
    engine::log("PLLeaderboardItem burScore = %s", time.c_str());
    engine::LabelTTF* timeLabel = engine::LabelTTF::create(time, kFont, textSize);
    if (!timeLabel) return false;
    timeLabel->setFontFillColor(kBlack);
    timeLabel->setAnchorPoint({1, 0.5f});
    // The time is right-aligned a tenth of the width in from the right: on the same 320 wide view
    // its right edge is at 160 - 32 = 128 from the origin.
    timeLabel->setPosition(centre.x - 0.1f * visible.width, 0);
    addChild(timeLabel, 0, kTimeTag);
    return true;
}

// Only the picture changes. The medal's scale and the text size keep the values worked out in init
// from the first medal, so frames of equal height are what keeps a row in proportion.
void PLLeaderboardItem::setRank(int rank) {
    rank_ = rank;
    if (auto* medal = dynamic_cast<engine::Sprite*>(getChildByTag(kMedalTag)))
        medal->setSpriteFrame(medalFrame(rank));
}
