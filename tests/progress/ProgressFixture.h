// Test fixture for saved progress: the puzzle assets' temporary directory, with the writable
// directory (and so the key-value store) inside it, and helpers for text dictionaries and reading
// what the store has committed to disk.
#pragma once

#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/PropertyList.h"
#include "tests/support/PuzzleAssetFixture.h"

class ProgressFixture : public PuzzleAssetFixture {
protected:
    void SetUp() override {
        PuzzleAssetFixture::SetUp();
        // Before anything opens the shared store.
        engine::FileUtils::shared().setWritablePath(root_ + "/data/");
    }

    void TearDown() override {
        engine::FileUtils::shared().setWritablePath("");
        PuzzleAssetFixture::TearDown();
    }

    engine::KeyValueStore& store() { return engine::KeyValueStore::shared(); }

    // The integer under `key` as a second connection sees the store file: only what is committed.
    int committedInteger(const std::string& key, int fallback) {
        return engine::KeyValueStore(engine::FileUtils::shared().writablePath() + "pegloom.sqlite")
            .getInteger(key, fallback);
    }

    void writeTexts(const std::string& file, const engine::ValueMap& texts) {
        write(file, engine::PropertyList::toString(texts));
    }
};
