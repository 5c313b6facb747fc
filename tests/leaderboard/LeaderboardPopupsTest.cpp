// The leaderboard popups: the rows of the list, the leaderboard popup with and without an answer,
// the log-in popup's name and OK, and the ranking popup's tabs and rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/core/RefArray.h"
#include "engine/gfx/LabelTTF.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "leaderboard/LeaderboardHelper.h"
#include "leaderboard/LeaderboardLayer.h"
#include "leaderboard/LeaderboardPopupFrame.h"
#include "leaderboard/LoginLayer.h"
#include "leaderboard/PLLeaderboardItem.h"
#include "leaderboard/Rank.h"
#include "leaderboard/RankingLayer.h"
#include "progress/GameData.h"
#include "progress/PLGameConfig.h"
#include "tests/gameplay/BoardFixture.h"
#include "tests/publisher/RecordingHostFixture.h"

namespace {

using Corvane::LeaderboardHelper;

// Drives the popups directly: tests call their handlers with a null sender and post the service's
// answers as notifications, so nothing waits for a network. Through the recording host,
// host_->provide() decides which platform methods exist and calls() tells which were made.
class LeaderboardPopups : public board_testing::BoardFixture,
                          protected testing_support::RecordingHostFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because loadInGame() and the tests work on its scene().
        BoardFixture::SetUp();
        Common::loadInGame(scene());
        // The service is off: every request fails at once; answers are posted by the tests.
        engine::NotificationCenter::shared().addObserver(LeaderboardHelper::kGetHighScoreNotification,
                                                         [this](engine::Ref*) { ++highScoreAnswers; });
    }
    template <typename Popup>
    Popup* show(Popup* popup) {
        EXPECT_TRUE(popup);
        scene()->addChild(popup);
        step(0.5f);  // slid in
        return popup;
    }
    // Builds the data of a high-score answer, with places counted from 1 in the order given:
    // {"Ann", 61}, {"Bo", 75} become places 1 and 2. Scores are neither sorted nor compared.
    static engine::RefArray* ranks(const std::vector<std::pair<std::string, int>>& entries) {
        engine::RefArray* list = engine::RefArray::create();
        int place = 1;
        for (const auto& [name, score] : entries)
            list->addObject(Corvane::Rank::create(place++, score, name));
        return list;
    }
    // Observers run inside postNotification(), so a test can check the popup right after this
    // returns, without a step(). Failures carry no data, hence the null default.
    static void answer(const char* notification, Corvane::eErrorCode code, engine::Ref* data = nullptr) {
        engine::NotificationCenter::shared().postNotification(notification,
                                                              Corvane::ServiceResponse::create(code, data));
    }
    static std::string textOf(engine::Node* node) {
        auto* label = dynamic_cast<engine::LabelTTF*>(node);
        return label ? label->getString() : "<none>";
    }
    // False for a null node or one that isn't a sprite, so a missing medal fails the check instead
    // of crashing it.
    static bool shows(engine::Node* node, const std::string& frame) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite &&
               sprite->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));
    }
    // Compares addresses and never reads through node, so it can be asked about a popup that has
    // already left the scene.
    bool inScene(engine::Node* node) {
        for (engine::Node* child : scene()->getChildren())
            if (child == node) return true;
        return false;
    }
    // Searches the scene's direct children by type. Tests use it after closing a popup, when the
    // old pointer may no longer be valid, and to find a popup that another one opened.
    template <typename Popup>
    Popup* popupOfScene() {
        for (engine::Node* child : scene()->getChildren())
            if (auto* popup = dynamic_cast<Popup*>(child)) return popup;
        return nullptr;
    }

    // The localized text of `key` in the current language.
    static std::string localized(const char* key) { return GameData::sharedGameData()->getStaticText(key); }
    static std::string messageOf(engine::Node* popup) {
        return textOf(popup->getChildByTag(LeaderboardPopupFrame::kMessageTag));
    }
    // The label among the box's children holds what is drawn, placeholder and caret included,
    // where getText() gives the entered text.
    static engine::LabelTTF* labelOf(engine::EditBox* box) {
        for (engine::Node* child : box->getChildren())
            if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) return label;
        return nullptr;
    }

    // Counts high-score notifications of both origins: the immediate refusal of a popup's own
    // request and the answers a test posts itself.
    int highScoreAnswers = 0;
};

