// The splitter of "name=value" lists, and what the options built on it accept of odd lists.
#include "services/ListItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ConnectionLimits.h"
#include "services/HttpMessage.h"
#include "services/RateLimiter.h"

namespace {

using services::ListItem;

// The bar is written only when the mark was found, which keeps "b" and "b=" apart: [b] against
// [b|].
std::string shown(const std::vector<ListItem>& items) {
    std::string text;
    for (const ListItem& item : items) text += "[" + item.name + (item.cut ? "|" + item.value : "") + "]";
    return text;
}

TEST(ListItems, KeepsEveryPartAsWrittenCutAtItsFirstMark) {
    struct Case {
        const char* text;
        char separator, cut;
        const char* parts;
    };
    // A list with n separators always gives n + 1 parts, so the empty text gives one empty part
    // and ",a=1," gives three. Only the first mark cuts, so "a=1=2" has the value 1=2, and spaces
    // are kept on both sides.
    for (const Case& c : std::vector<Case>{
             {"header=2,idle=1", ',', '=', "[header|2][idle|1]"},
             {"", ',', '=', "[]"},
             {",a=1,", ',', '=', "[][a|1][]"},
             {"a,=1,b=", ',', '=', "[a][|1][b|]"},
             {"a=1=2", ',', '=', "[a|1=2]"},
             {"a=1,a=2", ',', '=', "[a|1][a|2]"},
             {" a = 1 ", ',', '=', "[ a | 1 ]"},
             {"gzip;q=0, br", ',', ';', "[gzip|q=0][ br]"},
             {"x=1&y&&z=", '&', '=', "[x|1][y][][z|]"},
         }) {
        EXPECT_EQ(shown(services::splitList(c.text, c.separator, c.cut)), c.parts) << c.text;
    }
}

// What --timeouts and --rate-limits make of empty parts, missing '=', a name twice and spaces.
TEST(ListItems, TheOptionListsRefuseEmptyAndUnnamedPartsAndTakeTheLastOfANameTwice) {
    // Each row puts the same oddity to both parsers, so one accepted flag holds for the two.
    struct Case {
        const char* timeouts;
        const char* rateLimits;
        bool accepted;
    };
    for (const Case& c : std::vector<Case>{
             {"header=2,idle=0.5", "submissions=3/4,analytics=1/2", true},
             {"idle=5,idle=0.5", "analytics=5/1,analytics=1/2", true},
             {"", "", false},
             {"header=2,", "analytics=1/2,", false},
             {",header=2", ",analytics=1/2", false},
             {"header", "analytics", false},
             {"=2", "=1/2", false},
             {"header=", "analytics=", false},
             {"header = 2", "analytics = 1/2", false},
             {" header=2", " analytics=1/2", false},
             {"header=2 ", "analytics=1/2 ", false},
         }) {
        std::string error;
        // Fresh limits for each row keep an idle time parsed earlier from passing for this row's
        // result.
        services::ConnectionLimits limits;
        EXPECT_EQ(limits.parseTimeouts(c.timeouts, error), c.accepted) << c.timeouts << ": " << error;
        if (c.accepted) {
            // Both accepted rows end at 0.5; in the second, the later idle=0.5 must replace the 5.
            EXPECT_EQ(limits.idle.count(), 0.5) << c.timeouts;
        }
        const auto rates = services::RateLimits::parse(c.rateLimits, error);
        EXPECT_EQ(rates.has_value(), c.accepted) << c.rateLimits << ": " << error;
        if (rates) {
            // Index 2 holds the analytics rate. From "5/1" followed by "1/2" the seconds must be
            // 2, where keeping the first would leave 1.
            EXPECT_EQ(rates->perAddress[2].seconds, 2) << c.rateLimits;
        }
    }
}

TEST(ListItems, AFormOfManyEmptyPartsKeepsOnlyItsNamedFields) {
    services::HttpFields fields;
    // The 100000 empty parts and the nameless "=x" are dropped. In the first value %41 decodes to
    // A and the plus to a space, while c has no equals sign and is kept with an empty value, so
    // two fields remain.
    services::parseUrlEncoded(std::string(100000, '&') + "a=%41+b&=x&c", fields);
    EXPECT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields.find("a")->second, "A b");
    EXPECT_EQ(fields.find("c")->second, "");
}

}  // namespace
