#pragma once
// The stand-in's log: one UTF-8 line per call or event worth seeing, in the file named by
// BRIMLET_STANDIN_LOG (a Windows path), which the tests read.
#include <string>
#include <string_view>

namespace standin {

void log_line(std::string_view line);
// At process end, when another thread may have been cut off holding the log: never waits.
void log_line_if_free(std::string_view line);

}  // namespace standin