// The languages and the text each dictionary writes the name caption in.
const struct Language {
    // The number is what setLanguage() takes; the name merely labels the trace of a failing case.
    int number;
    const char* name;
} kLanguages[] = {{PLGameConfig::kEnglish, "en"},
                  {PLGameConfig::kMalay, "my"},
                  {PLGameConfig::kThai, "th"},
                  {PLGameConfig::kIndonesian, "id"}};

// Each case switches the language; the next test starts in English again.
class LocalizedPopups : public LeaderboardPopups {
protected:
    // The language sits in the shared GameData and would otherwise carry over into whichever test
    // runs next.
    void TearDown() override {
        GameData::sharedGameData()->setLanguage(PLGameConfig::kEnglish);
        LeaderboardPopups::TearDown();
    }
};

TEST_F(LeaderboardPopups, ARowShowsTheMedalOfItsPlaceTheNameAndTheTime) {
    // The score is a time in seconds: 3725 = 1 * 3600 + 2 * 60 + 5 gives "1:02:05". Minutes and
    // seconds are padded to two digits, hours are not.
    const struct {
        int rank, score;
        const char* time;
    } rows[] = {{1, 3725, "1:02:05"}, {3, 59, "0:00:59"}, {5, 0, "0:00:00"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rank);
        PLLeaderboardItem* item = PLLeaderboardItem::create(row.rank, "Ann Lee", row.score);
        ASSERT_TRUE(item);
        EXPECT_TRUE(shows(item->getChildByTag(PLLeaderboardItem::kMedalTag),
                          "ranking_" + std::to_string(row.rank) + ".png"));
        EXPECT_EQ(textOf(item->getChildByTag(PLLeaderboardItem::kNameTag)), "Ann Lee");
        EXPECT_EQ(textOf(item->getChildByTag(PLLeaderboardItem::kTimeTag)), row.time);
    }
    // A null name is allowed and still yields a row. Setting the rank afterwards must change the
    // medal picture along with the number.
    PLLeaderboardItem* item = PLLeaderboardItem::create(1, nullptr, 10);
    ASSERT_TRUE(item);
    item->setRank(4);
    EXPECT_EQ(item->getRank(), 4);
    EXPECT_TRUE(shows(item->getChildByTag(PLLeaderboardItem::kMedalTag), "ranking_4.png"));
    // Place 6 is refused with null, so a caller has to check the result of create().
    EXPECT_FALSE(PLLeaderboardItem::create(6, "no medal", 1));
}

TEST_F(LeaderboardPopups, TheLeaderboardShowsOneRowPerEntryOfASuccessfulAnswer) {
    LeaderboardLayer* popup = show(LeaderboardLayer::create());
    EXPECT_EQ(highScoreAnswers, 1);  // asked at once (and refused: no service)
    EXPECT_FALSE(popup->getChildByTag(LeaderboardLayer::kListTag));

    answer(LeaderboardHelper::kGetHighScoreNotification, Corvane::kServiceSuccess,
           ranks({{"Ann", 61}, {"Bo", 75}, {"Cy", 3725}}));
    engine::Node* list = popup->getChildByTag(LeaderboardLayer::kListTag);
    ASSERT_TRUE(list);
    // The list sits 50 above the centre of the visible area.
    EXPECT_EQ(list->getPosition(), Common::getVisibleCenter() + engine::Vec2(0, 50));
    ASSERT_EQ(list->getChildrenCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* row = dynamic_cast<PLLeaderboardItem*>(list->getChildren()[static_cast<size_t>(i)]);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->getRank(), i + 1);
        EXPECT_TRUE(shows(row->getChildByTag(PLLeaderboardItem::kMedalTag),
                          "ranking_" + std::to_string(i + 1) + ".png"));
        if (i > 0) {
            engine::Node* above = list->getChildren()[static_cast<size_t>(i) - 1];
            // Rows run downwards, 80 apart, so the row above has the greater y.
            EXPECT_FLOAT_EQ(above->getPositionY() - row->getPositionY(), 80);
            // The medals keep clear of each other.
            engine::Node* medal = row->getChildByTag(PLLeaderboardItem::kMedalTag);
            engine::Node* medalAbove = above->getChildByTag(PLLeaderboardItem::kMedalTag);
            // The two medals have different parents, so their edges can be compared only in world
            // space: the top of this one must lie below the bottom of the one above.
            const float top = medal->convertToWorldSpace({0, medal->getContentSize().height}).y;
            EXPECT_LT(top, medalAbove->convertToWorldSpace({0, 0}).y);
        }
    }
    EXPECT_EQ(textOf(list->getChildren()[2]->getChildByTag(PLLeaderboardItem::kTimeTag)), "1:02:05");

    // A later answer replaces the list; a failed one leaves it.
    answer(LeaderboardHelper::kGetHighScoreNotification, Corvane::kServiceSuccess, ranks({{"Di", 5}}));
    // The list has to be looked up again after each answer, because a successful one puts a new
    // node in place of the old.
    ASSERT_TRUE(popup->getChildByTag(LeaderboardLayer::kListTag));
    EXPECT_EQ(popup->getChildByTag(LeaderboardLayer::kListTag)->getChildrenCount(), 1u);
    answer(LeaderboardHelper::kGetHighScoreNotification, Corvane::kServiceNoResponse);
    EXPECT_EQ(popup->getChildByTag(LeaderboardLayer::kListTag)->getChildrenCount(), 1u);
}

