/*
 * Queues references for later release; drain() swaps the list out first, so destructors that queue
 * more objects cannot disturb its loop.
 */
#include "engine/core/ref.h"

#include <algorithm>

namespace engine {

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::drain() {
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* r : batch) r->release();
}

bool AutoreleasePool::contains(const Ref* ref) const {
    return std::find(objects_.begin(), objects_.end(), ref) != objects_.end();
}

}  // namespace engine
