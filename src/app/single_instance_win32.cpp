/*
 * Whether a named mutex already exists, not a wait for its ownership, decides which process is the
 * running instance. The process that creates it keeps the handle and later passes it to the
 * release function. One that gets null can send its request as WM_COPYDATA to the window found by
 * class name.
 */
#include "app/single_instance_win32.h"

#include <windows.h>

#include <thread>

#include "app/hand_over.h"
#include "app/message_window_win32.h"
#include "app/single_instance.h"

namespace brimlet {

namespace {

constexpr wchar_t kInstanceMutex[] = L"Local\\Brimlet-SingleInstance";

}  // namespace

void* take_instance_mutex_win32(bool wait) {
    HANDLE held = nullptr;
    auto try_create = [&held] {
        HANDLE mutex = CreateMutexW(nullptr, TRUE, kInstanceMutex);
        if (mutex && GetLastError() != ERROR_ALREADY_EXISTS) return (held = mutex) != nullptr;
        // An existing mutex also yields a valid handle. Left open, it would keep the name alive
        // and make each later retry fail, even after the other process has quit.
        if (mutex) CloseHandle(mutex);
        return false;
    };
    auto pause = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
    return take_instance_mutex(wait, try_create, pause) ? held : nullptr;
}

void release_instance_mutex_win32(void* mutex) {
    if (!mutex) return;
    // Ownership belongs to the creating thread, so this succeeds only there; the name goes when
    // the last handle is closed.
    ReleaseMutex(mutex);
    CloseHandle(mutex);
}

bool instance_mutex_exists_win32() {
    // Opens without creating, so the check cannot take the name itself; a handle this process
    // still holds counts too.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kInstanceMutex);
    if (!mutex) return false;
    CloseHandle(mutex);
    return true;
}

bool hand_over_to_running_instance(const std::string& text) {
    HWND window = nullptr;
    auto look = [&] { return (window = FindWindowW(kMessageWindowClass, nullptr)) != nullptr; };
    auto pause = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
    if (!keep_looking(look, pause, kHandOverWindowWait)) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // So that the instance may bring its window to the front.
    if (process) AllowSetForegroundWindow(process);
    std::u16string units = encode_hand_over(text);
    COPYDATASTRUCT data{};
    data.dwData = 1;
    data.cbData = static_cast<DWORD>(units.size() * sizeof(char16_t));
    data.lpData = units.data();
    // Not SMTO_ABORTIFHUNG: an instance still starting takes no messages yet, and after five
    // seconds of that the system would call it hung.
    DWORD_PTR answer = 0;
    // Nonzero means the window procedure returned in time; its answer is not looked at. The call
    // blocks, so `units` outlives the receiver's use of it.
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                               static_cast<UINT>(kHandOverSendTimeout.count()), &answer) != 0;
}

}  // namespace brimlet
