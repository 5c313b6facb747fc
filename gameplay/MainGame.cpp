/*
 * Runs one puzzle: builds the board, turns touches and keys into marks, records them for undo and
 * ends in the result popup. A hole's sprite is the only record of its mark, read back from the
 * texture area it shows, so counting, clues, saving and undo all depend on the sprites. A change
 * goes through setMark or revealHint and then afterChange, which checks for the solve, dims clues
 * and saves. The shared isPaused flag holds back touches, marking, undo and the clock; it starts
 * set and is cleared when the countdown ends.
 */
#include "gameplay/MainGame.h"

#include <cmath>
#include <limits>
#include <vector>

#include "app/Common.h"
#include "app/SceneManager.h"
#include "app/SceneWithLayer.h"
#include "app/Sound.h"
#include "effects/ShaderLayer.h"
#include "engine/actions/Actions.h"
#include "engine/anim/Animate.h"
#include "engine/anim/AnimationCache.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/WallClock.h"
#include "engine/gfx/LabelAtlas.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/io/Log.h"
#include "gameplay/BoardCursor.h"
#include "gameplay/BoardGeometry.h"
#include "gameplay/BoardKeys.h"
#include "gameplay/BoardLayout.h"
#include "gameplay/LineRuns.h"
#include "gameplay/PauseLayer.h"
#include "gameplay/ResultLayer.h"
#include "leaderboard/LeaderboardHelper.h"
#include "menus/RadioMenu.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "progress/SavedBoard.h"
#include "puzzle/PLMapData.h"

namespace {

// A mark is a quarter of the ball art at the board scale; a hint dips to half of that.
constexpr float kMarkScale = 0.25f;
constexpr float kHintDipScale = 0.125f;
constexpr float kPlaceDuration = 0.2f;
// Balls burst twelve a second; a dot grows four bursts after its ball.
constexpr float kBurstInterval = 1.0f / 12;
// Ball 3 bursts at 3 / 12 s, and its dot starts to grow at 7 / 12 s.
constexpr int kDotLag = 4;
constexpr float kDotGrowth = 0.4f;
// A quarter of kMarkScale, the size at which a dot ends.
constexpr float kDotStartOfScale = 1.0f / 16;
constexpr float kResultDelay = 0.8f;
constexpr float kExplodeFrameDelay = 1.0f / 30;

// A finished line's clue stays legible but steps back.
constexpr uint8_t kFinishedClueOpacity = 90;
const engine::Color3B kClueColour{0, 0, 0};

// ballColour indexes this array and kExplosions alike, so entry n of one belongs to entry n of the
// other. Another colour needs a line in both and a larger divisor in init.
const char* const kBallFrames[] = {"pin-ball-1.png", "pin-ball-2.png", "pin-ball-3.png", "pin-ball-4.png"};
const char* const kExplosions[] = {"explode1_2", "explode2_2", "explode3_2", "explode4_2"};

// Gives the frame's area in its texture, which markOf later compares to tell marks apart. A
// missing frame is logged and gives an empty rectangle.
engine::Rect frameRect(const char* name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
    if (!frame) engine::log("frame %s not found", name);
    return frame ? frame->getRect() : engine::Rect();
}

// Splits a value of the form 0xRRGGBB: 0x46B4AE gives 70, 180, 174.
engine::Color3B colourOf(int rgb) {
    return {static_cast<uint8_t>((rgb >> 16) & 0xff), static_cast<uint8_t>((rgb >> 8) & 0xff),
            static_cast<uint8_t>(rgb & 0xff)};
}

GameData& game() {
    return *GameData::sharedGameData();
}

}  // namespace

engine::Scene* MainGame::scene() {
    return sceneWithLayer<MainGame>();
}

MainGame* MainGame::create() {
    return engine::createAutoreleased<MainGame>();
}

MainGame::MainGame() = default;

MainGame::~MainGame() = default;

// ---- set-up ------------------------------------------------------------------------------------

