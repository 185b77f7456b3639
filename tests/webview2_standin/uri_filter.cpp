/*
 * Brings URIs to one spelling and matches text against patterns with * and ?. The two functions do
 * not call each other, and glob_matches compares bytes with case, so a caller wanting equivalent
 * URIs to match must normalise first.
 */
#include "uri_filter.h"

#include <cctype>
#include <vector>

namespace standin {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string normalised_uri(std::string_view uri) {
    uri = uri.substr(0, uri.find('#'));
    std::size_t colon = uri.find(':');
    // Something like "about:blank" has no authority to normalise and loses only its fragment.
    if (colon == std::string_view::npos || uri.substr(colon, 3) != "://") return std::string(uri);
    std::string scheme = lower(uri.substr(0, colon));
    std::string_view rest = uri.substr(colon + 3);
    std::size_t end = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    std::size_t at = authority.rfind('@');
    std::string user = at == std::string_view::npos ? std::string() : std::string(authority.substr(0, at + 1));
    std::string_view host_port = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::size_t port_at = host_port.rfind(':');
    // The last colon in "[::1]" belongs to the IPv6 address, not to a port; in "[::1]:8080" it
    // comes after the bracket and counts.
    if (host_port.find(']') != std::string_view::npos && port_at < host_port.find(']')) port_at = std::string_view::npos;
    std::string host = lower(host_port.substr(0, port_at));
    std::string port = port_at == std::string_view::npos ? std::string() : std::string(host_port.substr(port_at + 1));
    if ((scheme == "http" && port == "80") || (scheme == "https" && port == "443")) port.clear();
    std::string out = scheme + "://" + user + host + (port.empty() ? "" : ":" + port);
    if (tail.empty() || tail.front() == '?') out += '/';
    out += tail;
    return out;
}

bool glob_matches(std::string_view pattern, std::string_view text) {
    // Pattern items: a literal character, or a wildcard; matched by the usual two-pointer walk.
    struct Item {
        char c;
        bool any_run;
        bool any_one;
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A backslash escapes only a following * or ?; before anything else it is an ordinary
        // character.
        if (c == '\\' && i + 1 < pattern.size() && (pattern[i + 1] == '*' || pattern[i + 1] == '?')) {
            items.push_back({pattern[++i], false, false});
        } else {
            items.push_back({c, c == '*', c == '?'});
        }
    }
    std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < items.size() && !items[p].any_run && (items[p].any_one || items[p].c == text[t])) {
            ++p;
            ++t;
        } else if (p < items.size() && items[p].any_run) {
            // The run starts empty, and its place is noted for a retry.
            star = p++;
            resume = t;
        } else if (star != std::string_view::npos) {
            // Lets the latest run take one more character and tries again. For "*ab" on "aab", b
            // fails against the second a, so the run takes the first a and the rest matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < items.size() && items[p].any_run) ++p;
    // Trailing stars match nothing, so "a*" accepts "a"; any other item left over means the text
    // was too short.
    return p == items.size();
}

}  // namespace standin
