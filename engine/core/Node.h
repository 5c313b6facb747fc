// Node: the scene-graph element. Children sorted by z-order, tags, transforms and space
// conversion, enter/exit life-cycle, actions and scheduled call-backs, opacity and colour.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class NodeDescriber;
class Renderer;

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = UINT_MAX;

    Node();
    static Node* create();
    virtual bool init();
    ~Node() override;

    // What `dump` calls this kind of node.
    virtual const char* className() const { return "Node"; }

    // --- tree -------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Called by the tree whenever the node joins a parent or leaves one (nullptr); a node that
    // must tell someone overrides it and calls this one.
    virtual void setParent(Node* parent) { parent_ = parent; }
    // Removal with clean-up also stops the node's (and its descendants') actions and schedules.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    virtual void reorderChild(Node* child, int zOrder);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    int getZOrder() const { return zOrder_; }
    // The scene at the root of this node's tree, or nullptr.
    Node* getRoot();

    // --- geometry ---------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Scenes and layers sit by their bottom-left corner whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    AffineTransform nodeToParentTransform() const {
        if (transformDirty_) updateTransform();
        return transform_;
    }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The node's content rectangle in its parent's space.
    Rect getBoundingBox() const;

    // --- opacity and colour -----------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    // Opacity and colour as drawn: multiplied down from ancestors that pass theirs on.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- life-cycle -------------------------------------------------------------------------
    // Enter runs on the node first, then on its children; exit likewise.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and scheduled call-back of the node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions ----------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling (call-backs only fire while the node is running) ------------------------
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(const Callback<void(float)>& callback, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(const Callback<void(float)>& callback, float delay);
    void unschedule(const Callback<void(float)>& callback);
    void unscheduleAllCallbacks();
    // Member-function shorthands: schedule(&MyLayer::tick, 1.0f).
    template <typename T>
    void schedule(void (T::*method)(float), float interval = 0) {
        schedule(Callback<void(float)>(static_cast<T*>(this), method), interval);
    }
    template <typename T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        scheduleOnce(Callback<void(float)>(static_cast<T*>(this), method), delay);
    }
    template <typename T>
    void unschedule(void (T::*method)(float)) {
        unschedule(Callback<void(float)>(static_cast<T*>(this), method));
    }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing and inspection -------------------------------------------------------------
    // Visits the subtree in drawing order: negative z children, the node itself, the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws the node's own content; plain nodes have none.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // Adds what this kind of node reports in a scene dump (sprites: frame, labels: text, ...).
    virtual void describe(NodeDescriber& out) const;

protected:
    // The node looks different now: the next frame is drawn when the node is in the running
    // scene. Every setter of what is drawn calls it when the value really changes.
    void markChanged();
    void sortChildren();
    void detachChild(Node* child, bool cleanup);

private:
    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // retained
    int tag_ = kInvalidTag;
    int zOrder_ = 0;
    unsigned long orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorPointForPosition_ = false;
    bool visible_ = true;
    // nodeToParentTransform() as last computed; the geometry setters mark it stale.
    void transformChanged();
    void updateTransform() const;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
};

// Receives the kind-specific fields of a node for the scene dump.
class NodeDescriber {
public:
    virtual ~NodeDescriber() = default;
    virtual void field(const char* name, const std::string& value) = 0;
    virtual void field(const char* name, double value) = 0;
    virtual void field(const char* name, bool value) = 0;
    virtual void field(const char* name, const Rect& value) = 0;
    void field(const char* name, const char* value) { field(name, std::string(value ? value : "")); }
    void field(const char* name, int value) { field(name, static_cast<double>(value)); }
};

}  // namespace engine
