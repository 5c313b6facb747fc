// SelectionFixture: the shipped assets and atlases on a running director, a progress store of the
// test's own, the sounds recorded by the silent audio backend, and where the chapter boxes stand
// on screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Common.h"
#include "app/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "menus/PLSelectionMenu.h"
#include "puzzle/PLMapData.h"
#include "tests/menus/MenuScreenFixture.h"
#include "tests/support/TemporaryDirectory.h"

class SelectionFixture : public MenuScreenFixture {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setWritablePath(data_.path);
        MenuScreenFixture::SetUp();
        Common::loadInGame(scene());
        Sound::registerSFX("click", "sound/click.wav");
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        audio_ = backend.get();
        engine::Audio::shared().setBackend(std::move(backend));
    }

    // The centre of chapter `chapter`'s box while its page is shown.
    static engine::Vec2 boxCentre(int chapter) {
        const engine::Size visible = Common::getVisibleSize();
        const float s = PLSelectionMenu::gridSpacing(visible);
        const engine::Vec2 origin = PLSelectionMenu::gridOrigin(visible);
        const int onPage = chapter % (PLSelectionMenu::kColumns * PLSelectionMenu::kRows);
        return {origin.x + static_cast<float>(onPage % PLSelectionMenu::kColumns) * s,
                visible.height - origin.y - static_cast<float>(onPage / PLSelectionMenu::kColumns) * s};
    }
    static int pageOf(int chapter) { return chapter / (PLSelectionMenu::kColumns * PLSelectionMenu::kRows); }
    // The first four-part chapter of `pack`, or -1.
    static int firstFourPart(int pack) {
        const PLMapData* catalogue = PLMapData::sharedInstance();
        for (int i = 0; i < catalogue->getCount(pack); ++i)
            if (catalogue->getSubCount(pack, i) >= 2) return i;
        return -1;
    }

    int clicks() const {
        int count = 0;
        for (const std::string& entry : audio_->entries()) count += entry == "effect sound/click.wav";
        return count;
    }

    TemporaryDirectory data_;
    engine::SilentAudioBackend* audio_ = nullptr;
};