bool MainGame::init() {
    if (!Layer::init()) return false;
    setKeypadEnabled(true);

    Common::loadInGame(this);
    Common::loadInGame(this, "gameplay");

    spotRect = frameRect("item_spot.png");
    crossRect = frameRect("item_x.png");
    // One of four colours, picked from the clock and kept for the whole board, so that a single
    // rectangle, ballRect, identifies every ball.
    ballColour = static_cast<int>(engine::WallClock::shared().now() % 4);
    ballRect = frameRect(kBallFrames[ballColour]);
    engine::AnimationCache::shared().addAnimationsWithFile("explode_animation.plist");

    GameData& data = game();
    map = PLMapData::sharedInstance()->getMap(data.currentPack, data.currentChapter, data.currentSubChapter);
    // GameData is shared, so the clock and flags of an earlier game are reset here. isPaused stays
    // true until onStart, which keeps touches and the clock still during the countdown.
    data.elapsedTime = 0;
    data.isPaused = true;
    data.isFinished = false;
    SavedBoard saved;
    if (map && SavedBoard::load(data.currentPack, data.currentChapter, data.currentSubChapter, *map, saved)) {
        engine::log("resuming a saved board");
        data.elapsedTime = saved.elapsedTime;
    }

    // The scenery, holes, clues and cursor all hang under this one layer, so setPause can change
    // how they are drawn with a single call.
    ShaderLayer* root = ShaderLayer::create(nullptr);
    if (!root) return false;
    root->setPosition(0, 0);
    root->setShader(false);
    addChild(root, kRootZ, kRootTag);
    BoardLayout::build(this, root);

    if (map) {
        boardWidth = map->getWidth();
        boardHeight = map->getHeight();
        boardScale = BoardGeometry::scaleFor(boardHeight);
        createHoles(root, saved.marks);
        createClues(root);
    }

    engine::log("init .....");
    updateCount();
    // A resumed board may already have finished lines, so their clues must be dimmed before the
    // first change.
    updateClues();
    schedule(&MainGame::tick);
    return true;
}

// Makes one sprite per hole and files it in pins under its column and row. A hole with no entry in
// `saved` starts empty, which is how a fresh board comes up.
void MainGame::createHoles(engine::Node* root, const std::vector<HoleMark>& saved) {
    const engine::Vec2 centre = Common::getVisibleCenter();
    for (int row = 0; row < boardHeight && row < BoardGeometry::kMaxHoles; ++row) {
        for (int col = 0; col < boardWidth && col < BoardGeometry::kMaxHoles; ++col) {
            engine::Sprite* pin = engine::Sprite::createWithSpriteFrameName("item_spot.png");
            if (!pin) return;
            pin->setPosition(BoardGeometry::holePosition(centre, boardScale, col, row));
            // Marks lie row by row, the order saveProgress writes: on a board 5 wide, hole (2, 3)
            // is entry 3 * 5 + 2 = 17.
            const size_t index =
                static_cast<size_t>(row) * static_cast<size_t>(boardWidth) + static_cast<size_t>(col);
            const HoleMark mark = index < saved.size() ? saved[index] : HoleMark::Empty;
            // A kept mark pops in at its own size.
            const float size = mark == HoleMark::Empty ? 1 : boardScale * kMarkScale;
            if (mark != HoleMark::Empty) {
                pin->setTextureRect(mark == HoleMark::Ball ? ballRect : crossRect);
                pin->setScale(size);
            }
            // Visible at full size until its turn, so the board ripples from the top-left corner.
            pin->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.07f * static_cast<float>(col + row)),
                engine::ScaleTo::create(0.09f, 0.05f * size), engine::DelayTime::create(0.03f),
                engine::ScaleTo::create(0.21f, 1.2f * size), engine::ScaleTo::create(0.15f, size)));
            root->addChild(pin, kHoleZ);
            pins.emplace(BoardGeometry::pinKey(col, row).view(), pin);
        }
    }
}

// Stores one entry for each column and row, a null one when the label could not be made, so that
// an index into columnClues or rowClues is the column or row number itself.
void MainGame::createClues(engine::Node* root) {
    const engine::Vec2 centre = Common::getVisibleCenter();
    char text[Map::kHintBufferSize];
    auto add = [&](engine::LabelAtlas* clue, engine::Vec2 position) -> engine::Node* {
        if (!clue) return nullptr;
        clue->setPosition(position);
        clue->setScale(0.5f);
        clue->setAnchorPoint({1, 0.5f});
        root->addChild(clue, kClueZ);
        return clue;
    };
    for (int col = 0; col < boardWidth && col < BoardGeometry::kMaxHoles; ++col) {
        map->getHintAtCol(col, text);
        const float x = BoardGeometry::holePosition(centre, boardScale, col, 0).x;
        columnClues.push_back(add(Common::createDigitLabel(text, kClueColour, true), {x, centre.y + 240}));
    }
    for (int row = 0; row < boardHeight && row < BoardGeometry::kMaxHoles; ++row) {
        map->getHintAtRow(row, text);
        const float y = BoardGeometry::holePosition(centre, boardScale, 0, row).y;
        rowClues.push_back(add(Common::createDigitLabel(text, kClueColour, false), {centre.x - 180, y}));
    }
}

// ---- life-cycle and input ----------------------------------------------------------------------

