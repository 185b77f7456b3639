/*
 * Puts content under a target name so that a reader finds either the old file or the complete new
 * one. The bytes go to a temporary file, are synced, and only then is that file renamed over the
 * target; a failure on the way removes it. A second operation renames without overwriting, by way
 * of a hard link. Both turn errno into a FileResult.
 */
#include "system/durable_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <system_error>

namespace brimlet {
namespace {

FileResult failure(int error) {
    return {false, error == EEXIST, std::generic_category().message(error)};
}

// Writes the whole buffer and flushes it to the disk; errno tells why when it fails.
bool write_and_sync(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered: of 10 bytes, a first write of 4 sets done to 4
        // and the next call offers the other 6.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so one is supplied for the caller to report.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

}  // namespace

FileResult replace_file_durably(const std::string& path, const std::string& temp_path,
                                const std::string& bytes) {
    int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return failure(errno);
    bool written = write_and_sync(fd, bytes);
    // Saved at once, because close and unlink may overwrite errno.
    int error = errno;
    // A close error counts only after a good write, so the first failure is the one reported.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temp_path.c_str(), path.c_str()) == 0) return FileResult::success();
    if (written) error = errno;
    ::unlink(temp_path.c_str());
    return failure(error);
}

FileResult rename_without_replacing(const std::string& from, const std::string& to) {
    // link + unlink refuses an existing target, unlike rename.
    if (::link(from.c_str(), to.c_str()) != 0) return failure(errno);
    // Until this succeeds both names refer to the same file; on failure the new name is taken
    // back.
    if (::unlink(from.c_str()) != 0) {
        int error = errno;
        ::unlink(to.c_str());
        return failure(error);
    }
    return FileResult::success();
}

}  // namespace brimlet
