/*
 * Checks how named animations get from property lists into the shared cache, both from a parsed
 * dictionary and from a file. A valid list has to yield its frames, delay and loop count, while a
 * faulty one must be refused as a whole, with one logged line and an unchanged count. Image names
 * in the lists are looked up among the frames the fixture has put in the sprite-frame cache, so
 * "a0.png" resolves and "nope.png" doesn't.
 */
#include "engine/anim/AnimationCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AnimationFixture.h"
#include "engine/io/PropertyList.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::AnimationCache;
using engine::PropertyList;

// Wraps the body in the root dictionary. animations() goes one level deeper and puts its entries
// under the "animations" key.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body +
           "</dict></plist>";
}

std::string animations(const std::string& entries) {
    return plist("<key>animations</key><dict>" + entries + "</dict>");
}

// "spin" names its frames out of numerical order, so a reader that sorted them would be caught.
// "still" writes its delay as an integer and leaves out the loops, which then count as 1.
const char* const kGood =
    "<key>spin</key><dict><key>frames</key><array><string>a2.png</string><string>a0.png</string></array>"
    "<key>delay</key><real>0.05</real><key>loops</key><integer>3</integer></dict>"
    "<key>still</key><dict><key>frames</key><array><string>a1.png</string></array>"
    "<key>delay</key><integer>1</integer></dict>";

using AnimationCacheTest = AnimationFixture;

TEST_F(AnimationCacheTest, ReadsNamedAnimationsWithTheirFramesDelayAndLoops) {
    AnimationCache& cache = AnimationCache::shared();
    ASSERT_TRUE(cache.addAnimationsWithDictionary(PropertyList::readString(animations(kGood)), "test"));
    // An exact count relies on the shared cache being empty when the test begins.
    EXPECT_EQ(cache.animationCount(), 2u);
    engine::Animation* spin = cache.getAnimation("spin");
    // Ends the test on null, because the lines below use the pointer.
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->getFrames().size(), 2u);
    // Compares pointers: the animation has to hold the cached frame itself, not an equal copy.
    EXPECT_EQ(spin->getFrames()[0].get(), frame(2));
    EXPECT_EQ(spin->getFrames()[1].get(), frame(0));
    EXPECT_FLOAT_EQ(spin->getDelayPerUnit(), 0.05f);
    EXPECT_EQ(spin->getLoops(), 3u);
    EXPECT_EQ(cache.getAnimation("still")->getLoops(), 1u);
    EXPECT_EQ(cache.getAnimation("missing"), nullptr);
}

TEST_F(AnimationCacheTest, ABrokenFileAddsNothingAndLogsOneLine) {
    // Valid pieces, so that a case built from them fails for its own fault and not for something
    // else it lacks.
    const std::string frames = "<key>frames</key><array><string>a0.png</string></array>";
    const std::string delay = "<key>delay</key><real>0.1</real>";
    // The faults go from the outside in: the "animations" key, the entry, its frames, its delay,
    // its loops and the names of the images.
    const std::string cases[] = {
        plist(""),
        plist("<key>animations</key><array/>"),
        animations(""),
        animations("<key>x</key><string>a0.png</string>"),
        animations("<key>x</key><dict>" + delay + "</dict>"),
        animations("<key>x</key><dict><key>frames</key><array/>" + delay + "</dict>"),
        animations("<key>x</key><dict>" + frames + "</dict>"),
        animations("<key>x</key><dict>" + frames + "<key>delay</key><real>0</real></dict>"),
        animations("<key>x</key><dict>" + frames + "<key>delay</key><string>0.1</string></dict>"),
        animations("<key>x</key><dict>" + frames + delay + "<key>loops</key><integer>0</integer></dict>"),
        animations("<key>x</key><dict><key>frames</key><array><integer>1</integer></array>" + delay +
                   "</dict>"),
        // One good animation does not get in when another names a frame the cache lacks.
        animations(std::string(kGood) +
                   "<key>y</key><dict><key>frames</key><array><string>nope.png</string>" + "</array>" +
                   delay + "</dict>"),
    };
    const size_t before = AnimationCache::shared().animationCount();
    for (const std::string& text : cases) {
        // A new capture for each text keeps the messages of earlier ones out of the count.
        LogCapture log;
        EXPECT_FALSE(
            AnimationCache::shared().addAnimationsWithDictionary(PropertyList::readString(text), "bad"))
            << text;
        EXPECT_EQ(log.lines.size(), 1u) << text;
        EXPECT_EQ(AnimationCache::shared().animationCount(), before) << text;
    }
}

TEST_F(AnimationCacheTest, LoadsFromAFileAndLogsOneLineForAMissingOrMalformedOne) {
    TemporaryDirectory dir;
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the cache reads the file.
    std::ofstream(dir.path + "good.plist") << animations(kGood);
    // Cut off inside an element, so this file fails in parsing, not on its content.
    std::ofstream(dir.path + "broken.plist") << "<plist><dict><key>animations";
    AnimationCache& cache = AnimationCache::shared();
    EXPECT_TRUE(cache.addAnimationsWithFile(dir.path + "good.plist"));
    EXPECT_EQ(cache.animationCount(), 2u);
    for (const char* name : {"missing.plist", "broken.plist"}) {
        LogCapture log;
        EXPECT_FALSE(cache.addAnimationsWithFile(dir.path + name));
        EXPECT_EQ(log.lines.size(), 1u) << name;
    }
    // The failed loads must leave the two animations from the good file in place.
    EXPECT_EQ(cache.animationCount(), 2u);
}

}  // namespace