TEST_F(LeaderboardPopups, WithoutAnAnswerTheLeaderboardsButtonsStillWork) {
    // Sharing needs this host method; where neither it nor another way to share exists, the popup
    // shows a message instead of making the call.
    host_->provide("com/corvane/base/Activity", "share_facebook", "(Ljava/lang/String;Ljava/lang/String;)V");
    LeaderboardLayer* popup = show(LeaderboardLayer::create());
    answer(LeaderboardHelper::kGetHighScoreNotification, Corvane::kServiceRejected);
    EXPECT_FALSE(popup->getChildByTag(LeaderboardLayer::kListTag));
    // Resets the count, so that the clicks below come from the two buttons pressed here.
    forgetSounds();
    popup->onFbShare(nullptr);
    EXPECT_EQ(played("click"), 1);
    ASSERT_FALSE(calls().empty());
    EXPECT_NE(calls().back().find("share_facebook"), std::string::npos);

    popup->onBack(nullptr);
    EXPECT_EQ(played("click"), 2);
    // Closing is a slide: after 0.2 s the popup is still a child of the scene but already below y
    // = 0, and after 0.5 s in all it is gone.
    step(0.2f);
    EXPECT_TRUE(inScene(popup));
    EXPECT_LT(popup->getPositionY(), 0);
    step(0.3f);
    EXPECT_FALSE(popupOfScene<LeaderboardLayer>());
    // Gone: later answers reach no one.
    answer(LeaderboardHelper::kGetHighScoreNotification, Corvane::kServiceSuccess, ranks({{"Ann", 1}}));
}

// With create(true) the popup holds back its request until a submission has completed, so that the
// list can include the new score. The second completion must not ask again. The counter shows a
// request at once, since with the service off its refusal comes back immediately.
TEST_F(LeaderboardPopups, AfterASubmissionTheLeaderboardAsksOnlyOnceItCompletes) {
    show(LeaderboardLayer::create(true));
    EXPECT_EQ(highScoreAnswers, 0);
    answer(LeaderboardHelper::kPostScoreNotification, Corvane::kServiceSuccess);
    EXPECT_EQ(highScoreAnswers, 1);
    answer(LeaderboardHelper::kPostScoreNotification, Corvane::kServiceSuccess);
    EXPECT_EQ(highScoreAnswers, 1);
}

