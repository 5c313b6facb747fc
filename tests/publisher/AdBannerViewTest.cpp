/*
 * Checks that AdBannerView passes its state on to the platform host and remembers it. The
 * recording host keeps each call it can answer, with its arguments, so the tests compare the
 * sequence as well as the values. A call is recorded only when its method was provided beforehand,
 * which lets the last test run the same view without any helper.
 */
#include "publisher/AdBannerView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publisher/AdMobHelperEnv.h"
#include "tests/publisher/RecordingHostFixture.h"
#include "tests/support/DirectorFixture.h"

namespace {

using engine::HostValue;

class AdBannerViewTest : public testing_support::DirectorFixture,
                         public testing_support::RecordingHostFixture {
protected:
    // Splits each text at the opening bracket, because the host wants name and signature apart:
    // "nativeUseLocation(I)V" becomes "nativeUseLocation" and "(I)V".
    void provideAdHelper() {
        for (const char* method : {"nativeInit(ILjava/lang/String;)V", "nativeDelete()V",
                                   "nativeSetParent(I)V", "nativeSetVisible(Z)V", "nativeSetAlignment(II)V",
                                   "nativeLoadAd()V", "nativeUseLocation(I)V"}) {
            const std::string text = method;
            const size_t open = text.find('(');
            host_->provide(AdMobHelperEnv::kClassPath, text.substr(0, open), text.substr(open));
        }
    }
    // Builds the text that describe() gives for a helper call: class path, dot, method with
    // signature, then the arguments.
    static std::string adCall(const std::string& methodAndArguments) {
        return std::string(AdMobHelperEnv::kClassPath) + "." + methodAndArguments;
    }
};

TEST_F(AdBannerViewTest, ShowAdsAddsALoadedBannerCentredAtTheTopOrTheBottom) {
    for (bool top : {true, false}) {
        SCOPED_TRACE(top);
        // Each pass counts calls from zero. The helper methods are provided again after the reset,
        // before the view is made.
        resetHost();
        provideAdHelper();
        // The host's answer to the "AdMobId" lookup is the unit id that must turn up in nativeInit
        // below.
        host_->provide("com/corvane/base/Activity", "getBundleString",
                       "(Ljava/lang/String;)Ljava/lang/String;", "ca-banner/1");
        engine::Node* holder = engine::Node::create();
        scene()->addChild(holder);

        Corvane::showAds(holder, 7, top);

        // Stops the test here if no child was added, as the next line indexes the first one.
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        auto* view = dynamic_cast<AdBannerView*>(holder->getChildren()[0]);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getZOrder(), 7);
        EXPECT_EQ(view->getHorizontalAlignment(), 0);
        EXPECT_EQ(view->getVerticalAlignment(), top ? 1 : -1);

        const auto& made = host_->calls();
        // The order is part of the check: the id is looked up, then the banner is created, aligned
        // and attached, and the ad is requested last.
        ASSERT_EQ(made.size(), 5u);
        EXPECT_EQ(
            made[0].describe(),
            "com/corvane/base/Activity.getBundleString(Ljava/lang/String;)Ljava/lang/String; \"AdMobId\"");
        EXPECT_EQ(made[1].describe(), adCall("nativeInit(ILjava/lang/String;)V 0 \"ca-banner/1\""));
        EXPECT_EQ(made[2].describe(),
                  adCall(top ? "nativeSetAlignment(II)V 0 1" : "nativeSetAlignment(II)V 0 -1"));
        EXPECT_EQ(made[3].name, "nativeSetParent");
        ASSERT_EQ(made[3].args.size(), 1u);
        // The value itself is not fixed; it only has to differ from 0, which is what the host gets
        // when the view is removed.
        EXPECT_NE(made[3].args[0].asInt(), 0);
        EXPECT_EQ(made[4].describe(), adCall("nativeLoadAd()V"));
        holder->removeFromParent();
    }
}

TEST_F(AdBannerViewTest, EveryChangeReachesTheHostAndTheViewKeepsItsState) {
    provideAdHelper();
    // The reference keeps the view alive after it leaves its parent, so removal and deletion reach
    // the host as separate calls.
    engine::RefPtr<AdBannerView> view(AdBannerView::create(2, "unit"));
    // These are the starting values, and reading them makes no host call: the first alignment call
    // recorded is the one requested further down.
    EXPECT_EQ(view->getHorizontalAlignment(), -1);
    EXPECT_EQ(view->getVerticalAlignment(), 1);
    EXPECT_EQ(view->getUsedLocation(), 0);
    step();

    // Added to a node that is not on screen, the view tells the host at once; the node going on
    // screen later changes no parent.
    engine::RefPtr<engine::Node> holder(engine::Node::create());
    holder->addChild(view.get());
    // One call for the creation and one for the parent.
    EXPECT_EQ(calls().size(), 2u);
    scene()->addChild(holder.get());
    EXPECT_EQ(calls().size(), 2u);
    view->setVisible(false);
    EXPECT_FALSE(view->isVisible());
    view->useLocation(3);
    EXPECT_EQ(view->getUsedLocation(), 3);
    view->setAlignment(1, -1);
    view->loadAd();
    view->removeFromParent();
    // Drops the last reference, which destroys the view and sends nativeDelete.
    view.reset();

    const auto& made = host_->calls();
    ASSERT_EQ(made.size(), 8u);
    EXPECT_EQ(made[0].describe(), adCall("nativeInit(ILjava/lang/String;)V 2 \"unit\""));
    EXPECT_EQ(made[1].name, "nativeSetParent");
    EXPECT_NE(made[1].args.at(0).asInt(), 0);
    EXPECT_EQ(made[2].describe(), adCall("nativeSetVisible(Z)V false"));
    EXPECT_EQ(made[3].describe(), adCall("nativeUseLocation(I)V 3"));
    EXPECT_EQ(made[4].describe(), adCall("nativeSetAlignment(II)V 1 -1"));
    EXPECT_EQ(made[5].describe(), adCall("nativeLoadAd()V"));
    EXPECT_EQ(made[6].describe(), adCall("nativeSetParent(I)V 0"));
    EXPECT_EQ(made[7].describe(), adCall("nativeDelete()V"));
}

// Nothing is provided to the host, neither the helper's methods nor the id lookup, so the view has
// to keep its state by itself and no call may be recorded.
TEST_F(AdBannerViewTest, WithoutTheAdHelperTheViewStillWorks) {
    engine::Node* holder = engine::Node::create();
    scene()->addChild(holder);
    Corvane::showAds(holder, 0, false);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* view = static_cast<AdBannerView*>(holder->getChildren()[0]);
    // Values other than -1, 0 and 1 come back unchanged, so the view does not limit them.
    view->setAlignment(4, 5);
    view->useLocation(6);
    view->setVisible(false);
    EXPECT_EQ(view->getHorizontalAlignment(), 4);
    EXPECT_EQ(view->getVerticalAlignment(), 5);
    EXPECT_EQ(view->getUsedLocation(), 6);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(calls().empty());
}

}  // namespace
