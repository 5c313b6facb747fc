#include "gameplay/PopupBaseLayer.h"

#include "app/Common.h"
#include "engine/actions/ActionCallFunc.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/io/Log.h"

PopupBaseLayer* PopupBaseLayer::create() {
    return engine::createAutoreleased<PopupBaseLayer>();
}

bool PopupBaseLayer::init() {
    if (!LayerColor::init(engine::Color4B{0, 0, 0, 0})) return false;
    Common::loadInGame(this);
    // Registered from creation rather than on entering, so the popup's own menus, which register
    // when it enters, are asked before it and everything registered earlier after it.
    engine::Director::shared().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
    setColor({0, 0, 0});
    setOpacity(kDimOpacity);
    return true;
}

bool PopupBaseLayer::onTouchBegan(engine::Touch*) {
    return true;
}

void PopupBaseLayer::onEnter() {
    LayerColor::onEnter();
    if (!openAction_) {
        setPosition(0, -kSlideDistance);
        openAction_ = engine::MoveTo::create(kSlideDuration, {0, 0});
    }
    runAction(engine::Sequence::create(openAction_.get(),
                                       engine::CallFunc::create(this, &PopupBaseLayer::onStart)));
}

void PopupBaseLayer::onExit() {
    // The delegate goes first, so the owner may open another popup from its call-back at once.
    unregisterFromTouchDispatcher();
    if (backTarget_) backTarget_(this);
    LayerColor::onExit();
    engine::log("PopupBaseLayer on Exit");
}

void PopupBaseLayer::close() {
    removeFromParentAndCleanup(true);
}
