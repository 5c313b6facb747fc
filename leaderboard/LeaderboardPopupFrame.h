// LeaderboardPopupFrame: what the log-in and leaderboard popups share: the backdrop, the
// localized leaderboard title in the top-right corner, the back button in the top-left one, and
// the line that tells the player, in their language, why something did not work.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/ui/MenuItem.h"
#include "leaderboard/ServiceResponse.h"

namespace engine {
class MenuItemSprite;
class Node;
}  // namespace engine

class LeaderboardPopupFrame {
public:
    // Adds the backdrop and the title to `popup`.
    static void addBackdropAndTitle(engine::Node* popup);
    // The back button, placed for a menu at the screen centre; nullptr without its frames.
    static engine::MenuItemSprite* createBackItem(const engine::MenuCallback& callback);

    // The message line's tag in either popup.
    static constexpr int kMessageTag = 1010;
    // Shows the localized text of `key` centred at `at` on `popup`, replacing the message shown
    // before; an empty key only removes it.
    static void showMessage(engine::Node* popup, const std::string& key, engine::Vec2 at);
    // The text key telling why a request ended with `code` ("" for success).
    static std::string failureKey(Corvane::eErrorCode code);
};
