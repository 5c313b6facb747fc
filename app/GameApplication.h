// GameApplication: what the platform runs. Registers the screens, sounds and puzzle catalogue,
// fixes the design resolution at launch and starts the splash screen (or, when asked, the board on
// one puzzle); stops and restarts the frame loop when the app goes to the background and comes back.
#pragma once

#include <optional>

#include "engine/core/Application.h"

namespace engine {
class Ref;
}  // namespace engine

class GameApplication : public engine::Application {
public:
    GameApplication();

    // Makes the launch open the board on this puzzle instead of the splash screen (the program's
    // --puzzle option, for playing and testing one board directly). `frameHeight`: the window's
    // height in pixels when known before it opens (a size given), so the board's atlases are
    // prefetched at the density that window takes; 0 guesses the design height.
    void startOnPuzzle(int pack, int chapter, int piece, float frameHeight = 0);
    // Makes the launch open scene `scene` instead (the program's --scene option), on the puzzle of
    // startOnPuzzle when one was given.
    void startOnScene(int scene);

    // Makes the launch show the promotion layer first (the program's --promotion option, for
    // trying the promotion event service); the game starts when the layer asks to be closed.
    void showPromotionFirst();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    // The splash screen, or the start scene or the board of the start puzzle.
    void startGame();
    void onPromotionClosed(engine::Ref* sender);

    struct StartPuzzle {
        int pack;
        int chapter;
        int piece;
    };
    std::optional<StartPuzzle> startPuzzle_;
    std::optional<int> startScene_;
    bool showPromotion_ = false;
};
