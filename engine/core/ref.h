// Intrusive reference counting. The scene tree retains its children; an object
// that was created but never attached is released by the autorelease pool at
// the end of the frame in which it was created.
//
// Threads: main thread only. Reference counts are plain integers, not
// atomics, and the autorelease pool is one process-wide list without a lock,
// drained by the director's frame.
#pragma once

#include <vector>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refs_; }
    void release() {
        if (--refs_ == 0) delete this;
    }
    // Hands the creator's reference to the pool, which drops it at frame end.
    Ref* autorelease();
    int referenceCount() const { return refs_; }

private:
    int refs_ = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* ref) { objects_.push_back(ref); }
    // Releases every object added so far (objects added while draining wait
    // for the next drain).
    void drain();
    bool contains(const Ref* ref) const;

private:
    std::vector<Ref*> objects_;
};

// Retains for the lifetime of the guard; used where a callback may remove the
// object that is being worked on.
class RefGuard {
public:
    explicit RefGuard(Ref* r) : ref_(r) { if (ref_) ref_->retain(); }
    ~RefGuard() { if (ref_) ref_->release(); }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

private:
    Ref* ref_;
};

}  // namespace engine
