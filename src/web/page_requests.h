#pragma once
// What a web view answers for each request its pages make. Every request is raised to the
// program and answered by it: the page server for the pages' own origin, an empty 403 for
// anything else, so nothing a page asks for is fetched from the network (Chromium sends every
// *.localhost name to loopback, where any program may listen).
#include <string>
#include <string_view>

#include "web/page_server.h"

namespace brimlet {

struct RequestAnswer {
    PageResponse response;  // status, content type (empty: no header) and body
    std::string_view reason;  // the status line's words
};

// `url` as the web view reports it (normalised: scheme and host in lower case, no default port).
RequestAnswer answer_page_request(std::string_view url, const IconSource& icons);

// When the answer could not be made into a response: an empty 500.
RequestAnswer failed_request_answer();

// The words of a status line for the statuses the program answers with.
std::string_view status_reason(int status);

// Whether a page message comes from one of the program's own pages; others are dropped.
bool is_own_page_source(std::string_view source);

}  // namespace brimlet
