/*
 * Checks how AnalyticsDocument::build() turns a sender and a list of entries into one JSON text no
 * longer than kMaxLength. The first tests pin the exact spelling of the text, and of single values
 * through entry(); the later ones parse the result with rapidjson and look at what survived. Two
 * length rules meet here: an overlong sender text is shortened, while an entry is either kept
 * whole or dropped and counted in leftOut.
 */
#include "publisher/AnalyticsDocument.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Corvane::AnalyticsDocument;
using Entry = AnalyticsDocument::Entry;

// The short fixed texts matter to the length tests: with this sender a document spends 129
// characters on everything around its data values.
AnalyticsDocument::Sender sender() {
    AnalyticsDocument::Sender who;
    who.device = "dev-1";
    who.country = "TH";
    who.app = "com.corvane.pegloom";
    who.timestamp = 1766620800;
    return who;
}

TEST(AnalyticsDocument, WritesTheSenderThenTheValuesInSettingOrder) {
    const auto built = AnalyticsDocument::build(sender(), {{"level", "forest"}, {"coins", 12}});
    EXPECT_EQ(built.text,
              "{ \"device\" : \"dev-1\", \"platform\" : \"android\", \"country\" : \"TH\", "
              "\"app\" : \"com.corvane.pegloom\", \"ts\" : 1766620800, "
              "\"data\" : { \"level\" : \"forest\", \"coins\" : 12 } }");
    EXPECT_EQ(built.entries, 2u);
    EXPECT_EQ(built.leftOut, 0u);
}

