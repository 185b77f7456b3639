/*
 * Appends each line to a file under log_mutex, after printable has flattened and shortened it.
 * Without a usable path, lines are dropped silently.
 */
#include "log.h"

#include <windows.h>

#include <mutex>

#include "not_implemented.h"
#include "text.h"

namespace standin {
namespace {

std::mutex log_mutex;

void write_locked(std::string_view line) {
    // Opened once, by the first line written, so changing the variable later has no effect. A
    // failed open is remembered too and is not tried again. Append access puts each write at the
    // file's current end.
    static HANDLE file = [] {
        std::wstring path = environment_variable(L"BRIMLET_STANDIN_LOG");
        if (path.empty()) return INVALID_HANDLE_VALUE;
        return CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }();
    if (file == INVALID_HANDLE_VALUE) return;
    std::string out = printable(line);
    out += '\n';
    DWORD written = 0;
    WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

}  // namespace

void log_line(std::string_view line) {
    std::lock_guard lock(log_mutex);
    write_locked(line);
}

void log_line_if_free(std::string_view line) {
    if (!log_mutex.try_lock()) return;
    write_locked(line);
    log_mutex.unlock();
}

HRESULT not_implemented(const char* method) {
    log_line(std::string("not implemented: ") + method);
    return E_NOTIMPL;
}

}  // namespace standin
