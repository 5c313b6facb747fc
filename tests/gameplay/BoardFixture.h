// BoardFixture: a real board of a catalogued puzzle as the running scene, with the game's atlases,
// the sounds recorded by the silent audio backend, and touches aimed at holes by their places.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Common.h"
#include "app/SceneWithLayer.h"
#include "app/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/FileUtils.h"
#include "gameplay/BoardGeometry.h"
#include "gameplay/MainGame.h"
#include "progress/GameData.h"
#include "puzzle/PLMapData.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/TemporaryDirectory.h"

namespace board_testing {

// Chapters of pack 0 by board size.
constexpr int kPlus3x3 = 0;  // 3 x 3, a plus: row 1 and column 1 filled
constexpr int kFirst5x5 = 1;
constexpr int kFirst8x8 = 7;
constexpr int kFirst12x12 = 14;

// The countdown's end: the last digit's sequence lasts 3.9 s.
constexpr float kCountdown = 3.9f;

enum class Mark { Empty, Ball, Cross, Other };

using Hole = std::pair<int, int>;

// The effects the board plays, as the application registers them.
inline const std::map<std::string, std::string> kSounds{{"click", "sound/click.wav"},
                                                        {"countdown", "sound/countdown.wav"},
                                                        {"drop", "sound/drop.wav"},
                                                        {"hints", "sound/hints.wav"},
                                                        {"broken", "sound/broken.mp3"}};

class BoardFixture : public testing_support::DirectorFixture {
protected:
    void SetUp() override {
        // A solve stores its flags and record: in a store of the test's own.
        engine::FileUtils::shared().setWritablePath(data_.path);
        DirectorFixture::SetUp();
        engine::FileUtils::shared().setAssetRoots({PEGLOOM_SOURCE_DIR "/assets"});
        for (const auto& [name, path] : kSounds) Sound::registerSFX(name, path);
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        audio_ = backend.get();
        engine::Audio::shared().setBackend(std::move(backend));
    }

    // A new board for pack 0's `chapter` as the running scene, entered (the countdown starts).
    MainGame* open(int chapter) {
        GameData::sharedGameData()->setPuzzle(0, chapter, 0);
        return enter();
    }
    // A new board for whatever GameData holds.
    MainGame* enter() {
        engine::Scene* board = MainGame::scene();
        EXPECT_TRUE(board);
        director().replaceScene(board);
        step();
        board_ = dynamic_cast<MainGame*>(board->getChildByTag(kScreenLayerTag));
        return board_;
    }
    // Opens the board and waits out the countdown.
    MainGame* play(int chapter) {
        open(chapter);
        step(kCountdown + 2 * kDt);
        return board_;
    }

    engine::Vec2 holeAt(Hole hole) const {
        return BoardGeometry::holePosition(Common::getVisibleCenter(), board_->getBoardScale(), hole.first,
                                           hole.second);
    }
    void tapHole(Hole hole) {
        const engine::Vec2 at = holeAt(hole);
        tap(at.x, at.y);
    }
    // Down on the first hole, through the others, up on the last.
    void drag(const std::vector<Hole>& holes) {
        for (size_t i = 0; i < holes.size(); ++i) {
            const engine::Vec2 at = holeAt(holes[i]);
            touch(i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved, at.x, at.y);
        }
        const engine::Vec2 end = holeAt(holes.back());
        touch(engine::TouchPhase::Ended, end.x, end.y);
    }
    void useTool(int tool) {
        if (tool == MainGame::kCrossTool) board_->onCross(nullptr);
        if (tool == MainGame::kBallTool) board_->onPencil(nullptr);
        if (tool == MainGame::kHintTool) board_->onHints(nullptr);
    }

    Mark markAt(Hole hole) const {
        const engine::Sprite* pin = board_->getPin(hole.first, hole.second);
        if (!pin) return Mark::Other;
        const engine::Vec2 shown = pin->getTextureRect().origin;
        if (shown == board_->getSpotRect().origin) return Mark::Empty;
        if (shown == board_->getBallRect().origin) return Mark::Ball;
        if (shown == board_->getCrossRect().origin) return Mark::Cross;
        return Mark::Other;
    }
    bool filled(Hole hole) const { return board_->getMap()->isOccupyAt(hole.first, hole.second); }
    std::vector<Hole> holes(bool wantFilled) const {
        std::vector<Hole> found;
        for (int row = 0; row < board_->getBoardHeight(); ++row)
            for (int col = 0; col < board_->getBoardWidth(); ++col)
                if (filled({col, row}) == wantFilled) found.push_back({col, row});
        return found;
    }
    // Drops a ball in every filled hole but the ones listed, one tap each.
    void ballEveryFilledHoleBut(const std::vector<Hole>& left) {
        for (const Hole& hole : holes(true))
            if (std::find(left.begin(), left.end(), hole) == left.end()) tapHole(hole);
    }

    // How often the effect `name` was played since the start or the last forgetSounds().
    int played(const std::string& name) {
        const std::string entry = "effect " + kSounds.at(name);
        int count = 0;
        for (size_t i = seenEntries_; i < audio_->entries().size(); ++i)
            count += audio_->entries()[i] == entry;
        return count;
    }
    void forgetSounds() { seenEntries_ = audio_->entries().size(); }

    engine::Node* root() const { return board_->getChildByTag(MainGame::kRootTag); }
    GameData& data() const { return *GameData::sharedGameData(); }

    TemporaryDirectory data_;
    MainGame* board_ = nullptr;
    engine::SilentAudioBackend* audio_ = nullptr;
    size_t seenEntries_ = 0;
};

}  // namespace board_testing
