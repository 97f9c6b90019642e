/*
 * Tracks the current context through one file-wide pointer, which each Use swaps and later
 * restores, with a lazily built standard context as fallback.
 */
#include "engine/scene/node_context.h"

namespace engine {

namespace {
NodeContext* inUse = nullptr;
}

void NodeContext::reset() {
    actions_.clear();
    scheduler_.clear();
    dispatcher_.clear();
    gameClock_.reset();
    design_ = kDefaultDesign;
    needsRedraw_ = true;
}

NodeContext& NodeContext::standard() {
    static NodeContext context;
    return context;
}

NodeContext& NodeContext::current() { return inUse ? *inUse : standard(); }

NodeContext::Use::Use(NodeContext& context) : previous_(inUse) { inUse = &context; }

// Nested Uses must end in reverse order of creation.
NodeContext::Use::~Use() { inUse = previous_; }

}  // namespace engine
