/*
 * Replaces a file in one step, and moves an unwanted one out of the way, through POSIX calls whose
 * results can be checked. New contents reach the disk in a temp file in the same directory, and
 * only then take over the final name by rename. Both public functions finish by syncing the parent
 * directory, and hand a failure back as text in `error` instead of logging it.
 */
#include "platform/prefs/atomic_file.hpp"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

#include "platform/scene/log.hpp"

namespace ls {

namespace fs = std::filesystem;

namespace {

std::string Reason(int err) {
    return std::strerror(err);
}

// Makes the rename itself durable; a failure here loses nothing, so it is not an error.
void SyncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which here means the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view contents, std::string& error) {
    const fs::path dir = file.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            error = Str(dir.string(), ": cannot create the directory: ", ec.message());
            return false;
        }
    }
    const fs::path temp = fs::path(file.string() + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Str(temp.string(), ": cannot open for writing: ", Reason(errno));
        return false;
    }
    // For use while fd is still open, straight after the failing call: errno is saved first
    // because close and unlink may overwrite it.
    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        error = Str(temp.string(), ": ", what, ": ", Reason(err));
        return false;
    };
    const char* p = contents.data();
    size_t left = contents.size();
    // write may take fewer bytes than offered: if it takes 4 of 10, the next call offers the
    // remaining 6.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("write failed");
        }
        p += n;
        left -= size_t(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    if (::fsync(fd) != 0) return fail("fsync failed");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        error = Str(temp.string(), ": close failed: ", Reason(err));
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        error = Str(file.string(), ": cannot replace with ", temp.filename().string(), ": ",
                    Reason(err));
        return false;
    }
    SyncDirectory(dir);
    return true;
}

fs::path KeepFileAside(const fs::path& file, std::string_view tag, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = Str(file.string(), ".", tag, "-", stamp);
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = n == 1 ? fs::path(base) : fs::path(Str(base, "-", n));
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as a taken name.
        // The second name tried ends in -2, the last in -999.
        if (fs::exists(fs::symlink_status(aside, ec))) continue;
        // link() + unlink() would refuse to overwrite too, but does not work for directories;
        // the exists() check above is enough for one process owning its data directory.
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            error = Str(file.string(), ": cannot rename aside to ", aside.filename().string(), ": ",
                        Reason(errno));
            return {};
        }
        SyncDirectory(file.parent_path());
        return aside;
    }
    error = Str(file.string(), ": cannot find a free name to keep it aside");
    return {};
}

} // namespace ls
