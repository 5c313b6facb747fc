/*
 * Drives the puzzle command line in-process and judges it by its exit code and by fragments of
 * what it prints. Each test writes small grids under the fixture's root_, passes their paths to
 * run(), and searches the two captured streams. The last test reads the source tree's own assets
 * instead and compares the whole output with a checked-in file.
 */
#include "tools/puzzle/PuzzleTool.h"

#include <sstream>

#include "tests/support/PegloomProcess.h"
#include "tests/support/PuzzleAssetFixture.h"

namespace {

class PuzzleToolTest : public PuzzleAssetFixture {
protected:
    int run(const std::vector<std::string>& args) {
        // Both streams are emptied first, so a test that calls run() several times matches only
        // the latest call's text.
        out_.str("");
        err_.str("");
        return PuzzleTool::run(args, out_, err_);
    }

    // A grid with its colour file and picture, every filled hole coloured.
    void writeColouredGrid(const std::string& id, int width, int height, const std::string& cells) {
        std::string size = std::to_string(width) + " " + std::to_string(height) + "\n";
        std::string colours;
        // Gives a colour to empty holes as well, so the colour file fits whatever cells the caller
        // passes.
        for (int i = 0; i < width * height; ++i) colours += "10 20 30 ";
        write("pic/pic-" + id + ".pbm", "P1\n" + size + cells);
        write("pic/res-" + id + ".pbm", "P3\n" + size + "255\n" + colours);
        write("pic/puzzle-" + id + ".png", "png");
    }

    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(PuzzleToolTest, WithoutACommandAndPathsPrintsUsage) {
    EXPECT_EQ(run({}), PuzzleTool::kUsage);
    // The command is known but has no path; the next call has enough arguments but an unknown
    // command. Both must end in usage.
    EXPECT_EQ(run({"check"}), PuzzleTool::kUsage);
    EXPECT_EQ(run({"render", "x"}), PuzzleTool::kUsage);
    EXPECT_NE(err_.str().find("usage: pegloom-puzzle check PATH..."), std::string::npos);
}

TEST_F(PuzzleToolTest, AUniqueGridPassesAndItsCluesArePrinted) {
    // Row 1 0 1 has the runs 1 1 and row 1 1 1 the run 3; down the columns the runs are 2, 1 and
    // 2, which makes 5 filled holes.
    writeColouredGrid("0-0", 3, 2, "1 0 1\n1 1 1\n");
    EXPECT_EQ(run({"check", root_ + "/pic/pic-0-0.pbm"}), PuzzleTool::kAllPassed);
    const std::string text = out_.str();
    EXPECT_NE(text.find("3 x 2, size class 0, 5 filled"), std::string::npos) << text;
    EXPECT_NE(text.find("rows: 1 1 | 3"), std::string::npos) << text;
    EXPECT_NE(text.find("columns: 2 | 1 | 2"), std::string::npos) << text;
    EXPECT_NE(text.find("unique, solved by line logic"), std::string::npos) << text;
    EXPECT_NE(text.find("1 grids checked, 0 failed"), std::string::npos) << text;
}

TEST_F(PuzzleToolTest, APackDirectoryIsCheckedChapterByChapterAndFailuresSetTheExitCode) {
    writeColouredGrid("0-0", 3, 2, "1 0 1\n1 1 1\n");
    writeColouredGrid("0-1", 2, 2, "1 0\n0 1\n");  // the mirrored diagonal fits the same clues
    EXPECT_EQ(run({"check", root_ + "/pic"}), PuzzleTool::kSomeFailed);
    const std::string text = out_.str();
    // The title and the grid's name must be adjacent lines. The name starts at the pack folder
    // because the folder's parent serves as asset root.
    EXPECT_NE(text.find("chapter 1\npic/pic-0-1.pbm"), std::string::npos) << text;
    EXPECT_NE(text.find("several solutions, NOT solved by line logic"), std::string::npos) << text;
    EXPECT_NE(text.find("line logic stops at:\n    ??\n    ??\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2 grids checked, 1 failed"), std::string::npos) << text;
}

TEST_F(PuzzleToolTest, UnreadableUncolouredOrMissingGridsFail) {
    // A width of 30 is over the limit of 12, so the grid is not parsed and the parser's own log
    // line must appear under it.
    write("pic/pic-0-0.pbm", "P1\n30 2\n");
    EXPECT_EQ(run({"check", root_ + "/pic/pic-0-0.pbm"}), PuzzleTool::kSomeFailed);
    EXPECT_NE(out_.str().find("cannot be read"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("log: width and height must be 1 to 12"), std::string::npos) << out_.str();

    // No colour file is written for this id, so both filled holes count as uncoloured.
    write("pic/pic-0-1.pbm", "P1\n2 1\n1 1\n");
    EXPECT_EQ(run({"check", root_ + "/pic/pic-0-1.pbm"}), PuzzleTool::kSomeFailed);
    EXPECT_NE(out_.str().find("2 filled holes without a colour"), std::string::npos) << out_.str();

    write("pic/pic-0-2.pbm", "P1\n2 1\n0 0\n");
    write("pic/res-0-2.pbm", "P3\n2 1 255\n");
    EXPECT_EQ(run({"check", root_ + "/pic/pic-0-2.pbm"}), PuzzleTool::kSomeFailed);
    EXPECT_NE(out_.str().find("no filled hole"), std::string::npos) << out_.str();

    // An empty pack folder yields no grid that could fail, yet the exit code must still report
    // failure.
    std::filesystem::create_directories(root_ + "/pic/animal");
    EXPECT_EQ(run({"check", root_ + "/pic/animal"}), PuzzleTool::kSomeFailed);
    EXPECT_NE(out_.str().find("no puzzles found"), std::string::npos) << out_.str();
}

// The bounds file installed with the leaderboard service names every board of the catalogue.
TEST_F(PuzzleToolTest, TheShippedScoreBoundsAreTheCataloguesBoards) {
    ASSERT_EQ(run({"score-bounds", std::string(PEGLOOM_SOURCE_DIR) + "/assets"}), PuzzleTool::kAllPassed)
        << err_.str();
    const std::string printed = out_.str();
    for (const char* board : {"\"p0_c0_s0\"", "\"p1_c0_s0\"", "\"p3_c26_s3\""})
        EXPECT_NE(printed.find(board), std::string::npos) << board;
    // Compares the text exactly, so a change of indentation or board order fails here just as a
    // changed board does.
    EXPECT_EQ(printed,
              testing_support::readWholeFile(PEGLOOM_SOURCE_DIR "/dist/leaderboard-score-bounds.json"))
        << "the catalogue changed: build/pegloom-puzzle score-bounds assets > "
           "dist/leaderboard-score-bounds.json";
    EXPECT_EQ(run({"score-bounds", "/nonexistent"}), PuzzleTool::kSomeFailed);
    EXPECT_NE(err_.str().find("no puzzles found"), std::string::npos);
}

}  // namespace
