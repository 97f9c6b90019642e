/*
 * Turns the director's current scene into one line of JSON by walking the node tree and appending
 * text, with no document built in between. Small helpers make the numbers, strings, arrays and
 * objects, and `sceneDump` joins their results in a fixed field order. The caller's `DumpIds` goes
 * through the node walk and then the listener list, so a listener names its node by the number the
 * tree gave it. Looking up a number may also hand out a new one, so the order of these steps
 * decides the numbering.
 */
#include "driver/dump.h"

#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "app/game_state.h"
#include "engine/app/director.h"
#include "engine/core/event_log.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/node.h"
#include "styling/appearance.h"

namespace driver {

using engine::Node;
using engine::NodeKind;

// Keyed by the node's own id, not its address. Zero stands for no node, so real numbers begin at
// 1; `next_` moves on only when the id is new, and a second call for the same node returns the
// same number.
int DumpIds::idFor(const Node* node) {
    if (!node) return 0;
    auto [it, added] = ids_.try_emplace(node->id(), next_);
    if (added) ++next_;
    return it->second;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out += buffer;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
    return out;
}

std::string jsonNumber(double value) {
    // JSON has no spelling for infinity or NaN; writing one would make the whole line unreadable
    // to a strict parser.
    if (!std::isfinite(value)) return "null";
    return engine::formatNumber(value);
}

namespace {

// Builds one JSON object field by field: `{"a": 1, "b": [2, 3]}`.
class JsonObject {
public:
    JsonObject& raw(const char* key, const std::string& json) {
        // An empty `text_` means no field yet, so the first call also writes the opening brace;
        // `str()` adds the closing one to a copy. The key is escaped here, but `json` goes in as
        // it stands and must already be valid JSON.
        text_ += text_.empty() ? "{" : ", ";
        text_ += jsonString(key) + ": " + json;
        return *this;
    }
    JsonObject& number(const char* key, double value) { return raw(key, jsonNumber(value)); }
    JsonObject& boolean(const char* key, bool value) { return raw(key, value ? "true" : "false"); }
    JsonObject& string(const char* key, const std::string& value) { return raw(key, jsonString(value)); }
    std::string str() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

std::string numbers(std::initializer_list<double> values) {
    std::string out = "[";
    for (double v : values) {
        if (out.size() > 1) out += ", ";
        out += jsonNumber(v);
    }
    return out + "]";
}

std::string rect(const engine::Rect& r) { return numbers({r.origin.x, r.origin.y, r.size.width, r.size.height}); }

const char* kindName(NodeKind kind) {
    switch (kind) {
    case NodeKind::Scene: return "scene";
    case NodeKind::Layer: return "layer";
    case NodeKind::Color: return "color";
    case NodeKind::Image: return "image";
    case NodeKind::Progress: return "progress";
    case NodeKind::Particles: return "particles";
    case NodeKind::Node: break;
    }
    return "node";
}

std::string nodeJson(const Node* node, DumpIds& ids) {
    JsonObject o;
    const Node* parent = node->getParent();
    o.number("id", ids.idFor(node));
    o.number("parent", ids.idFor(parent));
    o.string("kind", kindName(node->kind()));
    // Stays null for every other kind, so the image name is left out and `flipX` prints false. The
    // cast relies on `kind()` being Image only for sprites.
    const auto* sprite = node->kind() == NodeKind::Image ? static_cast<const engine::Sprite*>(node) : nullptr;
    if (sprite) o.string("image", sprite->getFile());
    const engine::Vec2 pos = node->getPosition();
    const engine::Vec2 anchor = node->getAnchorPoint();
    const engine::Size size = node->getContentSize();
    const engine::Color3B color = node->getColor();
    o.raw("pos", numbers({pos.x, pos.y}));
    o.raw("anchor", numbers({anchor.x, anchor.y}));
    o.raw("size", numbers({size.width, size.height}));
    o.raw("scale", numbers({node->getScaleX(), node->getScaleY()}));
    o.number("rotation", node->getRotation());
    o.number("opacity", node->getOpacity());
    o.raw("color", numbers({static_cast<double>(color.r), static_cast<double>(color.g), static_cast<double>(color.b)}));
    o.boolean("visible", node->isVisible());
    o.boolean("flipX", sprite && sprite->isFlippedX());
    o.number("z", node->getLocalZOrder());
    o.number("gz", node->getGlobalZOrder());
    o.number("tag", node->getTag());
    o.number("actions", node->getNumberOfRunningActions());
    const engine::Rect box = node->getBoundingBox();
    o.raw("box", rect(box));
    // The bounding box is in the parent's coordinates, so the parent's transform takes it to the
    // screen; the node's own would apply its position and scale a second time. A node without a
    // parent keeps its box as it is.
    const engine::Affine toScreen = parent ? parent->nodeToWorldTransform() : engine::Affine::identity();
    o.raw("screen", rect(toScreen.applyToRect(box)));
    if (node->kind() == NodeKind::Particles) {
        const auto* particles = static_cast<const engine::ParticleSystem*>(node);
        o.boolean("emitting", particles->isActive());
        o.number("count", particles->getParticleCount());
        o.number("duration", particles->getDuration());
    } else if (node->kind() == NodeKind::Progress) {
        o.number("percent", static_cast<const engine::ProgressTimer*>(node)->getPercentage());
    }
    return o.str();
}

// Parents before children, children in draw order.
void collectNodes(const Node* node, DumpIds& ids, std::string& out) {
    // `out` arrives holding the opening bracket, so a length over 1 means that another node comes
    // before this one and a comma is needed.
    if (out.size() > 1) out += ", ";
    out += nodeJson(node, ids);
    for (const Node* child : node->sortedChildren()) collectNodes(child, ids, out);
}

std::string globalsJson() {
    JsonObject o;
    o.number("Music", Music);
    o.number("SFX", SFX);
    o.number("whichLevel", whichLevel);
    o.number("keyBackPopupAction", keyBackPopupAction);
    o.boolean("isIphone5", isIphone5);
    o.boolean("isAmazonApp", isAmazonApp);
    // The table supplies both the name and the pointer to the value, so an entry added there
    // appears in the dump with no change here.
    for (const BrideSelectionEntry& entry : kBrideSelections) o.number(entry.name, *entry.selection);
    std::string men = "[";
    for (int i = 0; i < kMenDressSlots; ++i) {
        if (i) men += ", ";
        men += std::to_string(WhichMenDressTouch[i]);
    }
    o.raw("WhichMenDressTouch", men + "]");
    return o.str();
}

std::string storeJson() {
    JsonObject o;
    // A named entry rather than a structured binding: clang 14 cannot
    // capture bindings in the lambda.
    for (const auto& entry : engine::director().store().values()) {
        const std::string& key = entry.first;
        const auto& value = entry.second;
        std::visit(
            [&](auto v) {
                // `bool` needs its own branch: passed to `number` it would print as 1 or 0, and a
                // reader could no longer tell a flag from a number.
                if constexpr (std::is_same_v<decltype(v), bool>) o.boolean(key.c_str(), v);
                else o.number(key.c_str(), v);
            },
            value);
    }
    return o.str();
}

std::string listenersJson(DumpIds& ids) {
    std::string out = "[";
    for (const auto& info : engine::director().dispatcher().listeners()) {
        if (out.size() > 1) out += ", ";
        JsonObject o;
        // A listener whose node is outside the dumped tree gets a number that no entry in `nodes`
        // carries; one without a node gets 0.
        o.number("node", ids.idFor(info.node));
        o.string("kind", info.touch ? "touch" : "key");
        o.boolean("enabled", info.enabled);
        out += o.str();
    }
    return out + "]";
}

}  // namespace

std::string sceneDump(DumpIds& ids, const engine::PixelRect& viewport, const engine::Rect* shown) {
    engine::Director& d = engine::director();
    engine::Scene* scene = d.currentScene();
    // Nodes first, so the scene's nodes get their numbers in tree order
    // before the listeners name them.
    std::string nodes = "[";
    // Without a current scene the array stays empty, and `scene` below is a bare null, not a
    // quoted string.
    if (scene) collectNodes(scene, ids, nodes);
    nodes += "]";

    const engine::Size design = d.getDesignSize();
    JsonObject o;
    o.number("time", d.clockTime());
    o.raw("scene", scene ? jsonString(scene->contentName()) : "null");
    o.boolean("transition", d.isInTransition());
    o.boolean("dispatcher", d.dispatcher().isEnabled());
    o.raw("design", numbers({design.width, design.height}));
    o.raw("viewport", numbers({double(viewport.x), double(viewport.y), double(viewport.width), double(viewport.height)}));
    // No rectangle counts as the whole design, which also keeps the dereference below from meeting
    // null. The comparison is exact: in a 960 by 640 design, a rectangle 639.5 high is written
    // out.
    const bool whole = !shown || (shown->origin.x == 0 && shown->origin.y == 0 && shown->size.width == design.width &&
                                  shown->size.height == design.height);
    if (!whole)
        o.raw("shown", rect(*shown));
    o.raw("globals", globalsJson());
    o.raw("store", storeJson());
    o.raw("listeners", listenersJson(ids));
    o.raw("nodes", nodes);
    return o.str();
}

}  // namespace driver
