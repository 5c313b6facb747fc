#include "publisher/AdBannerView.h"

#include <cstdint>

#include "publisher/AdMobHelperEnv.h"
#include "publisher/CorvaneBridge.h"

namespace {

// A non-zero number standing for the parent node; 0 for none.
int parentHandle(const engine::Node* parent) {
    if (!parent) return 0;
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(parent));
    // Folds a 64-bit address into the 32 bits of a JNI int by XORing its halves:
    // 0x0000007F12345678 gives 0x12345607. A result of 0 is replaced by 1, because 0 tells the
    // host there is no parent.
    const auto handle = static_cast<uint32_t>(bits ^ (bits >> 32));
    return handle != 0 ? static_cast<int>(handle) : 1;
}

}  // namespace

AdBannerView* AdBannerView::create(int size, const char* adUnitId) {
    return engine::createAutoreleased<AdBannerView>(size, adUnitId);
}

AdBannerView::~AdBannerView() {
    AdMobHelperEnv::call("nativeDelete", "()V");
}

bool AdBannerView::init(int size, const char* adUnitId) {
    if (!Node::init()) return false;
    AdMobHelperEnv::call("nativeInit", "(ILjava/lang/String;)V", {size, adUnitId});
    return true;
}

void AdBannerView::setAlignment(int horizontal, int vertical) {
    AdMobHelperEnv::call("nativeSetAlignment", "(II)V", {horizontal, vertical});
    horizontalAlignment_ = horizontal;
    verticalAlignment_ = vertical;
}

void AdBannerView::loadAd() {
    AdMobHelperEnv::call("nativeLoadAd", "()V");
}

void AdBannerView::useLocation(int location) {
    AdMobHelperEnv::call("nativeUseLocation", "(I)V", {location});
    location_ = location;
}

void AdBannerView::setVisible(bool visible) {
    AdMobHelperEnv::call("nativeSetVisible", "(Z)V", {visible});
    Node::setVisible(visible);
}

void AdBannerView::setParent(engine::Node* parent) {
    AdMobHelperEnv::call("nativeSetParent", "(I)V", {parentHandle(parent)});
    Node::setParent(parent);
}

namespace Corvane {

void showAds(engine::Node* node, int zOrder, bool flag) {
    char unitId[kBundleValueSize];
    getBundleString("AdMobId", unitId);
    AdBannerView* view = AdBannerView::create(0, unitId);
    view->setAlignment(0, flag ? 1 : -1);
    node->addChild(view, zOrder);
    view->loadAd();
}

}  // namespace Corvane
