// The scene tree. Every visible thing is a Node; the tree owns its nodes
// through intrusive reference counts and game code keeps raw pointers.
//
// Threads: main thread only. Nodes are reference-counted without atomics,
// take their ids from one process-wide counter, and reach the node context,
// the texture cache and the event log, none of which locks. Work on another
// thread that must change nodes goes through the director's runOnMainThread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Action;
class NodeContext;
class Renderer;
class Scene;

enum class NodeKind { Node, Scene, Layer, Color, Image, Progress, Particles };

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual NodeKind kind() const { return NodeKind::Node; }
    // Stable for the node's life within a run; used by dumps.
    uint64_t id() const { return id_; }
    // The loop state the node lives in: the context current when it was
    // made (its clock, actions, timers, listeners and design size).
    NodeContext& context() const { return *context_; }

    // --- hierarchy -------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void removeChild(Node* child);
    void removeAllChildren();
    void removeFromParent();
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    // Children in draw order (local z, then order of insertion).
    std::vector<Node*> sortedChildren() const;

    // --- properties ------------------------------------------------------
    // Setting a property that is drawn to a new value, in a running scene,
    // marks the picture for drawing again (the node context's redraw mark);
    // setting the value it already has marks nothing.
    void setPosition(Vec2 p) { change(position_, p); }
    void setPosition(float x, float y) { change(position_, Vec2{x, y}); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { change(position_.x, x); }
    void setPositionY(float y) { change(position_.y, y); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setAnchorPoint(Vec2 a) { change(anchor_, a); }
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size s) { change(contentSize_, s); }
    Size getContentSize() const { return contentSize_; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        change(scaleX_, sx);
        change(scaleY_, sy);
    }
    void setScaleX(float s) { change(scaleX_, s); }
    void setScaleY(float s) { change(scaleY_, s); }
    // The uniform scale; for a node scaled unevenly this is the x scale.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees) { change(rotation_, degrees); }
    float getRotation() const { return rotation_; }

    void setVisible(bool v) { change(visible_, v); }
    bool isVisible() const { return visible_; }
    void setOpacity(uint8_t o) { change(opacity_, o); }
    uint8_t getOpacity() const { return opacity_; }
    void setColor(Color3B c) { change(color_, c); }
    Color3B getColor() const { return color_; }

    // Moves the node after its siblings of the same z (a change of the
    // drawing order even when z stays).
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { change(globalZ_, z); }
    float getGlobalZOrder() const { return globalZ_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }

    // Image nodes are positioned by their anchor; containers by their
    // lower-left corner ("ignore the anchor for position").
    void setIgnoreAnchorPointForPosition(bool ignore) { change(ignoreAnchor_, ignore); }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // --- geometry --------------------------------------------------------
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Box of (0,0)-(w,h) in the parent's coordinates.
    Rect getBoundingBox() const;

    // --- actions ---------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    int getNumberOfRunningActions() const;

    // --- scheduling (keys name the callback for unschedule) --------------
    void schedule(std::function<void()> callback, const std::string& key, float interval, float delay = 0);
    void scheduleOnce(std::function<void()> callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();

    // --- life cycle ------------------------------------------------------
    // Called when the node joins / leaves a running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Enters or leaves the running state with the whole subtree (the
    // director does this when a scene starts or stops being shown).
    void setRunningRecursive(bool running);

    // Draws this node only (children are visited by the renderer pass).
    virtual void draw(Renderer& renderer, const Affine& world) const;

protected:
    Node();
    // Sets a drawn property; a new value marks the picture (see above).
    // Returns whether the value changed.
    template <typename T>
    bool change(T& property, const T& value) {
        if (property == value) return false;
        property = value;
        markChanged();
        return true;
    }
    // The picture of a running scene changed: marks it for drawing again.
    void markChanged() const;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    uint64_t id_;
    NodeContext* context_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int localZ_ = 0;
    float globalZ_ = 0;
    int tag_ = -1;
    std::string name_;
    bool ignoreAnchor_ = false;
    bool running_ = false;
};

// A design-window sized container positioned by its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    NodeKind kind() const override { return NodeKind::Layer; }
    // Builds the layer's content; subclasses chain to it first.
    virtual bool init();

protected:
    Layer();
};

class Scene : public Node {
public:
    static Scene* create();
    NodeKind kind() const override { return NodeKind::Scene; }
    // Class name of the scene's first child layer (for the event log).
    std::string contentName() const;
    // Stops everything in the tree and drops the director's reference.
    void dispose();

protected:
    Scene();
};

// A filled rectangle; the colour's alpha is the node's opacity.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    NodeKind kind() const override { return NodeKind::Color; }
    void draw(Renderer& renderer, const Affine& world) const override;

protected:
    ColorLayer() = default;
};

class Texture;

// An image from a file. Content size follows the picture; a missing picture
// gives size 0 and draws nothing.
class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    ~Sprite() override;
    NodeKind kind() const override { return NodeKind::Image; }
    // Replaces the picture by file name; content size follows the new one.
    void setTexture(const std::string& file);
    const std::string& getFile() const { return file_; }
    const Texture* texture() const { return texture_; }
    void setFlippedX(bool flip) { change(flipX_, flip); }
    bool isFlippedX() const { return flipX_; }
    void draw(Renderer& renderer, const Affine& world) const override;

protected:
    Sprite() { setAnchorPoint({0.5f, 0.5f}); }

private:
    std::string file_;
    const Texture* texture_ = nullptr;
    uint64_t textureSerial_ = 0;  // of the picture held (0: none)
    bool flipX_ = false;
};

// Shows the part of a sprite's image that its percentage covers (bar type).
class ProgressTimer : public Node {
public:
    static ProgressTimer* create(Sprite* sprite);
    NodeKind kind() const override { return NodeKind::Progress; }
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    // Growth origin in fractions of the picture.
    void setMidpoint(Vec2 m) { change(midpoint_, m); }
    // Which axes grow with the percentage (0 = always full, 1 = grows).
    void setBarChangeRate(Vec2 r) { change(rate_, r); }
    // The visible part in fractions of the picture (x0, y0, w, h), y up.
    Rect visibleFraction() const;
    void draw(Renderer& renderer, const Affine& world) const override;
    ~ProgressTimer() override;

protected:
    ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

private:
    Sprite* sprite_ = nullptr;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
};

}  // namespace engine