void MainGame::onEnter() {
    Layer::onEnter();
    engine::NotificationCenter::shared().addObserver(this, &MainGame::onBackground,
                                                     engine::Application::kBackgroundNotification);
    // The countdown and the intro run side by side; the game stays paused until the last digit
    // calls onStart.
    BoardLayout::playCountdown(this);
    if (engine::Node* root = rootLayer()) BoardLayout::playIntro(root);
}

void MainGame::onBackKey() {
    Layer::onBackKey();
    // An open popup has the back key to itself (it is told after the board, which enabled the
    // key first).
    if (hasOpenPopup()) return;
    SceneManager::sharedSceneManager()->changeScene(SceneManager::SCENE_MAIN_MENU,
                                                    SceneManager::TRANSIT_CROSS_FADE);
}

void MainGame::onExit() {
    engine::NotificationCenter::shared().removeAllObservers(this);
    // Changing the scene leads through here, so onBackKey needs no save of its own.
    saveProgress();
    Layer::onExit();
}

// An app in the background may be ended without onExit being reached, so the board is stored now.
void MainGame::onBackground(engine::Ref*) {
    saveProgress();
}

void MainGame::onKeyPressed(const engine::KeyEvent& event) {
    // Pause is not tested here: the cursor can move and the tool can change during the countdown,
    // while marking, undo and redo ask isPlayable themselves.
    if (completed || !map || hasOpenPopup()) return;
    using Command = BoardKeys::Command;
    switch (BoardKeys::commandFor(event)) {
        case Command::Left:
            return moveCursor(-1, 0);
        case Command::Right:
            return moveCursor(1, 0);
        case Command::Up:
            return moveCursor(0, -1);
        case Command::Down:
            return moveCursor(0, 1);
        case Command::Mark:
            return markAtCursor(tool);
        case Command::Cross:
            return markAtCursor(kCrossTool);
        case Command::Hint:
            return markAtCursor(kHintTool);
        case Command::NextTool:
            // In the order the tool buttons stand: ball, hint, cross.
            Sound::playSFX("click");
            tool = tool == kBallTool ? kHintTool : tool == kHintTool ? kCrossTool : kBallTool;
            return updatePanel();
        case Command::Undo:
            undo();
            return;
        case Command::Redo:
            redo();
            return;
        case Command::None:
            return;
    }
}

// ---- undo, resume, keyboard ----------------------------------------------------------------------

bool MainGame::isPlayable() const {
    // `completed` is tested as well as the pause flag, so a solved board takes no more marks, undo
    // or redo whatever that flag says.
    return map && !completed && !game().isPaused;
}

bool MainGame::undo() {
    if (!isPlayable()) return false;
    const BoardHistory::Step* step = history.undo();
    if (!step) return false;
    applyStep(*step, true);
    return true;
}

bool MainGame::redo() {
    if (!isPlayable()) return false;
    const BoardHistory::Step* step = history.redo();
    if (!step) return false;
    applyStep(*step, false);
    return true;
}

// Shows the marks directly and not through setMark, which would record the undo itself as a new
// change.
void MainGame::applyStep(const BoardHistory::Step& step, bool backwards) {
    Sound::playSFX("drop");
    const size_t count = step.size();
    for (size_t i = 0; i < count; ++i) {
        // Backwards, the last change is taken first, so three changes are read as 2, 1, 0. A hole
        // changed twice in one step thus ends with the mark it had before the first change.
        const HoleChange& change = step[backwards ? count - 1 - i : i];
        if (engine::Sprite* pin = getPin(change.col, change.row))
            showMark(pin, backwards ? change.before : change.after);
    }
    // Has to follow the loop: if this step solves the board, the history is cleared, and `step`
    // may lie inside it.
    afterChange();
}

void MainGame::saveProgress() {
    // A solved or forgotten board must not be stored again, although onExit still calls this when
    // the scene closes.
    if (!map || completed || progressForgotten || boardWidth <= 0 || boardHeight <= 0) return;
    const GameData& data = game();
    SavedBoard board;
    board.width = boardWidth;
    board.height = boardHeight;
    board.elapsedTime = data.elapsedTime;
    bool marked = false;
    for (int row = 0; row < boardHeight; ++row) {
        for (int col = 0; col < boardWidth; ++col) {
            board.marks.push_back(markAt(col, row));
            marked = marked || board.marks.back() != HoleMark::Empty;
        }
    }
    // A board left before anything happened on it is not in progress.
    if (!marked && data.elapsedTime < 1) {
        SavedBoard::forget(data.currentPack, data.currentChapter, data.currentSubChapter);
        return;
    }
    // A board whose marks were all taken away again is still stored once a second has been played,
    // which keeps its time.
    board.store(data.currentPack, data.currentChapter, data.currentSubChapter, *map);
}

