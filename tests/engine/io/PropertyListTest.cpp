/*
 * Checks the conversion between XML property lists and ValueMap in both directions, through
 * strings and through files. Round trips compare kinds as well as contents, and a hand-written
 * list covers forms such as CDATA, dates and repeated keys. Small builders produce text that is
 * too deep, cut off or random for the parameterised test. Input that cannot be read has one
 * contract throughout: an empty dictionary and exactly one log line, counted by LogCapture.
 */
#include "engine/io/PropertyList.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/io/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemporaryDirectory.h"

namespace {

using engine::PropertyList;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Every kind, nested, with the texts XML is touchy about.
ValueMap sample() {
    // Empty containers sit beside filled ones, so an empty array or dictionary must come back as
    // itself and not vanish.
    ValueMap inner{{"flag", false}, {"list", ValueVector{1, "two", 3.5, ValueVector{}, ValueMap{}}}};
    // The edges matter here: both ends of the int range, 0.1 which needs enough digits to read
    // back equal, text made only of spaces, and carriage returns, which an XML reader turns into
    // plain newlines unless they are written as character references.
    return {
        {"yes", true},
        {"no", false},
        {"zero", 0},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"tenth", 0.1},
        {"huge", 1e300},
        {"negative", -2.25},
        {"markup", "<a href=\"x\">&amp;</a> ]]> 'q'"},
        {"thai", "ภาพปริศนา"},
        {"spaces", "   "},
        {"padded", "\n  two lines \n"},
        {"windows", "line\r\nend\r"},
        {"empty", ""},
        {"", "empty key"},
        {"inner", inner},
        {"deeper", ValueMap{{"a", ValueMap{{"b", ValueVector{ValueMap{{"c", 7}}}}}}}},
    };
}

TEST(PropertyList, WrittenTextReadsBackTheSame) {
    std::string text = PropertyList::toString(sample());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
    EXPECT_NE(text.find("<plist version=\"1.0\">"), std::string::npos);
    LogCapture log;
    // Equality includes the kind, so 0 may not come back as false, nor a real as an integer.
    EXPECT_EQ(PropertyList::readString(text), sample());
    EXPECT_TRUE(log.lines.empty());
}

TEST(PropertyList, FileRoundTripThroughFileUtilsLeavesNullsOut) {
    TemporaryDirectory dir;
    ValueMap dict = sample();
    // A property list has no element for null, so the entry is dropped on writing and erased below
    // from the expected map.
    dict["nothing"] = Value();
    std::string path = dir.path + "saved";
    ASSERT_TRUE(engine::FileUtils::shared().writeDictionary(dict, path));
    dict.erase("nothing");
    EXPECT_EQ(engine::FileUtils::shared().dictionaryFromFile(path), dict);
    // Written again over the old file: replaced whole, no temporary left behind.
    ASSERT_TRUE(PropertyList::writeFile({{"only", "this"}}, path));
    EXPECT_EQ(PropertyList::readFile(path), (ValueMap{{"only", "this"}}));
    // Counts the directory's entries: only the saved file may remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST(PropertyList, ReadsHandWrittenFiles) {
    // Mixes forms a person might type: spaces and a plus sign around integers, a real without a
    // decimal point, CDATA and a date.
    const char* text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!-- exported by hand -->
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>ball.png</key>
        <dict>
            <key>frame</key> <string>{{2,2},{64,64}}</string>
            <key>rotated</key> <false/>
        </dict>
    </dict>
    <key>count</key> <integer> -12 </integer>
    <key>big</key> <integer>+9999999999</integer>
    <key>scale</key> <real>2</real>
    <key>raw</key> <string><![CDATA[<not markup>]]></string>
    <key>when</key> <date>2013-05-01T10:00:00Z</date>
    <key>count</key> <integer>13</integer>
</dict>
</plist>
)";
    // 9999999999 exceeds INT_MAX (2147483647), so it is expected as a double; the real "2" must
    // stay a double too, and a date is kept as its text.
    ValueMap expected{
        {"frames", ValueMap{{"ball.png", ValueMap{{"frame", "{{2,2},{64,64}}"}, {"rotated", false}}}}},
        {"count", 13},  // a repeated key keeps the last value
        {"big", 9999999999.0},
        {"scale", 2.0},
        {"raw", "<not markup>"},
        {"when", "2013-05-01T10:00:00Z"},
    };
    EXPECT_EQ(PropertyList::readString(text), expected);
    // The plist element and the XML header are optional: a bare dict is accepted as the root.
    EXPECT_EQ(PropertyList::readString("<dict><key>bare</key><true/></dict>"), (ValueMap{{"bare", true}}));
}

