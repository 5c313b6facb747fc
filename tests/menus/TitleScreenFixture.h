// TitleScreenFixture: a running director with the shipped assets for the main menu, its settings
// popup and the tutorial: a fresh store in a temporary directory, a recording host, the silent
// sound backend (whose requests the test reads) and stand-ins for the scenes they switch to.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "app/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/TransitionScene.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "tests/menus/MenuScreenFixture.h"
#include "tests/publisher/RecordingHostFixture.h"
#include "tests/support/TemporaryDirectory.h"

class TitleScreenFixture : public MenuScreenFixture, protected testing_support::RecordingHostFixture {
protected:
    void SetUp() override {
        // Before anything opens the shared store.
        engine::FileUtils::shared().setWritablePath(data_.path + "/");
        auto audio = std::make_unique<engine::SilentAudioBackend>();
        audio_ = audio.get();
        engine::Audio::shared().setBackend(std::move(audio));
        Sound::registerSFX("click", "sound/click.wav");
        Sound::registerBGM("menu", "sound/music_bg.mp3");
        MenuScreenFixture::SetUp();
    }
    void TearDown() override {
        MenuScreenFixture::TearDown();
        engine::Audio::shared().setBackend(nullptr);
        engine::FileUtils::shared().setWritablePath("");
    }

    // Stand-ins for every scene but the ones given, which register their real screens.
    static void standInsBut(std::initializer_list<int> real) {
        for (int id = 0; id <= SceneManager::SCENE_TUTORIAL; ++id)
            if (std::find(real.begin(), real.end(), id) == real.end())
                SceneManager::sharedSceneManager()->registerScene(new StandInScene(id));
    }

    // The scene on screen, or the one a running transition leads to.
    engine::Scene* shownScene() {
        engine::Scene* running = director().getRunningScene();
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) return transition->inScene();
        return running;
    }

    int clicks() const {
        const auto& entries = audio_->entries();
        return static_cast<int>(std::count(entries.begin(), entries.end(), "effect sound/click.wav"));
    }
    bool hostCalled(const std::string& method) const {
        const auto& lookups = host_->lookups();
        return std::any_of(lookups.begin(), lookups.end(), [&](const std::string& lookup) {
            return lookup.find("." + method + "(") != std::string::npos;
        });
    }

    TemporaryDirectory data_;
    engine::SilentAudioBackend* audio_ = nullptr;
};
