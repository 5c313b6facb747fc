// Test fixture: a fresh temporary directory as the only asset root, with helpers that write grid
// files into it, and a capture of the log lines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Log.h"

class PuzzleAssetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pegloom-puzzle-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        engine::FileUtils::shared().setAssetRoots({root_});
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        engine::ReleasePool::shared().drain();
        engine::setLogSink(nullptr);
        engine::FileUtils::shared().setAssetRoots({});
        std::filesystem::remove_all(root_);
    }

    // Writes `content` to `path` under the asset root, creating its directories.
    void write(const std::string& path, const std::string& content) {
        std::filesystem::path full = std::filesystem::path(root_) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
    }

    // The three files of grid `id` ("G-N" or "2-N-S") in `directory`, with a small valid grid.
    void writeGrid(const std::string& directory, const std::string& id) {
        write(directory + "/pic-" + id + ".pbm", "P1\n2 1\n1 0\n");
        write(directory + "/puzzle-" + id + ".png", "png");
        write(directory + "/res-" + id + ".pbm", "P3\n2 1 255\n1 2 3 4 5 6\n");
    }

    bool logged(const std::string& line) const {
        for (const std::string& entry : log_) {
            if (entry == line) return true;
        }
        return false;
    }

    std::string root_;
    std::vector<std::string> log_;
};