TEST_F(LeaderboardPopups, TheLogInPopupStartsWithTheStoredNameEvenAnEmptyOne) {
    for (const char* name : {"", "Ann Lee"}) {
        SCOPED_TRACE(name);
        PLGameConfig::setPlayerName(name);
        LoginLayer* popup = show(LoginLayer::create());
        engine::EditBox* box = popup->getNameBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->getText(), name);
        EXPECT_EQ(box->getTouchPriority(), LoginLayer::kNameBoxTouchPriority);
        EXPECT_EQ(box->getContentSize(), engine::Size(355, 53));
        // This popup leaves the scene within onBack() itself, with no slide to step through, so
        // the next name starts with a fresh one.
        popup->onBack(nullptr);
        EXPECT_FALSE(popupOfScene<LoginLayer>());
    }
}

TEST_F(LeaderboardPopups, ANameTheClientRefusesLeavesTheLogInPopupAsItWas) {
    LoginLayer* popup = show(LoginLayer::create());
    popup->getNameBox()->setText("Ann-Lee!");
    forgetSounds();
    popup->onLogin(nullptr);
    EXPECT_EQ(played("click"), 1);
    EXPECT_TRUE(inScene(popup));
    EXPECT_EQ(popup->getNameBox()->getText(), "Ann-Lee!");
    // The typed name is stored even though it was refused, so the popup will offer it again when
    // it next opens.
    EXPECT_EQ(PLGameConfig::getPlayerName(), "Ann-Lee!");
    EXPECT_FALSE(popupOfScene<LeaderboardLayer>());
}

// OK is never pressed here: the popup listens for submission answers from its creation. A
// rejection leaves it open; a success closes it and opens the leaderboard within the same
// notification.
TEST_F(LeaderboardPopups, AnAcceptedSubmissionReplacesTheLogInPopupByTheLeaderboard) {
    LoginLayer* popup = show(LoginLayer::create());
    popup->getNameBox()->setText("Ann Lee");
    answer(LeaderboardHelper::kPostScoreNotification, Corvane::kServiceRejected);
    EXPECT_TRUE(inScene(popup));
    answer(LeaderboardHelper::kPostScoreNotification, Corvane::kServiceSuccess);
    EXPECT_FALSE(popupOfScene<LoginLayer>());
    EXPECT_TRUE(popupOfScene<LeaderboardLayer>());
}

TEST_F(LeaderboardPopups, TheRankingShowsFiveRowsDashesWhereTheAnswerHasNone) {
    RankingLayer* popup = show(RankingLayer::create());
    engine::Node* list = popup->getChildByTag(RankingLayer::kListTag);
    ASSERT_TRUE(list);
    // The world tab asked at once; the refusal leaves five empty rows.
    EXPECT_EQ(highScoreAnswers, 1);
    // An empty row is a single label with dashes, while a filled one has two, name and time. Five
    // empty rows therefore make 5 children, and two filled plus three empty make 2 * 2 + 3 = 7.
    ASSERT_EQ(list->getChildrenCount(), 5u);
    for (engine::Node* row : list->getChildren()) EXPECT_EQ(textOf(row), " ---- ");

    answer(LeaderboardHelper::kGetHighScoreNotification, Corvane::kServiceSuccess,
           ranks({{"Ann", 61}, {"Bo", 3725}}));
    std::vector<std::string> texts;
    // The same list node is read again: this popup refills its list, where the leaderboard popup
    // replaces it.
    for (engine::Node* row : list->getChildren()) texts.push_back(textOf(row));
    // Times here have no hours, so minutes run past 59: 3725 = 62 * 60 + 5 gives "62:05", where a
    // leaderboard row shows "1:02:05".
    EXPECT_EQ(texts, (std::vector<std::string>{"Ann", "01:01", "Bo", "62:05", " ---- ", " ---- ", " ---- "}));
    EXPECT_EQ(list->getChildren()[0]->getPosition(), engine::Vec2(0, 160));
    EXPECT_EQ(list->getChildren()[1]->getPosition(), engine::Vec2(180, 160));
    // Child 6 is the dashes of the fifth row, at y = 0 when the first row is at 160. Times stand
    // 180 to the right of the names.
    EXPECT_EQ(list->getChildren()[6]->getPosition(), engine::Vec2(0, 0));
}

