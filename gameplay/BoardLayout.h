// BoardLayout: the board's fixed furniture (backdrop, title and puzzle number, pause button,
// timer, pin board, touch layer, bottom panel and tool buttons) and the animations it plays on
// entering: the intro that brings the furniture in and the 3-2-1 countdown.
#pragma once

class MainGame;

namespace engine {
class Node;
}

struct BoardLayout {
    // Adds the furniture to `root`, in drawing order, wired to `board`'s call-backs.
    static void build(MainGame* board, engine::Node* root);
    // The countdown sprites go on the board itself, so they stay in colour when the root greys.
    static void playCountdown(MainGame* board);
    static void playIntro(engine::Node* root);
};
