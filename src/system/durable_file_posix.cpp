#include "system/durable_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace brimlet {

bool replace_file_durably(const std::string& path, const std::string& temp_path,
                          const std::string& bytes) {
    int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) { ::close(fd); return false; }
        done += static_cast<std::size_t>(n);
    }
    bool flushed = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !flushed) return false;
    return ::rename(temp_path.c_str(), path.c_str()) == 0;
}

bool rename_without_replacing(const std::string& from, const std::string& to) {
    // link + unlink refuses an existing target, unlike rename.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
}

}  // namespace brimlet
