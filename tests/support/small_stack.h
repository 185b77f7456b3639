#pragma once
// Runs a function on a thread with a stack of a given size, to show that deep input does not
// reach the call stack.
#include <pthread.h>

#include <cstddef>
#include <functional>

namespace brimlet::testing {

// False when the thread could not be started.
inline bool run_on_stack_of(std::size_t stack_bytes, const std::function<void()>& work) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setstacksize(&attr, stack_bytes);
    pthread_t thread;
    auto body = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    bool started = pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attr);
    if (started) pthread_join(thread, nullptr);
    return started;
}

}  // namespace brimlet::testing
