// AdBannerView: a scene-graph node standing for the host's banner ad view. The node draws nothing
// itself; its creation, parent, visibility, alignment, ad loading, location and destruction are
// passed to the host's ad helper (AdMobHelperEnv), which shows the real view. Size, alignment and
// location codes mean what the host makes of them. Corvane::showAds puts a banner on a node.
#pragma once

#include "engine/core/Node.h"

class AdBannerView : public engine::Node {
public:
    // Never fails.
    static AdBannerView* create(int size, const char* adUnitId);
    ~AdBannerView() override;
    const char* className() const override { return "AdBannerView"; }

    using engine::Node::init;
    virtual bool init(int size, const char* adUnitId);
    virtual void setAlignment(int horizontal, int vertical);
    virtual int getHorizontalAlignment() const { return horizontalAlignment_; }
    virtual int getVerticalAlignment() const { return verticalAlignment_; }
    virtual void loadAd();
    virtual void useLocation(int location);
    virtual int getUsedLocation() const { return location_; }

    void setVisible(bool visible) override;
    // The host learns every new parent, running or not, and 0 when the view is detached.
    void setParent(engine::Node* parent) override;

private:
    int horizontalAlignment_ = -1;
    int verticalAlignment_ = 1;
    int location_ = 0;
};

namespace Corvane {

// Adds a banner for the bundle's "AdMobId" to `node` at `zOrder` and loads it: centred
// horizontally, at the top when `flag` is true, at the bottom otherwise.
void showAds(engine::Node* node, int zOrder, bool flag);

}  // namespace Corvane
