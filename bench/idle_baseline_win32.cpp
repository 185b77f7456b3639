// The least an idle windowed program does under Wine: one hidden window and a message loop that
// waits. The idle benchmark measures Brimlet.exe beside it.
#include <windows.h>

int main() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"BrimletIdleBaseline";
    RegisterClassExW(&window_class);
    CreateWindowExW(0, L"BrimletIdleBaseline", L"BrimletIdleBaseline", 0, 0, 0, 0, 0, nullptr, nullptr,
                    window_class.hInstance, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
