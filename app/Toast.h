// Toast: a short line of localized text shown over a screen for a moment, then faded away; for
// news that needs no answer (a link copied to the clipboard).
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "publisher/LinkShare.h"

namespace engine {
class Node;
}

class Toast {
public:
    static constexpr int kTag = 1090;
    static constexpr float kShownFor = 2.5f;
    static constexpr float kFadeFor = 0.5f;

    // Shows the localized text of `key` centred at `at` on `parent`, replacing the toast shown
    // there before.
    static void show(engine::Node* parent, const std::string& key, engine::Vec2 at);

    // The text key telling the player where a shared link went; "" when the host's own share
    // sheet took it, which speaks for itself.
    static std::string shareNoteKey(Corvane::ShareOutcome outcome);
};