// The flag outlasts the deletion: without it the next saveProgress could write the board back.
void MainGame::forgetProgress() {
    const GameData& data = game();
    SavedBoard::forget(data.currentPack, data.currentChapter, data.currentSubChapter);
    progressForgotten = true;
}

void MainGame::moveCursor(int dCol, int dRow) {
    if (boardWidth <= 0 || boardHeight <= 0) return;
    engine::Node* root = rootLayer();
    if (!root) return;
    // The first arrow shows the cursor where it stands; the next ones move it, wrapping at the edges.
    if (cursorShown) {
        // Adding the width first keeps the left side of % from going negative: on a board 5 wide,
        // a step left from column 0 gives (0 - 1 + 5) % 5 = 4.
        cursorCol = (cursorCol + dCol + boardWidth) % boardWidth;
        cursorRow = (cursorRow + dRow + boardHeight) % boardHeight;
    }
    cursorShown = true;
    // The cursor is made the first time it is needed and found by its tag after that.
    auto* cursor = dynamic_cast<BoardCursor*>(root->getChildByTag(kCursorTag));
    if (!cursor) {
        cursor = BoardCursor::create(boardScale * BoardGeometry::kHoleSpacing);
        root->addChild(cursor, kDotZ, kCursorTag);
    }
    const engine::Vec2 hole =
        BoardGeometry::holePosition(Common::getVisibleCenter(), boardScale, cursorCol, cursorRow);
    // A line without a clue label gets an empty box at the hole itself, so there is no null to
    // handle below.
    auto boxOf = [](const engine::Node* clue, engine::Vec2 fallback) {
        return clue ? clue->getBoundingBox() : engine::Rect(fallback.x, fallback.y, 0, 0);
    };
    cursor->moveTo(hole, boxOf(getRowClue(cursorRow), hole), boxOf(getColumnClue(cursorCol), hole));
}

void MainGame::markAtCursor(int withTool) {
    if (!isPlayable()) return;
    // With the cursor still hidden, the zero step only shows it where it stands, so the player
    // sees which hole the key marks.
    if (!cursorShown) moveCursor(0, 0);
    // One key press is a gesture of one sample.
    history.closeStep();
    gestureTool = withTool;
    // Without this reset touchHole would take a second press on the same hole for a repeated
    // sample and ignore it.
    lastCol = -1;
    lastRow = -1;
    touchHole(cursorCol, cursorRow, true);
    history.closeStep();
}

// Gives nullptr for a row outside the board as well as for a label that was not made.
engine::Node* MainGame::getRowClue(int row) const {
    return row >= 0 && static_cast<size_t>(row) < rowClues.size() ? rowClues[static_cast<size_t>(row)]
                                                                  : nullptr;
}

engine::Node* MainGame::getColumnClue(int col) const {
    return col >= 0 && static_cast<size_t>(col) < columnClues.size() ? columnClues[static_cast<size_t>(col)]
                                                                     : nullptr;
}

void MainGame::updateClues() {
    if (!map) return;
    std::vector<bool> balls, picture;
    // The line of `length` holes from (col, row) in steps of (colStep, rowStep). An unchanged
    // opacity is not set again, so nothing is redrawn for it.
    auto dim = [&](engine::Node* clue, int col, int row, int colStep, int rowStep, int length) {
        balls.clear();
        picture.clear();
        for (int i = 0; i < length; ++i, col += colStep, row += rowStep) {
            // Only balls count as set; a cross reads the same as an empty hole.
            balls.push_back(markAt(col, row) == HoleMark::Ball);
            picture.push_back(map->isOccupyAt(col, row));
        }
        // The full opacity matters too: a finished line that is broken again, by undo for
        // instance, gets its clue back.
        if (clue) clue->setOpacity(LineRuns::finished(balls, picture) ? kFinishedClueOpacity : 255);
    };
    for (size_t row = 0; row < rowClues.size(); ++row)
        dim(rowClues[row], 0, static_cast<int>(row), 1, 0, boardWidth);
    for (size_t col = 0; col < columnClues.size(); ++col)
        dim(columnClues[col], static_cast<int>(col), 0, 0, 1, boardHeight);
}

engine::Node* MainGame::rootLayer() const {
    return getChildByTag(kRootTag);
}

