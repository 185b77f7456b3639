#pragma once
// How WebView2 decides that a request is raised to the host: a filter is a glob over the whole
// URI ("*" any run, "?" one character, "\*" and "\?" themselves), compared with the URI after
// normalisation (scheme and host lower-cased, the default port dropped, an empty path made "/",
// the fragment removed). User info stays, so "http://user@host/x" does not match "http://host/*".
#include <string>
#include <string_view>

namespace standin {

std::string normalised_uri(std::string_view uri);
bool glob_matches(std::string_view pattern, std::string_view text);

}  // namespace standin
