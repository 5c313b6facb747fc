/*
 * Keeps a tree of reference-counted nodes and carries entering, exiting, transforms, colour and
 * drawing through it. A parent owns one reference to each child and holds its children sorted by
 * z-order, then arrival, an order that insertion and drawing rely on. Setters that change how a
 * node looks tell the director, and geometry setters also mark the cached matrix stale. Actions
 * and timers live in the director's managers, keyed by node: they are added paused while the node
 * is not running, resumed by onEnter, paused by onExit and dropped by cleanup or the destructor.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {

unsigned long nextOrderOfArrival() {
    // A plain counter without a lock, so children must be added and reordered from one thread.
    static unsigned long counter = 0;
    return ++counter;
}

// Snapshot of the children, retained, so a life-cycle call that edits the tree stays safe.
std::vector<RefPtr<Node>> retainedCopy(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    Director& director = Director::shared();
    // Both managers know this node by its address, so its entries must go before the memory does.
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    for (Node* child : children_) {
        // A child may outlive this node through another reference, so its parent pointer is
        // cleared before the parent's reference is dropped.
        child->setParent(nullptr);
        child->release();
    }
}

Node* Node::create() {
    return createAutoreleased<Node>();
}

bool Node::init() {
    return true;
}

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // A null child gets placeholder values here and is turned away by the three-argument overload.
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    // A child that already has a parent is ignored, not moved: it must be removed from the old
    // parent first.
    if (!child || child == this || child->parent_) return;
    child->retain();
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival();
    child->setParent(this);
    // Needs children_ already sorted. The child goes after its equals: z-order 0 added to 0, 0, 1
    // lands at index 2, which agrees with sortChildren because its arrival number is the newest.
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
    markChanged();
    // A parent that is not running leaves this to its own onEnter, which enters the children it
    // has by then.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Nodes without a tag share this value, so searching for it would find an arbitrary one. Among
    // children with equal tags, the first in drawing order is returned.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The release below may drop the last other reference; this one keeps the child valid until
    // the function returns.
    RefPtr<Node> keep(child);
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the actions and timers that onExit paused stay with the child and resume
    // when it next enters.
    if (cleanup) child->cleanup();
    // Exit handlers may already have moved the child elsewhere.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->setParent(nullptr);
    child->release();
    markChanged();
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A fresh number puts the child last among its equals, even if its z-order is unchanged:
    // reordering A to 0 in A, B, C, all at 0, gives B, C, A.
    child->orderOfArrival_ = nextOrderOfArrival();
    sortChildren();
    markChanged();
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
}

Node* Node::getRoot() {
    Node* node = this;
    while (node->parent_) node = node->parent_;
    return node;
}

// --- geometry --------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    // Setting an equal value stops here, so the cached matrix is kept and the director is not
    // told.
    if (position == position_) return;
    position_ = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_) return;
    contentSize_ = size;
    transformChanged();
}

void Node::setScale(float scale) {
    // Both axes are compared because setScaleX and setScaleY can make them differ: with scales 2
    // and 1, setScale(2) still has to change y.
    if (scale == scaleX_ && scale == scaleY_) return;
    scaleX_ = scaleY_ = scale;
    transformChanged();
}

void Node::setScaleX(float scaleX) {
    if (scaleX == scaleX_) return;
    scaleX_ = scaleX;
    transformChanged();
}

void Node::setScaleY(float scaleY) {
    if (scaleY == scaleY_) return;
    scaleY_ = scaleY;
    transformChanged();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    transformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorPointForPosition_) return;
    ignoreAnchorPointForPosition_ = ignore;
    transformChanged();
}

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    markChanged();
}

void Node::transformChanged() {
    // Only this node's matrix goes stale. The children's are relative to their parent, so they
    // stay valid when it moves.
    transformDirty_ = true;
    markChanged();
}

void Node::updateTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 position = position_;
    if (ignoreAnchorPointForPosition_) position += anchor;
    // Most nodes never turn: skip the trigonometry for them (cos 0 and sin 0 are exact anyway).
    float cosR = 1;
    float sinR = 0;
    if (rotation_ != 0) {
        const float radians = rotation_ * 3.14159265358979f / 180.0f;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    AffineTransform& t = transform_;
    // Positive degrees turn clockwise where y points up: at 90, the node's x axis (1, 0) maps to
    // (0, -scaleX_).
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    // Chosen so that the anchor point lands on position. A 40 by 20 node at (100, 50), anchored at
    // its centre and scaled by 2, gets tx = 100 - 2 * 20 = 60 and ty = 50 - 2 * 10 = 30.
    t.tx = position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position.y - (t.b * anchor.x + t.d * anchor.y);
    transformDirty_ = false;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Goes from the inside out, as then() applies its left side first. The product is not cached,
    // so each call costs one multiplication per ancestor.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    // In the parent's coordinates, and from this node's content size alone: children that reach
    // outside it are not counted.
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- opacity and colour ----------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    markChanged();
}

void Node::setColor(const Color3B& color) {
    if (color == color_) return;
    color_ = color;
    markChanged();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == cascadeOpacity_) return;
    cascadeOpacity_ = enabled;
    markChanged();
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == cascadeColor_) return;
    cascadeColor_ = enabled;
    markChanged();
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // The flag tested is the ancestor's, and the first one without it ends the walk even if a
    // higher one has it. A node at 128 under a cascading parent at 128 shows 128 * 128 / 255 = 64.
    // The products need more than 8 bits, hence the unsigned value.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    // Follows cascadeColor_, so colour and opacity may stop at different ancestors.
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// --- life-cycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child that a handler adds meanwhile is entered by
    // addChild. The running_ test below then keeps a child from entering twice, and the parent_
    // test skips those a handler has removed.
    running_ = true;
    resumeSchedulerAndActions();
    for (auto& child : retainedCopy(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : retainedCopy(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : retainedCopy(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by an exit handler is not entered.
    running_ = false;
    for (auto& child : retainedCopy(children_))
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Reaches the whole subtree, whether or not the nodes in it are running.
    for (auto& child : retainedCopy(children_)) child->cleanup();
}

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // The last argument adds the action paused if the node is not running, so it does not advance
    // until onEnter resumes it.
    Director::shared().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::shared().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::shared().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::shared().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::shared().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::shared().getActionManager().numberOfRunningActionsInTarget(this);
}

// --- scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    // update is virtual, so the member pointer reaches a subclass's override.
    Director::shared().getScheduler().scheduleUpdate(this, Callback<void(float)>(this, &Node::update),
                                                     priority, !running_);
}

void Node::unscheduleUpdate() {
    Director::shared().getScheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const Callback<void(float)>& callback, float interval, unsigned repeat, float delay) {
    Director::shared().getScheduler().schedule(callback, this, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(const Callback<void(float)>& callback, float delay) {
    schedule(callback, 0, 0, delay);
}

void Node::unschedule(const Callback<void(float)>& callback) {
    Director::shared().getScheduler().unschedule(callback);
}

void Node::unscheduleAllCallbacks() {
    Director::shared().getScheduler().unscheduleAllForTarget(this);
}

void Node::pauseSchedulerAndActions() {
    // Covers this node only; children are paused through their own onExit. running_ is left alone.
    Director::shared().getScheduler().pauseTarget(this);
    Director::shared().getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Director::shared().getScheduler().resumeTarget(this);
    Director::shared().getActionManager().resumeTarget(this);
}

// --- drawing and inspection ------------------------------------------------------------------

void Node::markChanged() {
    // A new setter that alters what is drawn has to end here too, or the director does not hear of
    // the change.
    Director::shared().nodeChanged(*this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, since the children are visited from here.
    if (!visible_) return;
    const AffineTransform toWorld = nodeToParentTransform().then(parentToWorld);
    size_t i = 0;
    // Children with a negative z-order are drawn behind this node and the rest in front: for -1,
    // 0, 2 the order is -1, this node, 0, 2. This walks the live list by index, not a copy, so
    // adding or removing children while drawing would shift it and skip or repeat some.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

void Node::describe(NodeDescriber&) const {}

}  // namespace engine
