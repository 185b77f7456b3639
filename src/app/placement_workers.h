#pragma once
// The placement runner of the real program: one worker thread per application with work queued,
// which ends when its queue is empty. The workers share ownership of the desktop they use and of
// the way back to the event loop, so one still waiting on a frozen application when Brimlet
// quits can be left to end with the process without using anything destroyed.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/placement_runner.h"

namespace brimlet {

class PlacementWorkers final : public PlacementRunner {
public:
    // `desktop` must keep no state between calls; `post` must be safe from any thread.
    using Post = std::function<void(AppEvent)>;
    PlacementWorkers(std::shared_ptr<Desktop> desktop, Post post);
    ~PlacementWorkers() override { stop(std::chrono::milliseconds(0)); }
    PlacementWorkers(const PlacementWorkers&) = delete;
    PlacementWorkers& operator=(const PlacementWorkers&) = delete;

    // Work for a process whose worker runs waits in its queue; without a thread, it is dropped.
    void run(std::uint32_t process, Work work) override;

    // Drops the work not begun, refuses more, and joins every worker that ends within `limit`.
    // Returns how many were still inside a call (they are detached and end with the process).
    std::size_t stop(std::chrono::milliseconds limit);
    // Workers with work in hand or queued.
    std::size_t busy() const;

private:
    struct Shared {
        std::shared_ptr<Desktop> desktop;
        Post post;
        mutable std::mutex mutex;
        std::condition_variable idle;
        std::map<std::uint32_t, std::deque<Work>> queues;  // a process is listed while its worker runs
        bool stopped = false;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    static void work_through(const std::shared_ptr<Shared>& shared, std::uint32_t process, std::atomic<bool>& done);
    void join_done();

    std::shared_ptr<Shared> shared_;
    std::vector<Worker> workers_;  // only touched on the thread that calls run and stop
};

}  // namespace brimlet
