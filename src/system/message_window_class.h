#pragma once
// The class of a running copy's hidden message window: a second start hands over to it, and
// installing and removal ask the copy that owns it to quit.
namespace brimlet {

inline constexpr wchar_t kMessageWindowClass[] = L"BrimletMessages";

}  // namespace brimlet
