/*
 * Turns the JSON text of a service answer into the client's result objects. parse fills the
 * document and has to succeed before a read is tried. Each read fetches "data" with the JSON type
 * it expects, then copies fields out through the text and number helpers. The first helper that
 * fails records the problem and its false or null is passed straight up, so the recorded text
 * names the first fault found.
 */
#include "leaderboard/LeaderboardAnswer.h"

#include <rapidjson/error/en.h>

#include <charconv>

#include "engine/core/RefArray.h"
#include "leaderboard/EventProgress.h"
#include "leaderboard/Rank.h"

namespace Corvane {

bool LeaderboardAnswer::parse(const std::string& body) {
    // The iterative flag keeps the parser's nesting on its own stack instead of recursing, so a
    // deeply nested body cannot overflow the call stack.
    document_.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    parsed_ = !document_.HasParseError();
    problem_ = parsed_ ? "" : rapidjson::GetParseError_En(document_.GetParseError());
    return parsed_;
}

// The constant false lets a caller record the problem and leave in one return statement.
bool LeaderboardAnswer::fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
}

// ---- fields ----

const rapidjson::Value* LeaderboardAnswer::dataMember(rapidjson::Type wanted) {
    // FindMember may be called only on an object, so this test has to come first.
    if (!document_.IsObject()) {
        fail("the answer is not a JSON object");
        return nullptr;
    }
    auto found = document_.FindMember("data");
    if (found == document_.MemberEnd()) {
        fail("\"data\" is missing");
        return nullptr;
    }
    if (found->value.GetType() != wanted) {
        fail(wanted == rapidjson::kArrayType ? "\"data\" is not an array" : "\"data\" is not an object");
        return nullptr;
    }
    return &found->value;
}

bool LeaderboardAnswer::readText(const rapidjson::Value& object, const char* key, const std::string& where,
                                 std::string& out) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) return fail("\"" + where + key + "\" is missing");
    if (!found->value.IsString()) return fail("\"" + where + key + "\" is not a text");
    // The length is passed along so that a text with an escaped NUL inside is copied whole.
    out.assign(found->value.GetString(), found->value.GetStringLength());
    return true;
}

bool LeaderboardAnswer::readWholeNumberText(const rapidjson::Value& object, const char* key,
                                            const std::string& where, int& out) {
    std::string text;
    if (!readText(object, key, where, text)) return false;
    const char* end = text.data() + text.size();
    // from_chars takes digits with an optional minus, but no plus sign or leading space. "12"
    // gives 12; "12a" stops at the 'a' and is refused because stop is not the end; "99999999999"
    // is refused as out of range for an int.
    auto [stop, error] = std::from_chars(text.data(), end, out);
    if (text.empty() || error != std::errc() || stop != end) {
        return fail("\"" + where + key + "\" is not a whole number");
    }
    return true;
}

bool LeaderboardAnswer::readOptionalInt(const rapidjson::Value& object, const char* key, int& out) {
    out = 0;
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) return true;
    // Unlike rank and score, which arrive as texts, this must be a JSON number: "5" in quotes, 5.0
    // and anything beyond the int range are refused.
    if (!found->value.IsInt()) return fail(std::string("\"data.") + key + "\" is not a whole number");
    out = found->value.GetInt();
    return true;
}

// ---- results ----

bool LeaderboardAnswer::readRegistration(Registration& out) {
    const rapidjson::Value* data = dataMember(rapidjson::kObjectType);
    if (!data) return false;
    // Filled aside and moved out only when complete, so a failed read leaves the caller's struct
    // untouched.
    Registration read;
    if (!readText(*data, "game", "data.", read.game) ||
        !readText(*data, "displayname", "data.", read.displayName) ||
        !readText(*data, "devicename", "data.", read.deviceName)) {
        return false;
    }
    auto facebook = data->FindMember("facebookid");
    // A missing id and a null one both mean there is none; a value of another type fails the whole
    // read.
    if (facebook != data->MemberEnd() && !facebook->value.IsNull()) {
        if (!readText(*data, "facebookid", "data.", read.facebookId)) return false;
        read.hasFacebookId = true;
    }
    out = std::move(read);
    return true;
}

Rank* LeaderboardAnswer::readRank() {
    const rapidjson::Value* data = dataMember(rapidjson::kObjectType);
    int rank = 0;
    int score = 0;
    if (!data || !readWholeNumberText(*data, "rank", "data.", rank) ||
        !readWholeNumberText(*data, "score", "data.", score)) {
        return nullptr;
    }
    return Rank::create(rank, score, "");
}

EventProgress* LeaderboardAnswer::readEventProgress() {
    const rapidjson::Value* data = dataMember(rapidjson::kObjectType);
    int total = 0;
    int sum = 0;
    if (!data || !readOptionalInt(*data, "total", total) || !readOptionalInt(*data, "sum", sum))
        return nullptr;
    return EventProgress::create(total, sum);
}

engine::RefArray* LeaderboardAnswer::readHighScores() {
    const rapidjson::Value* data = dataMember(rapidjson::kArrayType);
    if (!data) return nullptr;
    engine::RefArray* entries = engine::RefArray::create();
    int position = 1;
    for (const rapidjson::Value& entry : data->GetArray()) {
        // Names the entry in problem texts by its index from 0, while ranks count from 1: the
        // third entry is "data[2]." and gets rank 3.
        std::string where = "data[" + std::to_string(position - 1) + "].";
        if (!entry.IsObject()) {
            fail("\"data[" + std::to_string(position - 1) + "]\" is not an object");
            // One bad entry discards the whole list, so a caller never sees a partial ranking.
            return nullptr;
        }
        std::string name;
        int score = 0;
        if (!readText(entry, "displayname", where, name) ||
            !readWholeNumberText(entry, "score", where, score)) {
            return nullptr;
        }
        entries->addObject(Rank::create(position++, score, name));
    }
    return entries;
}

}  // namespace Corvane