TEST_F(LeaderboardPopups, TheRankingsSocialTabLogsInFirstThenAsksWithTheToken) {
    // The log-in method is there but none that gives a token, so pressing the tab must start a
    // log-in and send no request yet.
    host_->provide("com/corvane/base/Activity", "loginFacebook", "()V");
    RankingLayer* popup = show(RankingLayer::create());
    // The world tab has already asked on creation, so later counts are taken relative to this one.
    const int asked = highScoreAnswers;
    forgetSounds();
    popup->onFacebook(nullptr);
    EXPECT_EQ(played("click"), 1);
    ASSERT_FALSE(calls().empty());
    EXPECT_NE(calls().back().find("loginFacebook"), std::string::npos);
    EXPECT_EQ(highScoreAnswers, asked);

    // The token becomes available only now, as after a real log-in, and has to be there before the
    // notification that makes the popup ask for it.
    host_->provide("com/corvane/base/Activity", "getFacebookToken", "()Ljava/lang/String;",
                   engine::HostValue("tok"));
    engine::NotificationCenter::shared().postNotification("facebook_login");
    EXPECT_EQ(popup->getChildByTag(RankingLayer::kListTag)->getChildrenCount(), 5u);  // refused again: dashes
    EXPECT_EQ(highScoreAnswers, asked + 1);
    // The request that follows the log-in comes from a notification, not a press, and makes no
    // click. Nor does onBack() below, unlike that of the leaderboard popup.
    EXPECT_EQ(played("click"), 1);
    popup->onBack(nullptr);
    EXPECT_EQ(played("click"), 1);
    EXPECT_FALSE(popupOfScene<RankingLayer>());
}

}  // namespace

namespace {

TEST_F(LocalizedPopups, TheNameBoxShowsThePlaceholderTheTypedNameAndTheCaretInEveryLanguage) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        GameData::sharedGameData()->setLanguage(language.number);
        // An empty stored name is what makes the box show its placeholder. Name and language are
        // both set before the popup is created.
        PLGameConfig::setPlayerName("");
        LoginLayer* popup = show(LoginLayer::create());
        engine::EditBox* box = popup->getNameBox();
        ASSERT_TRUE(box);
        engine::LabelTTF* label = labelOf(box);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getString(), localized("leaderboard_name_placeholder"));
        // Were a key without a text handed back as it is, both sides of the check above would be
        // that key and it would pass; this line rules that out.
        EXPECT_NE(label->getString(), "leaderboard_name_placeholder");
        EXPECT_GT(label->getContentSize().width, 0) << "the placeholder is drawn";

        box->focus();
        // The box is empty and focused, so this is the width of the caret alone, the base against
        // which the typed name must add width.
        const float caretOnly = label->getContentSize().width;
        EXPECT_GT(caretOnly, 0) << "the caret is drawn";
        // The syllable is two code points of three UTF-8 bytes each, the second a vowel sign drawn
        // above the first. The caret must follow the complete sequence, not split it.
        box->insertText("Ann \xE0\xB8\xA5\xE0\xB8\xB5");  // "Ann" and a Thai syllable
        EXPECT_EQ(label->getString(), "Ann \xE0\xB8\xA5\xE0\xB8\xB5|");
        EXPECT_GT(label->getContentSize().width, caretOnly) << "the typed name is drawn";
        EXPECT_GT(label->getContentSize().height, 0);
        box->unfocus();
        popup->onBack(nullptr);
    }
}

TEST_F(LocalizedPopups, EveryLocalizedPictureOfThePopupsIsInTheFrameCacheInItsLanguage) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        // Only what a screen loads counts: nothing left over from another screen or test.
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        // The language has to be set before loadInGame(), which loads the localized pictures for
        // the language current at that moment.
        GameData::sharedGameData()->setLanguage(language.number);
        Common::loadInGame(scene());
        // These are text keys, not frame names: localized() turns each into the name of the
        // picture for the current language, and that frame must be loaded.
        for (const char* key : {"title_leaderboard.png", "text_bestrecord.png", "button_world_share.png",
                                "button_world_share_a.png"}) {
            SCOPED_TRACE(key);
            EXPECT_TRUE(engine::SpriteFrameCache::shared().getSpriteFrameByName(localized(key)))
                << localized(key);
        }
    }
}