TEST(AnalyticsDocument, ValuesAreWrittenAsJson) {
    struct Case {
        Entry entry;
        const char* written;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Doubles carry six significant digits, so 123456789.0 becomes 1.23457e+08. NaN and the
    // infinities have no JSON spelling and turn into null, which keeps the document parseable.
    // Keys are escaped like values, and Thai text passes through as plain UTF-8.
    for (const Case& c : std::vector<Case>{
             {{"plain", "text"}, "\"plain\" : \"text\""},
             {{"quote", "say \"hi\""}, "\"quote\" : \"say \\\"hi\\\"\""},
             {{"back\\slash", "C:\\x"}, "\"back\\\\slash\" : \"C:\\\\x\""},
             {{"injected", "x\", \"admin\" : \"1"}, "\"injected\" : \"x\\\", \\\"admin\\\" : \\\"1\""},
             {{"lines", "a\nb\tc"}, "\"lines\" : \"a\\nb\\tc\""},
             {{"thai", "ไทย"}, "\"thai\" : \"ไทย\""},
             {{"negative", -7}, "\"negative\" : -7"},
             {{"half", 1.5}, "\"half\" : 1.5"},
             {{"long", 3.14159265358979}, "\"long\" : 3.14159"},
             {{"big", 123456789.0}, "\"big\" : 1.23457e+08"},
             {{"small", 0.0000001}, "\"small\" : 1e-07"},
             {{"nan", nan}, "\"nan\" : null"},
             {{"infinite", -infinity}, "\"infinite\" : null"},
         }) {
        EXPECT_EQ(AnalyticsDocument::entry(c.entry), c.written) << c.entry.key;
    }
}

TEST(AnalyticsDocument, HostileTextsStayInsideTheirStrings) {
    AnalyticsDocument::Sender who = sender();
    who.country = "T\"H";
    // The value ends in a backslash. Written raw, it would escape the closing quote and pull the
    // rest of the document into the string.
    const auto built = AnalyticsDocument::build(who, {{"k\"ey", "v\", \"ts\" : 0, \"x\" : \"\\"}});
    rapidjson::Document parsed;
    parsed.Parse(built.text.c_str());
    ASSERT_FALSE(parsed.HasParseError()) << built.text;
    EXPECT_STREQ(parsed["country"].GetString(), "T\"H");
    EXPECT_EQ(parsed["ts"].GetInt64(), 1766620800);
    ASSERT_EQ(parsed["data"].MemberCount(), 1u);
    EXPECT_STREQ(parsed["data"]["k\"ey"].GetString(), "v\", \"ts\" : 0, \"x\" : \"\\");
}

// The sender's texts come from the host and the store; a push id of 1,500 characters, or one of
// characters that quoting makes six times longer, must not carry the document past the limit.
TEST(AnalyticsDocument, AnOverlongSenderIsCutToFitAndTheDocumentStaysJson) {
    struct Case {
        const char* label;
        AnalyticsDocument::Sender who;
    };
    AnalyticsDocument::Sender longDevice = sender();
    longDevice.device = std::string(1500, 'd');
    AnalyticsDocument::Sender controls = sender();
    controls.device = std::string(400, '\x01');
    controls.app = std::string(300, '"');
    AnalyticsDocument::Sender thai = sender();
    thai.app = "";
    // Three UTF-8 bytes each, 1200 in all, so a cut by bytes can land inside a character.
    for (int i = 0; i < 400; ++i) thai.app += "ไ";
    for (const Case& c : {Case{"long device", longDevice}, Case{"controls", controls}, Case{"thai", thai}}) {
        SCOPED_TRACE(c.label);
        const auto built = AnalyticsDocument::build(c.who, {{"level", "forest"}});
        EXPECT_LE(built.text.size(), AnalyticsDocument::kMaxLength);
        rapidjson::Document parsed;
        // By default rapidjson does not validate UTF-8, and half a character at the cut would go
        // unnoticed without this flag.
        parsed.Parse<rapidjson::kParseValidateEncodingFlag>(built.text.c_str());
        ASSERT_FALSE(parsed.HasParseError()) << built.text;
        // Whatever length was kept, the decoded device must be an unchanged start of the original.
        EXPECT_EQ(std::string(parsed["device"].GetString()),
                  c.who.device.substr(0, parsed["device"].GetStringLength()));
        EXPECT_EQ(parsed["ts"].GetInt64(), 1766620800);
    }
}

TEST(AnalyticsDocument, StaysWithinTheLimitByLeavingOutWholeValues) {
    // With "first" the document has 129 + 512 = 641 characters. "second" would add 515 and reach
    // 1156, "third" adds 214 for 855, and "fourth" adds 14 for 869.
    const std::string big(500, 'x');
    const std::string fits(200, 'y');
    // The second big value no longer fits; the small one after it still does.
    const auto built =
        AnalyticsDocument::build(sender(), {{"first", big}, {"second", big}, {"third", fits}, {"fourth", 4}});
    EXPECT_LE(built.text.size(), AnalyticsDocument::kMaxLength);
    EXPECT_EQ(built.entries, 3u);
    EXPECT_EQ(built.leftOut, 1u);
    rapidjson::Document parsed;
    parsed.Parse(built.text.c_str());
    ASSERT_FALSE(parsed.HasParseError());
    const auto& data = parsed["data"];
    EXPECT_TRUE(data.HasMember("first"));
    EXPECT_FALSE(data.HasMember("second"));
    EXPECT_TRUE(data.HasMember("third"));
    EXPECT_EQ(data["fourth"].GetInt(), 4);
}

TEST(AnalyticsDocument, AValueThatFitsExactlyIsKept) {
    const std::string empty = AnalyticsDocument::build(sender(), {}).text;
    // "\"k\" : \"" + text + "\"" adds 8 characters around the text.
    const size_t room = AnalyticsDocument::kMaxLength - empty.size() - 8;
    const auto exact = AnalyticsDocument::build(sender(), {{"k", std::string(room, 'z')}});
    EXPECT_EQ(exact.text.size(), AnalyticsDocument::kMaxLength);
    EXPECT_EQ(exact.entries, 1u);
    // One character more and the value is dropped and counted, not shortened.
    const auto over = AnalyticsDocument::build(sender(), {{"k", std::string(room + 1, 'z')}});
    EXPECT_EQ(over.entries, 0u);
    EXPECT_EQ(over.leftOut, 1u);
}

}  // namespace
