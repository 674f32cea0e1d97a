#include "Platform/DAR32_14/dar_file_replacement.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Links followed at most, as the kernel does before ELOOP.
constexpr int kMaxLinks = 40;
const std::string kTemporarySuffix = ".saving";

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string leaf_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The file a path stands for: the path itself, or the end of the chain of links at it (which need not
// exist: a dangling link is saved through, making its target). 0 or an errno value.
int follow_links(const std::string& path, std::string& out) {
    std::string p = path;
    for (int n = 0; n <= kMaxLinks; ++n) {
        struct stat st;
        if (lstat(p.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            out = p;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            out = p;
            return 0;
        }
        std::vector<char> text(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t len = readlink(p.c_str(), text.data(), text.size());
        if (len < 0) return errno;
        if (size_t(len) >= text.size()) return ENAMETOOLONG; // changed while read
        std::string link(text.data(), size_t(len));
        if (link.empty()) return ENOENT;
        p = link[0] == '/' ? link : join(folder_of(p), link);
    }
    return ELOOP;
}

// Syncs a folder, so that a rename in it survives a power loss. File systems that cannot sync a folder
// say so with EINVAL; there is nothing more to do on them.
int sync_folder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    if (fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) error = errno;
    close(fd);
    return error;
}

uint64_t name_hash(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ull; // 64-bit FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace

std::string replacement_temporary_name(const std::string& name) {
    std::string whole = "~" + name + kTemporarySuffix;
    if (whole.size() <= 255) return whole;
    char hash[18];
    std::snprintf(hash, sizeof hash, "-%016llx", static_cast<unsigned long long>(name_hash(name)));
    const size_t keep = 255 - 1 - (sizeof hash - 1) - kTemporarySuffix.size();
    return "~" + name.substr(0, keep) + hash + kTemporarySuffix;
}

file_replacement::~file_replacement() {
    abandon();
}

bool file_replacement::fail(int error) {
    abandon();
    errno_ = error;
    return false;
}

bool file_replacement::begin(const std::string& path, kind how) {
    abandon();
    errno_ = 0;
    kind_ = how;
    mode_given_ = false;
    if (path.empty() || path.back() == '/') return fail(EINVAL);
    std::string target;
    struct stat st;
    bool existed = false;
    if (how == kind::create_new) {
        // A new file goes exactly where it was asked for: even a dangling link there is something.
        if (lstat(path.c_str(), &st) == 0) return fail(EEXIST);
        target = path;
    } else {
        if (int error = follow_links(path, target)) return fail(error);
        if (stat(target.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode)) return fail(EISDIR);
            existed = true;
        }
    }
    std::string temporary = join(folder_of(target), replacement_temporary_name(leaf_of(target)));
    // The name is ours: whatever file holds it was left by a save that never finished.
    if (lstat(temporary.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(EEXIST);
        if (unlink(temporary.c_str()) != 0 && errno != ENOENT) return fail(errno);
    }
    // While it is written, the copy of a file that exists is the saver's alone; a new file is made with
    // the mode the umask leaves, which it keeps.
    int fd =
        open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, existed ? 0600 : 0666);
    if (fd < 0) return fail(errno);
    if (fstat(fd, &st) != 0) {
        int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return fail(error);
    }
    fd_ = fd;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    target_ = target;
    temporary_ = temporary;
    return true;
}

void file_replacement::set_mode(mode_t mode) {
    mode_given_ = true;
    mode_ = mode & 07777;
}

bool file_replacement::commit() {
    if (!active()) return fail(EBADF);
    errno_ = 0;
    // The temporary file must still be the one made by begin: had another save of the same file removed it
    // as stale and made its own, renaming that one would put a half-written file in the target's place.
    struct stat st;
    if (lstat(temporary_.c_str(), &st) != 0 || st.st_dev != device_ || st.st_ino != inode_)
        return fail(ENOENT);
    if (mode_given_) {
        if (fchmod(fd_, mode_) != 0) return fail(errno);
    } else if (kind_ == kind::replace && stat(target_.c_str(), &st) == 0) {
        mode_t mode = st.st_mode & 07777;
        // Only the owner and root may give a file away; anyone else saves the file as their own, and a
        // set-id bit must then not pass to them.
        if (fchown(fd_, st.st_uid, st.st_gid) != 0) {
            if (errno != EPERM) return fail(errno);
            mode &= ~mode_t(S_ISUID | S_ISGID);
        }
        if (fchmod(fd_, mode) != 0) return fail(errno);
    }
    if (fsync(fd_) != 0) return fail(errno);
    int closed = close(fd_);
    fd_ = -1;
    if (closed != 0) {
        errno_ = errno;
        unlink(temporary_.c_str());
        return false;
    }
    if (kind_ == kind::create_new) {
        // link() refuses an existing name, so a file made meanwhile is never replaced.
        if (link(temporary_.c_str(), target_.c_str()) != 0) {
            errno_ = errno;
            unlink(temporary_.c_str());
            return false;
        }
        unlink(temporary_.c_str());
    } else if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        errno_ = errno;
        unlink(temporary_.c_str());
        return false;
    }
    errno_ = sync_folder(folder_of(target_));
    return errno_ == 0;
}

void file_replacement::abandon() {
    if (fd_ < 0) return;
    close(fd_);
    fd_ = -1;
    // Only the file begin made: another save may have put its own in its place since.
    struct stat st;
    if (lstat(temporary_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_)
        unlink(temporary_.c_str());
}

bool replace_file_by_stream(const std::string& path, const std::function<bool(std::FILE*)>& write) {
    file_replacement replacement;
    if (!replacement.begin(path)) return false;
    // The stream owns a copy of the descriptor, so closing it leaves the replacement's own for commit.
    const int copy = dup(replacement.fd());
    std::FILE* stream = copy >= 0 ? fdopen(copy, "w") : nullptr;
    if (!stream) {
        if (copy >= 0) close(copy);
        replacement.abandon();
        return false;
    }
    bool written = write(stream);
    written = std::fflush(stream) == 0 && std::ferror(stream) == 0 && written;
    written = std::fclose(stream) == 0 && written;
    if (!written) {
        replacement.abandon();
        return false;
    }
    return replacement.commit();
}
