#include "engine/app/frame_tasks.h"

#include <algorithm>
#include <utility>

namespace engine {

FrameTasks::Id FrameTasks::add(Task task) {
    if (!task) return 0;
    const Id id = nextId_++;
    tasks_.push_back({id, std::move(task)});
    return id;
}

void FrameTasks::remove(Id id) {
    for (Entry& entry : tasks_) {
        // Emptied, not erased: runFrame may be walking the list right now.
        if (entry.id == id) entry.task = nullptr;
    }
}

std::size_t FrameTasks::taskCount() const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Entry& e) { return e.task != nullptr; }));
}

bool FrameTasks::onMainThread() const {
    if (!bound_) return true;
    std::lock_guard<std::mutex> lock(mutex_);
    return mainThread_ == std::this_thread::get_id();
}

void FrameTasks::run(std::function<void()> work) {
    if (!work) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (bound_ && mainThread_ != std::this_thread::get_id()) {
            queued_.push_back(std::move(work));
            return;
        }
    }
    work();
}

void FrameTasks::bindMainThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    mainThread_ = std::this_thread::get_id();
    bound_ = true;
}

void FrameTasks::unbindMainThread() {
    // Work that was waiting still runs, here on the main thread; whatever it
    // queues in turn, or another thread queues meanwhile, runs too: the
    // binding goes only under the lock that finds the queue empty.
    for (;;) {
        std::vector<std::function<void()>> work;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queued_.empty()) {
                bound_ = false;
                mainThread_ = {};
                return;
            }
            work.swap(queued_);
        }
        for (auto& call : work) call();
    }
}

std::size_t FrameTasks::drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work.swap(queued_);
    }
    // Outside the lock: a piece of work may queue another (it runs next frame).
    for (auto& call : work) call();
    return work.size();
}

void FrameTasks::runFrame(double clock) {
    drain();
    // Tasks added meanwhile wait for the next frame; removed ones are empty.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {  // a task may clear the list
        Task task = tasks_[i].task;  // a copy: the task may remove itself
        if (task) task(clock);
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const Entry& e) { return e.task == nullptr; }),
                 tasks_.end());
}

void FrameTasks::clear() {
    tasks_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.clear();
}

}  // namespace engine