// Puts depth arrays inside one root dictionary, so the text is depth + 1 levels deep; nested(2)
// holds an array within an array under key "k".
std::string nested(int depth) {
    std::string text = "<plist><dict><key>k</key>";
    for (int i = 0; i < depth; ++i) text += "<array>";
    for (int i = 0; i < depth; ++i) text += "</array>";
    return text + "</dict></plist>";
}

TEST(PropertyList, NestingUpToTheLimitIsRead) {
    // The root dictionary is one level.
    ValueMap dict = PropertyList::readString(nested(PropertyList::kMaxDepth - 1));
    int arrays = 0;
    // Walks down through the first element of each array and stops at the innermost, empty one, so
    // front() is never called on an empty vector. For nested(2) it counts 1, steps in, counts 2
    // and breaks.
    for (const Value* level = &dict["k"]; level->kind() == Value::Kind::Vector;) {
        ++arrays;
        if (level->asVector().empty()) break;
        level = &level->asVector().front();
    }
    EXPECT_EQ(arrays, PropertyList::kMaxDepth - 1);
}

// Opens dictionaries without closing any, so the reader meets the depth before it can reach the
// end of the text.
std::string unclosed(int depth) {
    std::string text = "<plist><dict><key>k</key>";
    for (int i = 0; i < depth; ++i) text += "<dict><key>k</key>";
    return text;
}

std::string garbage(size_t size) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string text(size, '\0');
    for (char& c : text) c = static_cast<char>(random());
    return "<plist><dict><key>" + text;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BadInput {
    const char* name;
    std::string text;
};

// GoogleTest finds this through the argument's namespace and prints the name in place of the
// struct's raw bytes.
void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.name;
}

class PropertyListBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(PropertyListBadInput, GivesAnEmptyDictionaryAndOneLogLine) {
    LogCapture log;
    EXPECT_TRUE(PropertyList::readString(GetParam().text).empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

// TooDeep is one level over the limit: kMaxDepth arrays plus the root dictionary. The 200000-level
// texts would exhaust the stack of a reader that recursed without a bound, and RandomBytes carries
// 2 << 20 = 2097152 bytes.
INSTANTIATE_TEST_SUITE_P(
    Inputs, PropertyListBadInput,
    testing::Values(BadInput{"Empty", ""}, BadInput{"NotXml", "key = value"},
                    BadInput{"Truncated", "<plist><dict><key>a</key><string>x"},
                    BadInput{"ArrayRoot", "<plist><array><string>x</string></array></plist>"},
                    BadInput{"EmptyPlist", "<plist version=\"1.0\"/>"},
                    BadInput{"OtherRoot", "<html><body/></html>"},
                    BadInput{"KeyWithoutValue", "<plist><dict><key>a</key></dict></plist>"},
                    BadInput{"ValueWithoutKey", "<plist><dict><string>a</string></dict></plist>"},
                    BadInput{"BadInteger", "<plist><dict><key>a</key><integer>12x</integer></dict></plist>"},
                    BadInput{"EmptyInteger", "<plist><dict><key>a</key><integer/></dict></plist>"},
                    BadInput{"BadReal", "<plist><dict><key>a</key><real>one</real></dict></plist>"},
                    BadInput{"UnknownElement", "<plist><dict><key>a</key><color>red</color></dict></plist>"},
                    BadInput{"TooDeep", nested(PropertyList::kMaxDepth)},
                    BadInput{"VeryDeep", nested(200000)}, BadInput{"VeryDeepUnclosed", unclosed(200000)},
                    BadInput{"RandomBytes", garbage(2 << 20)}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

TEST(PropertyList, MissingOrOversizedFilesGiveAnEmptyDictionaryAndOneLogLine) {
    TemporaryDirectory dir;
    std::string oversized = dir.path + "big.plist";
    // The content is a valid dictionary, and resizing then takes the file one byte past the limit.
    std::ofstream(oversized) << PropertyList::toString({{"a", 1}});
    // Sparse, so the test writes almost nothing.
    std::filesystem::resize_file(oversized, PropertyList::kMaxFileBytes + 1);
    // The last path is the directory itself, which exists but cannot be read as a file.
    for (const std::string& path : {dir.path + "missing.plist", oversized, dir.path}) {
        LogCapture log;
        EXPECT_TRUE(PropertyList::readFile(path).empty()) << path;
        EXPECT_EQ(log.lines.size(), 1u) << path;
    }
}

}  // namespace
