/*
 * Each hook has a running call count and a set of armed results, each tied to one call number. A
 * call goes through take_hook, which raises the count and gives the result armed for exactly that
 * number, or S_OK. Both entry points hold hooks_mutex and load the environment list first, so what
 * it arms is in place before the first call is counted.
 */
#include "hooks.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "log.h"
#include "text.h"

namespace standin {
namespace {

struct Armed {
    int call;  // 0: the next call of the kind
    HRESULT result;
};

std::mutex hooks_mutex;
std::multimap<Hook, Armed> armed;
std::map<Hook, int> calls;
bool loaded = false;

bool hook_named(std::string_view name, Hook& hook) {
    static const std::pair<std::string_view, Hook> names[] = {
        {"environment-now", Hook::EnvironmentNow}, {"environment-later", Hook::EnvironmentLater},
        {"environment-held", Hook::EnvironmentHeld}, {"controller-now", Hook::ControllerNow},
        {"controller-later", Hook::ControllerLater}, {"controller-held", Hook::ControllerHeld},
        {"response", Hook::Response}};
    for (const auto& [text, value] : names)
        if (name == text) {
            hook = value;
            return true;
        }
    return false;
}

void add_locked(std::string_view failures) {
    while (!failures.empty()) {
        std::size_t comma = failures.find(',');
        std::string item(failures.substr(0, comma));
        failures = comma == std::string_view::npos ? std::string_view() : failures.substr(comma + 1);
        if (item.empty()) continue;
        HRESULT result = E_FAIL;
        // The result is cut off before the number is looked for: "controller-now#2=0x80070005"
        // becomes "controller-now#2", then "controller-now" with call 2.
        if (std::size_t eq = item.find('='); eq != std::string::npos) {
            // Base 0 takes hex as well as decimal. The unsigned parse matters because failure
            // codes such as 0x80070005 do not fit a signed 32-bit long.
            result = static_cast<HRESULT>(std::strtoul(item.c_str() + eq + 1, nullptr, 0));
            item.resize(eq);
        }
        int call = 0;
        if (std::size_t hash = item.find('#'); hash != std::string::npos) {
            call = std::atoi(item.c_str() + hash + 1);
            item.resize(hash);
        }
        Hook hook;
        if (!hook_named(item, hook)) {
            log_line("unknown failure hook: " + item);
            continue;
        }
        // A numbered call counts from the start; the next one from now.
        armed.insert({hook, {call > 0 ? call : calls[hook] + 1, result}});
        log_line("failure armed: " + item + " call " + std::to_string(call > 0 ? call : calls[hook] + 1) + " " +
                 hresult_text(result));
    }
}

void load_locked() {
    if (loaded) return;
    loaded = true;
    add_locked(utf8(environment_variable(L"BRIMLET_STANDIN_FAIL").c_str()));
}

}  // namespace

void add_hooks(std::string_view failures) {
    std::lock_guard lock(hooks_mutex);
    load_locked();
    add_locked(failures);
}

HRESULT take_hook(Hook hook) {
    std::lock_guard lock(hooks_mutex);
    load_locked();
    // Counted even when nothing is armed, since #N refers to the total: after three calls, an item
    // without a number arms call 4.
    int call = ++calls[hook];
    auto [from, to] = armed.equal_range(hook);
    for (auto it = from; it != to; ++it) {
        if (it->second.call == call) {
            HRESULT result = it->second.result;
            // An armed failure serves once. The erase invalidates the iterator, so the loop must
            // end here.
            armed.erase(it);
            return result;
        }
    }
    return S_OK;
}

}  // namespace standin
