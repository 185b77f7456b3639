/*
 * Runs placement work on one thread per process, in the order given. An entry in the queues map
 * means that a worker is running for that process: run() adds the entry and starts the thread, and
 * the worker removes it when it finds nothing left. The mutex guards the map and the stopped flag,
 * while workers_ belongs to the thread that calls run() and stop().
 */
#include "app/placement_workers.h"

#include <system_error>

#include "app/owned_threads.h"

namespace brimlet {

PlacementWorkers::PlacementWorkers(std::shared_ptr<Desktop> desktop, Post post) : shared_(std::make_shared<Shared>()) {
    shared_->desktop = std::move(desktop);
    shared_->post = std::move(post);
}

void PlacementWorkers::run(std::uint32_t process, Work work) {
    join_done();
    std::lock_guard lock(shared_->mutex);
    if (shared_->stopped) return;
    auto queue = shared_->queues.find(process);
    // The running worker will take this up; a second thread would break the order within the
    // process.
    if (queue != shared_->queues.end()) {
        queue->second.push_back(std::move(work));
        return;
    }
    shared_->queues[process].push_back(std::move(work));
    auto done = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread thread = start_owned_thread([shared = shared_, process, done] { work_through(shared, process, *done); });
        workers_.push_back({std::move(thread), std::move(done)});
    } catch (const std::system_error&) {
        shared_->queues.erase(process);  // no thread: this placement does not happen
    }
}

void PlacementWorkers::work_through(const std::shared_ptr<Shared>& shared, std::uint32_t process,
                                    std::atomic<bool>& done) {
    for (;;) {
        Work work;
        {
            std::lock_guard lock(shared->mutex);
            auto queue = shared->queues.find(process);
            if (shared->stopped || queue->second.empty()) {
                shared->queues.erase(queue);
                // Under the lock, so that whoever sees the queue gone may join this thread.
                done.store(true);
                shared->idle.notify_all();
                return;
            }
            // The entry stays in the map even when this empties its queue, so work arriving during
            // the call is queued behind it.
            work = std::move(queue->second.front());
            queue->second.pop_front();
        }
        // Done without the lock, so a slow application does not hold up run(), stop() or the other
        // workers.
        if (std::optional<AppEvent> event = work(*shared->desktop)) shared->post(std::move(*event));
    }
}

std::size_t PlacementWorkers::stop(std::chrono::milliseconds limit) {
    {
        std::unique_lock lock(shared_->mutex);
        shared_->stopped = true;
        for (auto& [process, queue] : shared_->queues) queue.clear();
        // Waiting releases the mutex, which the workers need to remove their entries. With a limit
        // of 0 the map is still checked once.
        shared_->idle.wait_for(lock, limit, [&] { return shared_->queues.empty(); });
    }
    join_done();
    // Still inside a call to an application that does not answer: nothing here waits for it.
    std::size_t left = workers_.size();
    // Destroying a joinable std::thread would terminate the program. A detached worker keeps the
    // shared state alive through its own pointer.
    for (Worker& w : workers_) w.thread.detach();
    workers_.clear();
    return left;
}

std::size_t PlacementWorkers::busy() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->queues.size();
}

void PlacementWorkers::join_done() {
    for (Worker& w : workers_)
        if (w.done->load()) w.thread.join();
    std::erase_if(workers_, [](const Worker& w) { return !w.thread.joinable(); });
}

}  // namespace brimlet