void MainGame::describe(engine::NodeDescriber& out) const {
    Layer::describe(out);
    const GameData& data = game();
    out.field("pack", data.currentPack);
    out.field("chapter", data.currentChapter);
    out.field("piece", data.currentSubChapter);
    out.field("tool", tool);
    out.field("matchCount", matchCount);
    out.field("mismatchCount", mismatchCount);
    out.field("boardWidth", boardWidth);
    out.field("boardHeight", boardHeight);
    out.field("boardScale", static_cast<double>(boardScale));
    out.field("isPaused", data.isPaused);
    out.field("isSolved", data.isSolved);
    out.field("isFinished", data.isFinished);
    out.field("elapsedTime", static_cast<double>(data.elapsedTime));
    out.field("undoSteps", static_cast<int>(history.undoCount()));
    out.field("redoSteps", static_cast<int>(history.redoCount()));
    out.field("cursorShown", cursorShown);
    out.field("cursorCol", cursorCol);
    out.field("cursorRow", cursorRow);
}

// Gives nullptr when no sprite is filed under the key, so a place off the board is answered
// without a range check.
engine::Sprite* MainGame::getPin(int col, int row) const {
    auto found = pins.find(BoardGeometry::pinKey(col, row).view());
    return found == pins.end() ? nullptr : found->second.get();
}

// ---- countdown ---------------------------------------------------------------------------------

void MainGame::onStart() {
    game().isPaused = false;
}

void MainGame::onPlayCountSound() {
    Sound::playSFX("countdown");
}

// ---- tools -------------------------------------------------------------------------------------

void MainGame::onPencil(engine::Ref*) {
    Sound::playSFX("click");
    tool = kBallTool;
    updatePanel();
}

void MainGame::onHints(engine::Ref*) {
    Sound::playSFX("click");
    tool = kHintTool;
    updatePanel();
}

void MainGame::onCross(engine::Ref*) {
    Sound::playSFX("click");
    tool = kCrossTool;
    updatePanel();
}

// Makes the selected button follow `tool`. The tool can change without a button press, through the
// Tab key or after a hint, and the menu would then show the wrong one.
void MainGame::updatePanel() {
    engine::Node* root = rootLayer();
    auto* menu = root ? dynamic_cast<RadioMenu*>(root->getChildByTag(kToolMenuTag)) : nullptr;
    if (!menu) {
        engine::log("menu not found");
        return;
    }
    const int tag = tool == kHintTool ? kHintToolTag : tool == kCrossTool ? kCrossToolTag : kBallToolTag;
    auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag));
    if (!item) {
        engine::log("No item selected");
        return;
    }
    menu->setSelectedItem(item);
}

// ---- marking, counting and completion ----------------------------------------------------------

bool MainGame::isSameRect(const engine::Rect& a, const engine::Rect& b) {
    // Only the corner is compared, not the size. That tells the spot, ball and cross apart as long
    // as their frames begin at different places in the texture.
    return a.origin == b.origin;
}

void MainGame::onPinTouch(TouchPoint* sample) {
    const bool began = sample->status == TouchPoint::began;
    // Each gesture decides from its own first sample: one that begins where it cannot act (paused,
    // off the board) paints nothing, and nothing carries over from the gesture before, not even
    // the hole changed last.
    if (began) {
        // A gesture that ends while the game is paused returns before the closeStep at the bottom,
        // so a step it left open is closed here and does not mix with the new one.
        history.closeStep();
        dragPlaces = false;
        // Fixed for the whole gesture, because a hint changes `tool` while the finger is still
        // down.
        gestureTool = sample->secondary ? kCrossTool : tool;
        lastCol = -1;
        lastRow = -1;
    }
    if (game().isPaused) return;
    const int col = BoardGeometry::columnAt(sample->x, boardScale);
    const int row = BoardGeometry::rowAt(sample->y, boardScale, boardHeight);
    engine::log("board %d x %d: hole (%d, %d) from (%d, %d) status %d", boardWidth, boardHeight, col, row,
                sample->x, sample->y, sample->status);
    // A sample off the board is dropped, but the gesture goes on and can act again once it
    // returns.
    if (col >= 0 && col < boardWidth && row >= 0 && row < boardHeight) touchHole(col, row, began);
    if (sample->status == TouchPoint::ended) history.closeStep();
}

void MainGame::onTwoFingers(TouchLayer::TwoFingers what) {
    if (what == TouchLayer::TwoFingers::Tapped) {
        undo();
        return;
    }
    // The first finger may have marked a hole before the second came down. That mark is taken back
    // and its step leaves the history, so it can be neither undone nor redone.
    const BoardHistory::Step first = history.takeOpen();
    // If the first finger's mark solved the board, it stays.
    if (first.empty() || completed) return;
    applyStep(first, true);
}

