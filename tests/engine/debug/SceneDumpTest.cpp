/*
 * Builds small scenes on the director, dumps them as JSON and checks the result in two ways:
 * parsed, for the values and the tree, and as raw text, for the exact number format. A node type
 * with fixed fields covers what a kind may add to the common ones. Further cases dump a transition
 * half-way through and a director that has no scene.
 */
#include "engine/debug/SceneDump.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>

#include "engine/core/TransitionScene.h"
#include "tests/support/DirectorFixture.h"

namespace {

// A node kind that reports one field of every type a describer takes.
class DescribedNode : public engine::Node {
public:
    const char* className() const override { return "DescribedNode"; }
    void describe(engine::NodeDescriber& out) const override {
        out.field("text", "héllo \"quoted\"");
        out.field("ratio", 2.0 / 3);
        out.field("count", 3);
        out.field("selected", true);
        // Probes the rounding to three decimals: 1.0001 becomes 1, and -0.0002 becomes 0 rather
        // than -0.
        out.field("rect", engine::Rect(1.0001f, 2, 30.5f, -0.0002f));
        // JSON has no NaN, so this field is expected as null.
        out.field("broken", std::nan(""));
    }
};

class SceneDumpTest : public testing_support::DirectorFixture {
protected:
    rapidjson::Document dump() {
        // Kept in a member because the parsed document no longer shows how a number was spelled.
        json_ = engine::SceneDump::toJson(director());
        rapidjson::Document document;
        document.Parse(json_.c_str());
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(document.IsObject()) << json_;
        return document;
    }

    std::string json_;
};

TEST_F(SceneDumpTest, WritesEveryNodeFieldRoundedAndWhatItsKindAdds) {
    auto* node = engine::createAutoreleased<DescribedNode>();
    // 1.23456 is written as 1.235, and -0.0004 rounds to zero and must lose its sign.
    node->setPosition(1.23456f, -0.0004f);
    node->setAnchorPoint({0.5f, 0.5f});
    // Only x is scaled, so scaleY stays 1. Reading that one with GetInt also requires it to be
    // written without a fraction.
    node->setScaleX(0.3333333f);
    node->setRotation(-45.5f);
    node->setVisible(false);
    scene()->addChild(node, 3, 1000);
    node->addChild(engine::Node::create(), 0, 1001);

    rapidjson::Document document = dump();
    // Refers into the document, which therefore has to stay alive through the checks.
    const rapidjson::Value& written = document["scene"]["children"][0];
    EXPECT_STREQ(written["class"].GetString(), "DescribedNode");
    EXPECT_EQ(written["tag"].GetInt(), 1000);
    EXPECT_EQ(written["zOrder"].GetInt(), 3);
    EXPECT_DOUBLE_EQ(written["scaleX"].GetDouble(), 0.333);
    EXPECT_EQ(written["scaleY"].GetInt(), 1);
    EXPECT_DOUBLE_EQ(written["rotation"].GetDouble(), -45.5);
    EXPECT_FALSE(written["visible"].GetBool());
    EXPECT_STREQ(written["text"].GetString(), "héllo \"quoted\"");
    EXPECT_DOUBLE_EQ(written["ratio"].GetDouble(), 0.667);
    EXPECT_EQ(written["count"].GetInt(), 3);
    EXPECT_TRUE(written["selected"].GetBool());
    EXPECT_TRUE(written["broken"].IsNull());
    EXPECT_EQ(written["children"][0]["tag"].GetInt(), 1001);
    // Rounded, whole numbers without a fraction and no negative zero: the text is stable.
    EXPECT_NE(json_.find("\"position\": [1.235, 0]"), std::string::npos) << json_;
    EXPECT_NE(json_.find("\"anchor\": [0.5, 0.5]"), std::string::npos) << json_;
    EXPECT_NE(json_.find("\"rect\": [1, 2, 30.5, 0]"), std::string::npos) << json_;
    EXPECT_NE(json_.find("\"color\": [255, 255, 255]"), std::string::npos) << json_;
}

TEST_F(SceneDumpTest, RunningTransitionShowsTheOutgoingAndIncomingScenes) {
    scene()->addChild(engine::Node::create(), 0, 1);
    engine::Scene* incoming = engine::Scene::create();
    incoming->addChild(engine::Node::create(), 0, 2);
    director().replaceScene(
        engine::TransitionScene::create(engine::TransitionKind::CrossFade, 0.5f, incoming));
    // Half of the 0.5 second transition, so both scenes are still part of it.
    step(0.25f);

    rapidjson::Document document = dump();
    const rapidjson::Value& transition = document["scene"];
    EXPECT_STREQ(transition["class"].GetString(), "TransitionScene");
    EXPECT_STREQ(transition["transition"].GetString(), "crossFade");
    EXPECT_GT(transition["progress"].GetDouble(), 0);
    EXPECT_EQ(transition["outgoing"]["children"][0]["tag"].GetInt(), 1);
    EXPECT_EQ(transition["incoming"]["children"][0]["tag"].GetInt(), 2);
    // The two scenes are listed under their own keys and must not appear a second time as
    // children.
    EXPECT_TRUE(transition["children"].Empty());
}

// Uses no fixture, so the shared director must have no scene and a frame count of 0 when this case
// starts.
TEST(SceneDump, WithoutASceneTheSceneIsNull) {
    rapidjson::Document document;
    document.Parse(engine::SceneDump::toJson(engine::Director::shared()).c_str());
    ASSERT_TRUE(document.IsObject());
    EXPECT_EQ(document["frame"].GetInt(), 0);
    EXPECT_TRUE(document["scene"].IsNull());
}

}  // namespace
