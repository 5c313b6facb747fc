// MainGame: the puzzle board, scene 4. Lays out the pin board with one hole sprite per cell of
// the current puzzle, its clues and the tools; plays the intro and a 3-2-1 countdown; turns
// touches into balls and crosses, counts agreement with the picture and explodes the balls into
// the picture's colours once it is complete. Also the hint tool, the timer and pause.
//
// Beside touches: undo and redo (a gesture, a key press or a hint is one step), the keyboard
// (a cursor over the holes), the right mouse button (it crosses), dimmed clues of lines whose
// balls already form their runs, and the unsolved board kept in the store (SavedBoard) so that it
// comes back when its puzzle opens again.
//
// A hole's mark is the sheet rectangle its sprite displays: the spot (empty), the ball frame of
// this board's colour, or the cross. The three frames share one sheet.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Ref.h"
#include "gameplay/BoardHistory.h"
#include "gameplay/TouchLayer.h"
#include "gameplay/TouchPoint.h"
#include "progress/HoleMark.h"
#include "puzzle/Map.h"

namespace engine {
class Scene;
class Sprite;
}  // namespace engine

class MainGame : public engine::Layer {
public:
    // ---- tags: the root layer and its children; 1005 is the pause popup on the board ----
    static constexpr int kRootTag = 1000;
    static constexpr int kTitleTag = 1001;
    static constexpr int kNumberBoxTag = 1002;
    static constexpr int kPuzzleNumberTag = 1003;
    static constexpr int kBottomPanelTag = 1004;
    static constexpr int kPausePopupTag = 1005;
    static constexpr int kPauseMenuTag = 1006;
    static constexpr int kToolMenuTag = 1007;
    static constexpr int kPauseItemTag = 1008;
    static constexpr int kPinBoardTag = 1009;
    static constexpr int kTouchLayerTag = 1010;
    static constexpr int kTimerTag = 1011;
    static constexpr int kBallToolTag = 1012;
    static constexpr int kCrossToolTag = 1013;
    static constexpr int kHintToolTag = 1014;
    // The keyboard's cursor, in the root layer.
    static constexpr int kCursorTag = 1015;

    // ---- z-orders: on the board, then in the root layer ----
    static constexpr int kRootZ = 1;
    static constexpr int kPopupZ = 2;
    static constexpr int kCountdownZ = 3;
    static constexpr int kPinBoardZ = 110;
    static constexpr int kDotZ = 111;
    static constexpr int kHoleZ = 112;
    static constexpr int kClueZ = 113;
    static constexpr int kTimerZ = 114;
    static constexpr int kMenuZ = 130;
    static constexpr int kTouchLayerZ = 150;

    // ---- tools ----
    static constexpr int kBallTool = 0;
    static constexpr int kHintTool = 1;
    static constexpr int kCrossTool = 2;

    // A scene holding a new board for GameData's current puzzle.
    static engine::Scene* scene();
    static MainGame* create();
    MainGame();
    // Releases the grid and the holes.
    ~MainGame() override;
    // Builds the board; fails only when the layer itself cannot be made.
    bool init() override;
    const char* className() const override { return "MainGame"; }

    // ---- life-cycle and input ----
    // Starts the countdown and the intro.
    void onEnter() override;
    // Straight back to the main menu; ignored while a popup is open on the board.
    void onBackKey() override;
    // Keys of the board (BoardKeys); none while a popup is open or once the picture is complete.
    void onKeyPressed(const engine::KeyEvent& event) override;
    // Keeps the unsolved board for the next time its puzzle opens.
    void onExit() override;

    // ---- countdown ----
    // The countdown's end: the timer runs and touches mark holes from now on.
    void onStart();
    void onPlayCountSound();

    // ---- tools ----
    void onPencil(engine::Ref* sender);
    void onHints(engine::Ref* sender);
    void onCross(engine::Ref* sender);
    // Shows `tool` as the tool menu's chosen item.
    void updatePanel();

    // ---- marking, counting and completion ----
    // The touch layer's target: places or removes the current tool's mark, or shows a hint.
    void onPinTouch(TouchPoint* sample);
    // A second finger came down: what the first one marked is taken back; a two-finger tap
    // undoes a step.
    void onTwoFingers(TouchLayer::TwoFingers what);
    // Recounts the holes that agree and disagree with the picture.
    void updateCount();
    // Whether two sheet rectangles show the same frame (their origins are equal).
    static bool isSameRect(const engine::Rect& a, const engine::Rect& b);
    // Bursts the balls one by one and grows the picture's colour dots; ends in the result.
    void explode();
    void onPlayExplodeSound();
    // Makes a burst ball fully transparent.
    void onExploded(engine::Node* node);