void MainGame::touchHole(int col, int row, bool began) {
    // A hint acts on the first sample only; the rest of its gesture paints nothing, although the
    // hint has handed the ball tool back by then.
    if (gestureTool == kHintTool) {
        if (began) showHintsAt(col, row);
        return;
    }
    engine::Sprite* pin = getPin(col, row);
    // Begun on an empty hole, the gesture paints every empty hole it passes; begun on a mark, it
    // removes at most that one mark.
    if (began) dragPlaces = pin && markOf(pin) == HoleMark::Empty;
    // Within one gesture the hole changed last is left alone until another hole has been touched.
    if (col == lastCol && row == lastRow) return;
    Sound::playSFX("drop");
    lastCol = col;
    lastRow = row;
    if (!pin) return;

    const HoleMark toolMark = gestureTool == kBallTool ? HoleMark::Ball : HoleMark::Cross;
    const HoleMark shown = markOf(pin);
    bool changed = false;
    // A mark of the other kind is left alone: the cross tool does not turn a ball into a cross, so
    // the ball has to be removed first. Removal also needs the gesture's first sample, which keeps
    // a drag from wiping out marks on its way.
    if (shown == HoleMark::Empty) {
        changed = dragPlaces && setMark(col, row, toolMark);
    } else if (began && shown == toolMark) {
        changed = setMark(col, row, HoleMark::Empty);
    }
    // Every sample that reaches a hole recounts; the clues and the store only follow a change.
    if (changed) {
        afterChange();
    } else {
        checkCompletion();
    }
}

HoleMark MainGame::markOf(const engine::Sprite* pin) const {
    const engine::Rect& shown = pin->getTextureRect();
    if (isSameRect(shown, ballRect)) return HoleMark::Ball;
    if (isSameRect(shown, crossRect)) return HoleMark::Cross;
    // Whatever is neither ball nor cross counts as empty, the plain spot included.
    return HoleMark::Empty;
}

// A hole without a sprite reads as Empty, so the saving and clue loops need no null check.
HoleMark MainGame::markAt(int col, int row) const {
    const engine::Sprite* pin = getPin(col, row);
    return pin ? markOf(pin) : HoleMark::Empty;
}

bool MainGame::setMark(int col, int row, HoleMark mark) {
    engine::Sprite* pin = getPin(col, row);
    if (!pin) return false;
    // Must be read before showMark, which overwrites the only record of the old mark.
    const HoleMark before = markOf(pin);
    // Returning false tells touchHole that nothing changed, and no entry without effect enters the
    // step.
    if (before == mark) return false;
    history.record({col, row, before, mark});
    showMark(pin, mark);
    return true;
}

// Changes only what the hole shows. Recording is left to the caller, which is what lets applyStep
// use this for undo.
void MainGame::showMark(engine::Sprite* pin, HoleMark mark) {
    // A hole's actions stop only when its mark changes, so a drag back over a growing ball lets
    // it finish growing.
    if (mark == HoleMark::Empty) {
        pin->stopAllActions();
        pin->setTextureRect(spotRect);
        pin->setScale(1);
        return;
    }
    // Ends whatever still runs on the hole, such as the ripple from createHoles, whose scaling
    // would fight the growth started below.
    pin->stopAllActions();
    pin->setTextureRect(mark == HoleMark::Ball ? ballRect : crossRect);
    // The texture has already changed, so the hole counts as marked while it is still growing from
    // nothing.
    pin->setScale(0);
    pin->runAction(engine::ScaleTo::create(kPlaceDuration, boardScale * kMarkScale));
}

// Counts afresh from the sprites each time, so the totals cannot drift from what is shown. `map`
// is used only inside the loop, and pins is filled only when there is a map, so init may call this
// without one.
void MainGame::updateCount() {
    matchCount = 0;
    mismatchCount = 0;
    for (const auto& [key, pin] : pins) {
        int col = 0, row = 0;
        if (!BoardGeometry::holeOfKey(key, col, row)) continue;
        const bool ball = isSameRect(pin->getTextureRect(), ballRect);
        // A ball on a filled hole matches, and so does anything but a ball on an unfilled one, so
        // crosses are not needed to solve. A 3 x 3 board with 5 filled holes and no marks gives 4
        // matches and 5 mismatches.
        if (map->isOccupyAt(col, row) == ball) {
            ++matchCount;
        } else {
            ++mismatchCount;
        }
    }
}

void MainGame::checkCompletion() {
    updateCount();
    if (mismatchCount != 0) return;
    GameData& data = game();
    data.isSolved = true;
    // Stops the clock at the solving move, so the time recorded in showResult leaves out the
    // bursts.
    data.isPaused = true;
    completed = true;
    // A solved board starts afresh next time, and no undo reaches behind the solve.
    history.clear();
    forgetProgress();
    // The picture bursts without the keyboard's marks over it.
    if (engine::Node* cursor = rootLayer() ? rootLayer()->getChildByTag(kCursorTag) : nullptr)
        cursor->setVisible(false);
    explode();
}

