/*
 * Builds the board's scenery as children of one root node and later animates those same children,
 * finding them again by tag. Several pieces are built in the state the intro starts from: title
 * and number box above the screen, bottom panel below it, pin board and tool buttons at scale 0.
 * The intro therefore needs a root that has been through build, and it passes over a piece whose
 * art was missing. The countdown runs apart from this on the board itself, and its last digit
 * starts the game.
 */
#include "gameplay/BoardLayout.h"

#include <vector>

#include "app/Common.h"
#include "engine/actions/Actions.h"
#include "engine/core/StringFormat.h"
#include "engine/gfx/LabelAtlas.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "gameplay/MainGame.h"
#include "gameplay/PieceLabel.h"
#include "gameplay/TouchLayer.h"
#include "menus/RadioMenu.h"
#include "progress/GameData.h"

namespace {

using engine::Vec2;

const Vec2 kBottomLeft(0, 0);
const Vec2 kTopLeft(0, 1);
const Vec2 kBottomCentre(0.5f, 0);
const Vec2 kMidRight(1, 0.5f);
const engine::Color3B kTimerColour{70, 180, 174};
const char* const kNumberFont = "fonts/DreamOfMe.ttf";
// The puzzle number's font size as a share of its box's height: a box 100 high gets a size of 70.
constexpr float kNumberSizeOfBox = 0.7f;
// The pin board sits 50 units right of the centre; the touch square lies centred on it.
constexpr float kPinBoardOffsetX = 50;
constexpr float kPinBoardWidth = 460;
constexpr float kTitleX = 10;
// Where the title comes to rest: on a screen 1000 high its bottom edge stops at 850.
constexpr float kTitleHeightOfScreen = 0.85f;

// Animation steps are counted in 24ths of a second.
constexpr float twentyFourths(float n) {
    // Eight steps, for example, are 8 / 24, a third of a second.
    return n / 24;
}

// Adds a sprite of a cached frame; nullptr (nothing added) when the frame is missing.
engine::Sprite* addFrame(engine::Node* parent, const char* frame, Vec2 position, int z = 0,
                         int tag = engine::Node::kInvalidTag) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z, tag);
    return sprite;
}

engine::MenuItemSprite* frameButton(const char* normal, const char* selected,
                                    const engine::MenuCallback& target) {
    return engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName(normal),
                                          engine::Sprite::createWithSpriteFrameName(selected), target);
}

// Adds one tool button at scale 0, so it stays out of sight until popTool grows it. The tag is
// what popTool and MainGame::updatePanel find it by.
void addTool(RadioMenu* menu, const char* normal, const char* selected, const engine::MenuCallback& target,
             Vec2 position, int tag) {
    engine::MenuItemSprite* item = frameButton(normal, selected, target);
    if (!item) return;
    item->setPosition(position);
    item->setScale(0);
    menu->addChild(item, 0, tag);
}

// Stands the title's bottom edge on the top of the screen, so it starts out of sight, and puts the
// box against its right edge. Each piece is placed from the one before, so without a title there
// is no box, and without a box no number.
void addTitle(engine::Node* root, engine::Size screen) {
    engine::Sprite* title =
        addFrame(root, GameData::sharedGameData()->getStaticText("puzzle_text.png").c_str(),
                 {kTitleX, screen.height}, 0, MainGame::kTitleTag);
    if (!title) return;
    title->setAnchorPoint(kBottomLeft);
    engine::Sprite* box = addFrame(
        root, "box_level.png", {title->getPositionX() + title->getContentSize().width, title->getPositionY()},
        0, MainGame::kNumberBoxTag);
    if (!box) return;
    box->setAnchorPoint(kBottomLeft);
    PieceLabel::addTo(box);
    const engine::Size boxSize = box->getContentSize();
    // Chapters count from 0 in the game data and from 1 on screen: chapter 4 is shown as 5.
    engine::LabelTTF* number =
        engine::LabelTTF::create(engine::formatString("%i", GameData::sharedGameData()->currentChapter + 1),
                                 kNumberFont, boxSize.height * kNumberSizeOfBox);
    number->setAnchorPoint({0.5f, 0.5f});
    // The number is a sibling of the box and not its child, so its centre is worked out in the
    // root's space, and playIntro has to move it separately.
    number->setPosition(box->getPositionX() + boxSize.width / 2, box->getPositionY() + boxSize.height / 2);
    root->addChild(number, 0, MainGame::kPuzzleNumberTag);
}

