#include "system/http_client_win32.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <string>

#include "text/utf16.h"

namespace brimlet {
namespace {

// Closes a WinHTTP handle when it goes out of scope.
struct Handle {
    HINTERNET value = nullptr;
    ~Handle() {
        if (value) WinHttpCloseHandle(value);
    }
};

constexpr DWORD kReadChunk = 64 * 1024;

}  // namespace

HttpResponse WinHttpClient::get(const std::string& url, std::uint64_t max_bytes) {
    HttpResponse response;
    std::wstring wide_url = to_wide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(wide_url.c_str(), static_cast<DWORD>(wide_url.size()), 0, &parts)) return response;
    if (parts.nScheme != INTERNET_SCHEME_HTTPS && parts.nScheme != INTERNET_SCHEME_HTTP) return response;
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
    path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (path.empty()) path = L"/";

    // The system's proxy settings; Windows before 8.1 knows only the older access type.
    Handle session{WinHttpOpen(L"Brimlet", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                               WINHTTP_NO_PROXY_BYPASS, 0)};
    if (!session.value)
        session.value = WinHttpOpen(L"Brimlet", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    if (!session.value) return response;
    WinHttpSetTimeouts(session.value, timeouts_.resolve_ms, timeouts_.connect_ms, timeouts_.send_ms,
                       timeouts_.receive_ms);
    // Waiting for the response's headers has a time-out of its own (90 s by default, none on
    // some systems); the same as any other receive.
    DWORD response_ms = static_cast<DWORD>(timeouts_.receive_ms);
    WinHttpSetOption(session.value, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &response_ms, sizeof response_ms);
    // A secure address never continues over plain HTTP (WinHTTP's default, stated here).
    DWORD redirects = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    WinHttpSetOption(session.value, WINHTTP_OPTION_REDIRECT_POLICY, &redirects, sizeof redirects);

    Handle connection{WinHttpConnect(session.value, host.c_str(), parts.nPort, 0)};
    if (!connection.value) return response;
    Handle request{WinHttpOpenRequest(connection.value, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)};
    if (!request.value) return response;
    if (!WinHttpSendRequest(request.value, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.value, nullptr))
        return response;

    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(request.value, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return response;

    std::string body;
    for (;;) {
        // One byte past the cap tells a body that is too long from one that fits exactly.
        std::uint64_t room = max_bytes + 1 - body.size();
        DWORD want = static_cast<DWORD>(std::min<std::uint64_t>(kReadChunk, room));
        std::size_t old_size = body.size();
        body.resize(old_size + want);
        DWORD read = 0;
        if (!WinHttpReadData(request.value, body.data() + old_size, want, &read)) return response;  // cut off
        body.resize(old_size + read);
        if (read == 0) break;
        if (body.size() > max_bytes) {
            body.resize(max_bytes);
            response.over_cap = true;
            break;
        }
    }
    response.received = true;
    response.status = status;
    response.body = std::move(body);
    return response;
}

}  // namespace brimlet