// The order matters: checkCompletion sets `completed`, which turns saveProgress into a no-op.
// Saving first would store a solved board that is about to be forgotten.
void MainGame::afterChange() {
    checkCompletion();
    updateClues();
    saveProgress();
}

// Gives each filled hole a turn, row by row: its ball bursts and a dot in the picture's colour
// grows in its place. The result popup is timed by the last of these dots.
void MainGame::explode() {
    engine::Animation* burst = engine::AnimationCache::shared().getAnimation(kExplosions[ballColour]);
    if (burst) {
        burst->setDelayPerUnit(kExplodeFrameDelay);
        burst->setLoops(1);
    }
    // Counted ahead, so the loop below can recognise the last dot and hang the result on it.
    int total = 0;
    for (int row = 0; row < boardHeight; ++row)
        for (int col = 0; col < boardWidth; ++col)
            if (map->isOccupyAt(col, row) && getPin(col, row)) ++total;

    engine::Node* root = rootLayer();
    if (total == 0 || !root) {
        // A picture without a filled hole has nothing to burst.
        runAction(engine::Sequence::create(engine::DelayTime::create(kResultDelay),
                                           engine::CallFunc::create(this, &MainGame::showPauseAndResult)));
        return;
    }
    int k = 0;
    for (int row = 0; row < boardHeight; ++row) {
        for (int col = 0; col < boardWidth; ++col) {
            engine::Sprite* ball = getPin(col, row);
            if (!ball || !map->isOccupyAt(col, row)) continue;
            ++k;
            std::vector<engine::FiniteTimeAction*> bursting{
                engine::DelayTime::create(kBurstInterval * static_cast<float>(k)),
                engine::CallFunc::create(this, &MainGame::onPlayExplodeSound)};
            // Without the burst art a ball simply vanishes on its turn; sound and timing stay the
            // same.
            if (burst) bursting.push_back(engine::Animate::create(burst));
            bursting.push_back(engine::CallFuncN::create(this, &MainGame::onExploded));
            ball->runAction(engine::Sequence::create(bursting));

            // Without its art a dot still keeps the time, so the result follows all the same.
            engine::Node* dot = engine::Sprite::createWithSpriteFrameName("pin-ball-0.png");
            if (!dot) dot = engine::Node::create();
            dot->setPosition(ball->getPosition());
            dot->setColor(colourOf(map->getRGB(col, row)));
            dot->setScale(boardScale * kDotStartOfScale);
            root->addChild(dot, kDotZ);
            std::vector<engine::FiniteTimeAction*> growing{
                engine::DelayTime::create(kBurstInterval * static_cast<float>(k + kDotLag)),
                engine::EaseBackOut::create(engine::ScaleTo::create(kDotGrowth, boardScale * kMarkScale))};
            // With 10 filled holes the last dot starts at 14 / 12 s, grows for 0.4 s and waits 0.8
            // s, so the popup comes about 2.4 s after the solve.
            if (k == total) {
                growing.push_back(engine::DelayTime::create(kResultDelay));
                growing.push_back(engine::CallFunc::create(this, &MainGame::showPauseAndResult));
            }
            dot->runAction(engine::Sequence::create(growing));
            engine::log("index = %d", k);
        }
    }
}

void MainGame::onPlayExplodeSound() {
    Sound::playSFX("broken");
}

void MainGame::onExploded(engine::Node* node) {
    // Hidden and not removed: pins still refers to the sprite, and its texture still tells which
    // mark the hole holds.
    node->setOpacity(0);
}

// ---- hints, timer and pause --------------------------------------------------------------------

void MainGame::showHintsAt(int col, int row) {
    Sound::playSFX("hints");
    // A hint is a step of its own.
    history.closeStep();
    // Reveals the whole row and then the whole column. The touched hole comes up in both, but the
    // second time it already shows the truth, so it is recorded at most once.
    for (int c = 0; c < boardWidth; ++c) revealHint(getPin(c, row), c, row);
    for (int r = 0; r < boardHeight; ++r) revealHint(getPin(col, r), col, r);
    history.closeStep();
    // The ball tool comes back even when the hint was asked for by key while the cross was chosen.
    tool = kBallTool;
    updatePanel();
    afterChange();
}