// The menu sits at (0, 0) so that the button's position can be given in the root's own
// coordinates.
void addPauseButton(MainGame* board, engine::Node* root, Vec2 centre) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    root->addChild(menu, MainGame::kMenuZ, MainGame::kPauseMenuTag);
    engine::MenuItemSprite* pause = frameButton("button_pause.png", "button_pause_a.png",
                                                engine::MenuCallback(board, &MainGame::onPause));
    if (!pause) return;
    pause->setAnchorPoint(kMidRight);
    pause->setPosition(2 * centre.x, centre.y + 510);
    menu->addChild(pause, 0, MainGame::kPauseItemTag);
}

// Shows the time already in GameData. On a resumed board that is the saved time, because
// MainGame::init sets it before it calls build.
void addTimer(engine::Node* root, Vec2 centre, engine::Size screen) {
    engine::LabelAtlas* timer = Common::createTimeLabel(GameData::sharedGameData()->elapsedTime);
    if (!timer) return;
    timer->setColor(kTimerColour);
    timer->setPosition(centre.x + 80, screen.height * 0.9f);
    root->addChild(timer, MainGame::kTimerZ, MainGame::kTimerTag);
}

void addToolMenu(MainGame* board, engine::Node* root, Vec2 centre) {
    RadioMenu* tools = RadioMenu::create();
    tools->setPosition(0, 0);
    root->addChild(tools, MainGame::kMenuZ, MainGame::kToolMenuTag);
    addTool(tools, "button_bubbles-a.png", "button_bubbles-b.png", {board, &MainGame::onPencil},
            {centre.x - 178, centre.y - 315}, MainGame::kBallToolTag);
    addTool(tools, "button_hints-a.png", "button_hints-b.png", {board, &MainGame::onHints},
            {centre.x - 12, centre.y - 318}, MainGame::kHintToolTag);
    addTool(tools, "button_cross-a.png", "button_cross-b.png", {board, &MainGame::onCross},
            {centre.x + 160, centre.y - 324}, MainGame::kCrossToolTag);
    // A button whose art is missing was never added, so the ball is looked up before it is
    // selected.
    if (auto* ball = dynamic_cast<engine::MenuItem*>(tools->getChildByTag(MainGame::kBallToolTag)))
        tools->setSelectedItem(ball);
}

// One sprite of the countdown: shows at `second`, grows, and goes 0.9 s later; `last` then also
// starts the game.
void addCountdownDigit(MainGame* board, const char* frame, float second, bool last) {
    engine::Sprite* digit = engine::Sprite::createWithSpriteFrameName(frame);
    if (!digit) return;
    // All three digits are added and started together; each stays hidden until its own delay of 1,
    // 2 or 3 seconds has run out.
    digit->setVisible(false);
    digit->setScale(0.2f);
    digit->setPosition(Common::getVisibleCenter());
    std::vector<engine::FiniteTimeAction*> steps{
        engine::DelayTime::create(second),
        engine::Show::create(),
        engine::CallFunc::create(board, &MainGame::onPlayCountSound),
        engine::ScaleTo::create(0.1f, 1),
        engine::DelayTime::create(0.8f),
    };
    // Comes after the last delay, so play begins 3 + 0.1 + 0.8 = 3.9 s in, and before RemoveSelf,
    // which takes away the node that runs this sequence.
    if (last) steps.push_back(engine::CallFunc::create(board, &MainGame::onStart));
    steps.push_back(engine::RemoveSelf::create());
    board->addChild(digit, MainGame::kCountdownZ);
    digit->runAction(engine::Sequence::create(steps));
}

// Lets the intro name a piece that was not built; its action is then not run.
void run(engine::Node* node, engine::Action* action) {
    if (node) node->runAction(action);
}

// The tool buttons pop in one after another.
void popTool(engine::Node* tools, int tag, float delay) {
    if (!tools) return;
    // After the delay the button overshoots to 1.2 and settles at 1, which takes 6 / 24 = 0.25 s.
    run(tools->getChildByTag(tag), engine::Sequence::create(engine::DelayTime::create(delay),
                                                            engine::ScaleTo::create(twentyFourths(4), 1.2f),
                                                            engine::ScaleTo::create(twentyFourths(2), 1)));
}

}  // namespace

