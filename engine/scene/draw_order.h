// The order a tree is drawn in: a node's children with a negative local z
// before it, the rest after it (local z, then order of insertion), and the
// whole list sorted stably by global z. Input asks listeners in the reverse
// of this order, so the node drawn on top is asked first.
//
// Threads: main thread only (it walks a node tree and draws its pictures).
#pragma once

#include <vector>

namespace engine {

class Node;
class Renderer;

// Nodes of a tree in final draw order, invisible subtrees included when
// `includeHidden` is set (listener priority).
std::vector<Node*> drawOrder(Node* root, bool includeHidden);
// Draws the visible nodes of a tree into a renderer in that order; flushed.
void drawTree(Node* root, Renderer& renderer);

}  // namespace engine