void MainGame::revealHint(engine::Sprite* pin, int col, int row) {
    if (!pin) return;
    // A hint corrects as well as fills in: a ball on an unfilled hole becomes a cross, and a cross
    // on a filled one becomes a ball.
    const HoleMark truth = map->isOccupyAt(col, row) ? HoleMark::Ball : HoleMark::Cross;
    const HoleMark before = markOf(pin);
    // Holes that were already right stay out of the step, so undoing a hint leaves them as they
    // were.
    if (before != truth) history.record({col, row, before, truth});
    pin->stopAllActions();
    pin->setTextureRect(truth == HoleMark::Ball ? ballRect : crossRect);
    // Starts at full size and not at 0 as in showMark, so all the holes of both lines dip and
    // spring back alike, including those that were right before.
    pin->setScale(boardScale * kMarkScale);
    pin->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, boardScale * kHintDipScale),
        engine::EaseBackInOut::create(engine::ScaleTo::create(0.4f, boardScale * kMarkScale))));
}

void MainGame::tick(float dt) {
    GameData& data = game();
    engine::Scheduler& scheduler = engine::Director::shared().getScheduler();
    if (data.isPaused || data.isFinished) {
        // Nothing to count until a touch resumes the game or leaves the board.
        scheduler.quietFor(std::numeric_limits<double>::infinity());
        return;
    }
    data.elapsedTime += dt;
    engine::Node* root = rootLayer();
    if (auto* timer = root ? dynamic_cast<engine::LabelAtlas*>(root->getChildByTag(kTimerTag)) : nullptr)
        timer->setString(Common::createTime(data.elapsedTime));
    // The time shows whole seconds rounded up, so it next changes just past the next whole second;
    // the frames between need not come (the window's loop sleeps through them).
    constexpr double kPastTheSecond = 0.001;
    const double elapsed = data.elapsedTime;
    // At 12.3 s this asks for 13 - 12.3 + 0.001 = 0.701 s of quiet. The small extra puts the next
    // tick past the second; landing exactly on it would still show the old number.
    scheduler.quietFor(std::floor(elapsed) + 1 - elapsed + kPastTheSecond);
}

// Changes the flag and the look together. Popups are children of the board and not of the root, so
// the shader set here is not put on them.
void MainGame::setPause(bool paused) {
    game().isPaused = paused;
    if (auto* root = dynamic_cast<ShaderLayer*>(rootLayer())) root->setShader(paused);
}

void MainGame::onPause(engine::Ref*) {
    // Once the board is solved the result popup is on its way, and closing a pause popup would
    // clear the pause flag that the solve has set.
    if (completed) return;
    Sound::playSFX("click");
    PauseLayer* popup = PauseLayer::create();
    if (!popup) return;
    popup->setTarget(this, &MainGame::onPauseClose);
    // Takes away a pause popup that is still there, so that no more than one carries the tag.
    removeChildByTag(kPausePopupTag);
    addChild(popup, kPopupZ, kPausePopupTag);
    // Comes last, because the popup's close call-back is what ends this pause: had the popup
    // failed to appear, the game would stay paused.
    setPause(true);
}

void MainGame::onPauseClose(engine::Node*) {
    setPause(false);
}

void MainGame::showPauseAndResult() {
    setPause(true);
    // Holds the clock on its own, since tick stops on either flag.
    game().isFinished = true;
    Corvane::LeaderboardHelper::sharedHelper("pegloom");
    showResult();
}

void MainGame::showResult() {
    const GameData& data = game();
    const int pack = data.currentPack, chapter = data.currentChapter, piece = data.currentSubChapter;
    // The cast drops the fraction, so 83.9 s is recorded as 83.
    PLGameConfig::setRecordOnce(pack, chapter, piece, static_cast<int>(data.elapsedTime));
    PLGameConfig::setBestTime(pack, chapter, piece, static_cast<int>(data.elapsedTime));
    // A chapter of one piece is passed by this solve alone. With more pieces the next chapter is
    // unlocked only when setSubChapterPassed returns true.
    if (PLMapData::sharedInstance()->getSubCount(pack, chapter) <= 1) {
        PLGameConfig::setPuzzlePassed(pack, chapter, true);
        PLGameConfig::setPuzzleUnlock(pack, chapter + 1, true);
    } else {
        const bool allPassed = PLGameConfig::setSubChapterPassed(pack, chapter, piece, true);
        engine::log("MainGame::showResult() currSub = %i", piece);
        if (allPassed) PLGameConfig::setPuzzleUnlock(pack, chapter + 1, true);
    }
    engine::log("create result");
    ResultLayer* popup = ResultLayer::create();
    if (!popup) return;
    popup->setTarget(this, &MainGame::onResultClose);
    addChild(popup, kPopupZ);
}

void MainGame::onResultClose(engine::Node*) {}

bool MainGame::hasOpenPopup() const {
    // Looks at the children each time and keeps no flag, so the answer follows by itself when a
    // popup is removed.
    for (engine::Node* child : getChildren())
        if (dynamic_cast<PopupBaseLayer*>(child)) return true;
    return false;
}
