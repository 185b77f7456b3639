#include "system/http_client_win32.h"

#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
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

using Clock = std::chrono::steady_clock;

std::uint64_t ms_since(Clock::time_point start) {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

struct Hop {
    HttpResponse response;
    std::string location;  // of a redirect
};

// One request, no redirect followed: WinHTTP would follow one before anything here could look
// at where it leads.
Hop get_once(const std::string& url, std::uint64_t max_bytes, const HttpTimeouts& timeouts, Clock::time_point started) {
    Hop hop;
    HttpResponse& response = hop.response;
    std::wstring wide_url = to_wide(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(wide_url.c_str(), static_cast<DWORD>(wide_url.size()), 0, &parts)) return hop;
    if (parts.nScheme != INTERNET_SCHEME_HTTPS && parts.nScheme != INTERNET_SCHEME_HTTP) return hop;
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
    if (!session.value) return hop;
    WinHttpSetTimeouts(session.value, timeouts.resolve_ms, timeouts.connect_ms, timeouts.send_ms, timeouts.receive_ms);
    // Waiting for the response's headers has a time-out of its own (90 s by default, none on
    // some systems); the same as any other receive.
    DWORD response_ms = static_cast<DWORD>(timeouts.receive_ms);
    WinHttpSetOption(session.value, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &response_ms, sizeof response_ms);
    DWORD redirects = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(session.value, WINHTTP_OPTION_REDIRECT_POLICY, &redirects, sizeof redirects);

    Handle connection{WinHttpConnect(session.value, host.c_str(), parts.nPort, 0)};
    if (!connection.value) return hop;
    Handle request{WinHttpOpenRequest(connection.value, L"GET", path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                      WINHTTP_DEFAULT_ACCEPT_TYPES,
                                      parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0)};
    if (!request.value) return hop;
    DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
    WinHttpSetOption(request.value, WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects, sizeof no_redirects);
    if (!WinHttpSendRequest(request.value, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.value, nullptr))
        return hop;

    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(request.value, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return hop;
    if (is_redirect_status(status)) {
        wchar_t location[2048];
        DWORD location_size = sizeof location;
        if (WinHttpQueryHeaders(request.value, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX, location,
                                &location_size, WINHTTP_NO_HEADER_INDEX))
            hop.location = from_wide(std::wstring(location, location_size / sizeof(wchar_t)));
        response.received = true;
        response.status = status;
        return hop;
    }

    std::string body;
    for (;;) {
        if (transfer_overdue(timeouts.transfer, ms_since(started), body.size())) return hop;
        // No single read may outlast the whole request's deadline.
        const std::uint64_t left = timeouts.transfer.overall_ms - std::min<std::uint64_t>(ms_since(started), timeouts.transfer.overall_ms);
        DWORD read_ms = static_cast<DWORD>(std::max<std::uint64_t>(1, std::min<std::uint64_t>(timeouts.receive_ms, left)));
        WinHttpSetOption(request.value, WINHTTP_OPTION_RECEIVE_TIMEOUT, &read_ms, sizeof read_ms);
        // Waits for what has arrived and reads only that, so that a server sending a byte at a
        // time is measured between bytes instead of holding one long read open.
        DWORD available = 0;
        if (!WinHttpQueryDataAvailable(request.value, &available)) return hop;  // cut off or timed out
        if (available == 0) break;
        // One byte past the cap tells a body that is too long from one that fits exactly.
        std::uint64_t room = max_bytes + 1 - body.size();
        DWORD want = static_cast<DWORD>(std::min<std::uint64_t>({kReadChunk, room, available}));
        std::size_t old_size = body.size();
        body.resize(old_size + want);
        DWORD read = 0;
        if (!WinHttpReadData(request.value, body.data() + old_size, want, &read)) return hop;  // cut off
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
    return hop;
}

}  // namespace

HttpResponse WinHttpClient::get(const std::string& url, std::uint64_t max_bytes, const AddressRule& allowed) {
    const Clock::time_point started = Clock::now();
    if (!allowed || !allowed(url)) return {};
    std::string at = url;
    for (int redirect = 0;; ++redirect) {
        if (transfer_overdue(timeouts_.transfer, ms_since(started), 0) && redirect > 0) return {};
        Hop hop = get_once(at, max_bytes, timeouts_, started);
        if (!hop.response.received || !is_redirect_status(hop.response.status)) return hop.response;
        std::optional<std::string> next = redirect_target(at, hop.location, allowed);
        if (!next || redirect == kMaxRedirects) return {};
        at = std::move(*next);
    }
}

}  // namespace brimlet
