// Every test binary's main: each test starts with the engine's and the game's shared services as
// a fresh process has them, so a binary runs whole in one process as well as one test at a time.
#include <gtest/gtest.h>

#include "engine/core/EngineContext.h"

namespace {

class FreshServices : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::EngineContext::current().reset(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshServices);
    return RUN_ALL_TESTS();
}
