/*
 * Flattens a node tree into one list of nodes with their world transforms, then sorts it stably by
 * global z. Both entry points use that list: one returns the bare nodes, the other draws each and
 * flushes the renderer once at the end.
 */
#include "engine/scene/draw_order.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

struct DrawItem {
    Node* node;
    Affine world;
};

void collect(Node* node, const Affine& parentWorld, bool includeHidden, std::vector<DrawItem>& out) {
    // Returning here drops the whole subtree, so a visible child of a hidden node is skipped too.
    if (!includeHidden && !node->isVisible()) return;
    Affine world = parentWorld * node->nodeToParentTransform();
    std::vector<Node*> kids = node->sortedChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collect(kids[i], world, includeHidden, out);
    out.push_back({node, world});
    for (; i < kids.size(); ++i) collect(kids[i], world, includeHidden, out);
}

std::vector<DrawItem> ordered(Node* root, bool includeHidden) {
    std::vector<DrawItem> items;
    if (!root) return items;
    Affine base = Affine::identity();
    // Ancestor transforms are folded in so that a subtree lands in its world position; ancestor
    // visibility is not checked.
    if (root->getParent()) base = root->getParent()->nodeToWorldTransform();
    collect(root, base, includeHidden, items);
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    return items;
}

}  // namespace

std::vector<Node*> drawOrder(Node* root, bool includeHidden) {
    std::vector<Node*> nodes;
    for (const DrawItem& item : ordered(root, includeHidden)) nodes.push_back(item.node);
    return nodes;
}

void drawTree(Node* root, Renderer& renderer) {
    for (const DrawItem& item : ordered(root, false)) item.node->draw(renderer, item.world);
    renderer.flush();
}

}  // namespace engine
