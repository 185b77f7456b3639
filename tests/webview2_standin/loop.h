#pragma once
// WebView2 raises every completion and event later, on the message loop of the thread that made
// the environment, never inside the call that started it. The stand-in keeps that rule by
// posting each one to a message-only window of that thread.
#include <functional>
#include <string>

namespace standin {

// On the creating thread, before anything is posted; false when the window cannot be made.
bool loop_start();
// From any thread; `what` names the task in the log when it is left pending at the end.
void post(std::string what, std::function<void()> task);
int pending_tasks();
// A completion a test asked to hold back: kept (with what it holds) and never run.
void hold(std::string what, std::function<void()> completion);
// At the end of the process: the tasks not run and the completions held back are let go without
// running, so that what they hold is released; gives the count of both.
int drop_tasks();

// Runs one call into the host's code and logs it when it runs inside another one: a handler
// that opens a modal loop (a message box) lets the next callbacks in nested, which WebView2
// does not allow.
void call_host(const std::string& what, const std::function<void()>& call);

}  // namespace standin
