// LeaderboardAnswer: reads the body of a leaderboard service answer (JSON) into the client's
// results. A body that is not JSON, lacks a field or holds one of the wrong type gives no result
// and a short description of what was wrong, without quoting the body (it may carry the player
// key).
#pragma once

#include <string>

#include <rapidjson/document.h>

namespace engine {
class RefArray;
}

namespace Corvane {

class EventProgress;
class Rank;

// The player as a submission answer names them.
struct Registration {
    std::string game;
    std::string displayName;
    std::string deviceName;
    bool hasFacebookId = false;
    std::string facebookId;
};

class LeaderboardAnswer {
public:
    // False when `body` is not one JSON document; problem() is then the parser's message.
    bool parse(const std::string& body);
    // Whether the body parsed; tells a parser message from a field problem.
    bool isJson() const { return parsed_; }
    // What was wrong with the last parse or read, e.g. "\"data.rank\" is not a text".
    const std::string& problem() const { return problem_; }

    // ---- results (after a successful parse) ----
    // {"data":{"game":"…","displayname":"…","devicename":"…"[,"facebookid":"…"]}}
    bool readRegistration(Registration& out);
    // {"data":{"rank":"N","score":"S"}}: an auto-released Rank with an empty name, or nullptr.
    Rank* readRank();
    // {"data":{"total":N,"sum":M}}, each 0 when absent: an auto-released EventProgress, or nullptr.
    EventProgress* readEventProgress();
    // {"data":[{"displayname":"…","score":"S"},…]}: an auto-released array of Rank in answer
    // order, ranks counted from 1, or nullptr.
    engine::RefArray* readHighScores();

private:
    const rapidjson::Value* dataMember(rapidjson::Type wanted);
    bool readText(const rapidjson::Value& object, const char* key, const std::string& where,
                  std::string& out);
    bool readWholeNumberText(const rapidjson::Value& object, const char* key, const std::string& where,
                             int& out);
    bool readOptionalInt(const rapidjson::Value& object, const char* key, int& out);
    bool fail(std::string problem);

    rapidjson::Document document_;
    bool parsed_ = false;
    std::string problem_;
};

}  // namespace Corvane