    // ---- hints, timer and pause ----
    // Shows the true marks of row `row` and column `col`.
    void showHintsAt(int col, int row);
    // Every frame: advances and shows the elapsed time while playing.
    void tick(float dt);
    // Stops or restarts the timer and input, greying or ungreying the board.
    void setPause(bool paused);
    void onPause(engine::Ref* sender);
    void onPauseClose(engine::Node* popup);
    // ---- undo, resume, keyboard ----
    // Each takes back (or brings back) one step; false when there is none or the board is not
    // playable (paused, complete).
    bool undo();
    bool redo();
    const BoardHistory& getHistory() const { return history; }
    // The unsolved board in the store, now; and forgetting it (retry starts afresh).
    void saveProgress();
    void forgetProgress();
    // The store is about to be left alone for a while (the app goes to the background).
    void onBackground(engine::Ref* object);
    bool isCursorShown() const { return cursorShown; }
    int getCursorCol() const { return cursorCol; }
    int getCursorRow() const { return cursorRow; }
    // The clue label of a row or column, or nullptr.
    engine::Node* getRowClue(int row) const;
    engine::Node* getColumnClue(int col) const;
    HoleMark markAt(int col, int row) const;

    // ---- result ----
    // The end of the completion animation: the board stops for good and shows the result.
    void showPauseAndResult();
    // Stores the first solving time and the pass and unlock flags, then opens the result popup.
    void showResult();
    // The result popup's back target: nothing to do, the popup leaves only with the board.
    void onResultClose(engine::Node* popup);

    // ---- state ----
    // Adds the board's counts and tool and GameData's puzzle, flags and time to a scene dump.
    void describe(engine::NodeDescriber& out) const override;
    int getTool() const { return tool; }
    int getMatchCount() const { return matchCount; }
    int getMismatchCount() const { return mismatchCount; }
    int getLastCol() const { return lastCol; }
    int getLastRow() const { return lastRow; }
    int getBoardWidth() const { return boardWidth; }
    int getBoardHeight() const { return boardHeight; }
    bool isDragPlaces() const { return dragPlaces; }
    float getBoardScale() const { return boardScale; }
    int getBallColour() const { return ballColour; }
    const engine::Rect& getBallRect() const { return ballRect; }
    const engine::Rect& getCrossRect() const { return crossRect; }
    const engine::Rect& getSpotRect() const { return spotRect; }
    Map* getMap() const { return map.get(); }
    // The hole sprite of (col, row), or nullptr.
    engine::Sprite* getPin(int col, int row) const;

private:
    // Key to hole sprite; found by a key's characters without building a string.
    using PinDictionary = std::map<std::string, engine::RefPtr<engine::Sprite>, std::less<>>;

    // The saved board's marks, when one fits, pop in with the holes.
    void createHoles(engine::Node* root, const std::vector<HoleMark>& saved);
    void createClues(engine::Node* root);
    // The marking rule for one sample of the running gesture at a hole on the board.
    void touchHole(int col, int row, bool began);
    // After a change: recount, and complete the board when nothing disagrees.
    void checkCompletion();
    // After a step changed holes: completion, the clues, the saved board.
    void afterChange();
    void revealHint(engine::Sprite* pin, int col, int row);
    // Shows `mark` on the hole and records the change in the open step; false when the hole
    // already showed it.
    bool setMark(int col, int row, HoleMark mark);
    void showMark(engine::Sprite* pin, HoleMark mark);
    HoleMark markOf(const engine::Sprite* pin) const;
    void applyStep(const BoardHistory::Step& step, bool backwards);
    // Dims the clues of finished lines and brightens the others.
    void updateClues();
    void moveCursor(int dCol, int dRow);
    // A one-sample gesture at the cursor with `withTool`.
    void markAtCursor(int withTool);
    bool isPlayable() const;
    bool hasOpenPopup() const;
    // The root layer (tag 1000) or nullptr.
    engine::Node* rootLayer() const;

    PinDictionary pins;
    engine::RefPtr<Map> map;
    engine::Rect ballRect;
    engine::Rect crossRect;
    engine::Rect spotRect;
    int tool = kBallTool;
    int matchCount = 0;
    int mismatchCount = 0;
    int lastCol = -1;
    int lastRow = -1;
    int boardWidth = 0;
    int boardHeight = 0;
    bool dragPlaces = false;
    // The tool of the running gesture, taken at its first sample (the right button crosses).
    int gestureTool = kBallTool;
    BoardHistory history;
    // Set by retry: the board is not kept when it is left.
    bool progressForgotten = false;
    // The clue labels, children of the root layer; nullptr where a label could not be made.
    std::vector<engine::Node*> columnClues;
    std::vector<engine::Node*> rowClues;
    bool cursorShown = false;
    int cursorCol = 0;
    int cursorRow = 0;
    float boardScale = 1;
    int ballColour = 0;
    // Set once the picture is complete; pausing is then refused, so resuming cannot reopen a
    // board whose explosion is playing.
    bool completed = false;
};
