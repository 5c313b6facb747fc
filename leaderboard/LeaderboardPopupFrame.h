// LeaderboardPopupFrame: what the log-in and leaderboard popups share: the backdrop, the
// localized leaderboard title in the top-right corner and the back button in the top-left one.
#pragma once

#include "engine/ui/MenuItem.h"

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
};