void BoardLayout::build(MainGame* board, engine::Node* root) {
    const Vec2 centre = Common::getVisibleCenter();
    const engine::Size screen = Common::getVisibleSize();

    addFrame(root, "popup_bg_b.png", centre);
    if (engine::Sprite* star = addFrame(root, "bg_star.png", {0, screen.height}))
        star->setAnchorPoint(kTopLeft);
    addTitle(root, screen);
    addPauseButton(board, root, centre);
    addTimer(root, centre, screen);
    if (engine::Sprite* pinBoard = addFrame(root, "pinboard.png", {centre.x + kPinBoardOffsetX, centre.y},
                                            MainGame::kPinBoardZ, MainGame::kPinBoardTag))
        pinBoard->setScale(0);

    TouchLayer* touches = TouchLayer::create();
    touches->setTarget(board, &MainGame::onPinTouch);
    touches->setTwoFingerTarget(board, &MainGame::onTwoFingers);
    // The layer is placed by its corner, so half its side is taken off to centre it on the pin
    // board. MainGame turns offsets from this corner into columns and rows, so moving the layer
    // alone would shift touches away from the holes.
    touches->setPosition(centre.x + kPinBoardOffsetX - TouchLayer::kSide / 2,
                         centre.y - TouchLayer::kSide / 2);
    root->addChild(touches, MainGame::kTouchLayerZ, MainGame::kTouchLayerTag);

    if (engine::Sprite* panel =
            addFrame(root, "bg_ingame.png", {centre.x, -275}, 0, MainGame::kBottomPanelTag))
        panel->setAnchorPoint(kBottomCentre);
    addToolMenu(board, root, centre);
}

void BoardLayout::playCountdown(MainGame* board) {
    addCountdownDigit(board, "pegloom_t_3.png", 1, false);
    addCountdownDigit(board, "pegloom_t_2.png", 2, false);
    addCountdownDigit(board, "pegloom_t_1.png", 3, true);
}

// Starts all the sequences at once; only their leading delays set the order, from the title at 0
// to the cross button at 19 / 24 s.
void BoardLayout::playIntro(engine::Node* root) {
    const Vec2 centre = Common::getVisibleCenter();
    const float top = Common::getVisibleSize().height * kTitleHeightOfScreen;
    engine::Node* title = root->getChildByTag(MainGame::kTitleTag);
    engine::Node* box = root->getChildByTag(MainGame::kNumberBoxTag);
    // A missing title or box counts as size 0, so the pieces that do exist still get a place to
    // go.
    const float titleWidth = title ? title->getContentSize().width : 0;
    const engine::Size boxSize = box ? box->getContentSize() : engine::Size();

    run(title, engine::MoveTo::create(twentyFourths(5), {kTitleX, top}));
    run(box, engine::Sequence::create(engine::DelayTime::create(twentyFourths(2)),
                                      engine::MoveTo::create(twentyFourths(5), {titleWidth + kTitleX, top})));
    // Has the box's delay and duration and aims at the box's final centre, so number and box
    // travel as one.
    run(root->getChildByTag(MainGame::kPuzzleNumberTag),
        engine::Sequence::create(
            engine::DelayTime::create(twentyFourths(2)),
            engine::MoveTo::create(twentyFourths(5),
                                   {titleWidth + kTitleX + boxSize.width / 2, top + boxSize.height / 2})));
    if (engine::Node* pinBoard = root->getChildByTag(MainGame::kPinBoardTag)) {
        // Settles at 460 units wide whatever the art's size.
        const float width = pinBoard->getContentSize().width;
        // Art 920 units wide ends at 460 / 920 = 0.5 after swelling to 1.2; art of width 0 ends at
        // 1, which avoids a division by zero.
        pinBoard->runAction(engine::Sequence::create(
            engine::DelayTime::create(twentyFourths(4)), engine::ScaleTo::create(twentyFourths(8), 1.2f),
            engine::ScaleTo::create(twentyFourths(3), width > 0 ? kPinBoardWidth / width : 1)));
    }
    // Rises 25 units too far, then drops back to the bottom edge.
    run(root->getChildByTag(MainGame::kBottomPanelTag),
        engine::Sequence::create(engine::DelayTime::create(twentyFourths(10)),
                                 engine::MoveTo::create(twentyFourths(3), {centre.x, 25}),
                                 engine::MoveTo::create(twentyFourths(3), {centre.x, 0})));
    engine::Node* tools = root->getChildByTag(MainGame::kToolMenuTag);
    // The pin board takes 4 + 8 + 3 = 15 steps, so the first button pops just as it settles.
    popTool(tools, MainGame::kBallToolTag, twentyFourths(15));
    popTool(tools, MainGame::kHintToolTag, twentyFourths(17));
    popTool(tools, MainGame::kCrossToolTag, twentyFourths(19));
}