TEST_F(LeaderboardPopups, TheLogInPopupSaysWhyANameWillNotDo) {
    LoginLayer* popup = show(LoginLayer::create());
    // Spaces alone count as empty. "!" and "_" are refused, while the good name further down shows
    // that Thai letters, a space, a hyphen and a digit pass. One popup takes all the cases in
    // turn, so each message has to replace the one before.
    const struct {
        std::string name;
        const char* message;
    } cases[] = {
        {"", "leaderboard_name_empty"},
        {"   ", "leaderboard_name_empty"},
        {"Ann!", "leaderboard_name_invalid"},
        {"Ann_Lee", "leaderboard_name_invalid"},
        {std::string(100, 'a'), "leaderboard_name_too_long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popup->getNameBox()->setText(c.name);
        popup->onLogin(nullptr);
        EXPECT_EQ(messageOf(popup), localized(c.message));
        EXPECT_FALSE(popupOfScene<LeaderboardLayer>());
    }
    // A good name clears the message and goes out (refused at once here: the service is off).
    popup->getNameBox()->setText("\xE0\xB8\xAA\xE0\xB8\xA1\xE0\xB8\x8A\xE0\xB8\xB2\xE0\xB8\xA2 Lee-2");
    popup->onLogin(nullptr);
    // The message about the service, in place of the one about length, shows that the name passed
    // the checks and the submission was attempted.
    EXPECT_EQ(messageOf(popup), localized("leaderboard_off"));
}

TEST_F(LeaderboardPopups, OnAHostWithoutThemSocialLogInAndSharingSaySo) {
    LoginLayer* login = show(LoginLayer::create());
    login->onFacebook(nullptr);
    EXPECT_EQ(messageOf(login), localized("login_social_unavailable"));
    // The popup must find out that the method is missing without calling it; earlier calls of
    // other methods are allowed.
    EXPECT_TRUE(calls().empty() || calls().back().find("openFBSession") == std::string::npos);
    host_->provide("com.corvane.facebook.FacebookHelper", "openFBSession", "(Z)V");
    // The same popup is pressed again, so the host has to be asked at each press and not once at
    // creation.
    login->onFacebook(nullptr);
    ASSERT_FALSE(calls().empty());
    EXPECT_NE(calls().back().find("openFBSession"), std::string::npos);
    login->onBack(nullptr);

    // No share sheet and no clipboard here.
    LeaderboardLayer* board = show(LeaderboardLayer::create());
    board->onFbShare(nullptr);
    EXPECT_EQ(messageOf(board), localized("share_unavailable"));
}

TEST_F(LeaderboardPopups, AFailedSubmissionOrListSaysWhyInThePopup) {
    LoginLayer* login = show(LoginLayer::create());
    // No response and a rejection have different messages, and the later one replaces the earlier
    // while the popup stays open.
    answer(LeaderboardHelper::kPostScoreNotification, Corvane::kServiceNoResponse);
    EXPECT_EQ(messageOf(login), localized("leaderboard_no_connection"));
    answer(LeaderboardHelper::kPostScoreNotification, Corvane::kServiceRejected);
    EXPECT_EQ(messageOf(login), localized("leaderboard_off"));
    login->onBack(nullptr);

    LeaderboardLayer* board = show(LeaderboardLayer::create(true));
    EXPECT_EQ(messageOf(board), "<none>");
    // A failed submission also counts as completed, so the list is still requested. The refusal of
    // that request sets the message last, which is why "off" is expected below and not "no
    // connection".
    answer(LeaderboardHelper::kPostScoreNotification, Corvane::kServiceNoResponse);
    // The list asked for afterwards was refused at once: no service address here.
    EXPECT_EQ(messageOf(board), localized("leaderboard_off"));
    answer(LeaderboardHelper::kGetHighScoreNotification, Corvane::kServiceNoResponse);
    EXPECT_EQ(messageOf(board), localized("leaderboard_no_connection"));
    answer(LeaderboardHelper::kGetHighScoreNotification, Corvane::kServiceSuccess, ranks({{"Ann", 5}}));
    // A list that arrives after failures is still shown, so an error message doesn't end the
    // popup's listening.
    EXPECT_TRUE(board->getChildByTag(LeaderboardLayer::kListTag));
}

}  // namespace
