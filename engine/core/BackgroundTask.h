#pragma once

#include <future>
#include <thread>
#include <utility>

#include "engine/core/ThreadPlacement.h"

namespace qv {

// A value computed on a thread of its own. get() waits for the value only: a future of std::async
// also waits for its thread to end, which on a busy start can take longer than the work did. The
// thread is joined when the task is destroyed, so that nothing it uses is gone before it ends.
template <class T>
class BackgroundTask {
public:
    BackgroundTask() = default;
    template <class Work>
    explicit BackgroundTask(Work&& work) {
        std::packaged_task<T()> task(std::forward<Work>(work));
        value_ = task.get_future();
        thread_ = std::thread(std::move(task));
        PlaceBesideThisThread(thread_);
    }
    BackgroundTask(BackgroundTask&&) noexcept = default;
    BackgroundTask& operator=(BackgroundTask&& other) noexcept {
        Join();
        value_ = std::move(other.value_);
        thread_ = std::move(other.thread_);
        return *this;
    }
    ~BackgroundTask() { Join(); }

    // The value, once; an exception the work threw is thrown here.
    T get() { return value_.get(); }

private:
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    std::future<T> value_;
    std::thread thread_;
};

} // namespace qv
