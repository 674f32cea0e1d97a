// The data of files: open, read, write, position, length and close by 16-bit reference.
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_files_internal.h"

namespace {

// One slot of the table. An fd of -1 marks the slot as free, and the access flags are kept here so
// that reads and writes are refused by them before any system call.
struct OpenFile {
    int fd = -1;
    std::string path;
    bool can_read = false;
    bool can_write = false;
    // The position is kept here and passed to pread and pwrite, so the descriptor's own offset
    // plays no part.
    int64_t mark = 0;
};

struct OpenFiles {
    std::mutex lock;
    std::vector<OpenFile> files; // reference n is files[n - 1]
};

// The table is made on first use and never deleted, so calls made while the program shuts down
// still find it.
OpenFiles& open_files() {
    static OpenFiles* table = new OpenFiles;
    return *table;
}

// Gives null for a reference out of range or a closed slot. Call it with the lock held, and drop
// the pointer before unlocking: a later open may grow the vector and move its elements.
OpenFile* file_of(OpenFiles& t, int16_t refNum) {
    if (refNum < 1 || refNum > static_cast<int>(t.files.size())) return nullptr;
    OpenFile* f = &t.files[refNum - 1];
    return f->fd >= 0 ? f : nullptr;
}

// Puts an open file into the first free slot; tmfoErr when the references are used up.
OSErr place_open_file(OpenFiles& t, const OpenFile& file, int16_t* refNum) {
    // Closed slots are used again: with 1, 2 and 3 open, closing 2 makes the next file reference
    // 2.
    size_t slot = 0;
    while (slot < t.files.size() && t.files[slot].fd >= 0)
        ++slot;
    // Slot 32766 is the last usable one, as its reference 32767 is the largest int16_t.
    if (slot >= static_cast<size_t>(INT16_MAX)) return tmfoErr;
    if (slot == t.files.size()) t.files.emplace_back();
    t.files[slot] = file;
    *refNum = static_cast<int16_t>(slot + 1);
    return noErr;
}

int64_t length_of(const OpenFile& f) {
    struct stat st;
    return fstat(f.fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

} // namespace

bool is_path_open(const std::string& path) {
    OpenFiles& t = open_files();
    std::lock_guard<std::mutex> guard(t.lock);
    for (const OpenFile& f : t.files)
        if (f.fd >= 0 && f.path == path) return true;
    return false;
}

OSErr open_file(int16_t vRefNum, int32_t dirID, ConstStringPtr name, int8_t permission, int16_t* refNum) {
    *refNum = 0;
    std::string path;
    OSErr err = spec_path_checked(vRefNum, dirID, name, path);
    if (err != noErr) return err;
    bool want_write = permission == fsWrPerm || permission == fsRdWrPerm || permission == fsRdWrShPerm;
    bool want_read = permission != fsWrPerm;
    OpenFiles& t = open_files();
    // Held from the search for another writer until the file is placed, so two opens cannot both
    // pass the search. The mutex is not recursive, so nothing below may call a function that locks
    // it again.
    std::lock_guard<std::mutex> guard(t.lock);
    if (want_write && permission != fsRdWrShPerm) {
        for (size_t i = 0; i < t.files.size(); ++i) {
            // A path already open for writing is refused, yet refNum names the existing reference.
            // Callers must judge by the result, not by a nonzero refNum.
            if (t.files[i].fd >= 0 && t.files[i].path == path && t.files[i].can_write) {
                *refNum = static_cast<int16_t>(i + 1);
                return opWrErr;
            }
        }
    }
    int flags = O_CLOEXEC;
    if (permission == fsCurPerm) {
        flags |= O_RDWR;
        want_write = true;
    } else {
        flags |= want_write ? (want_read ? O_RDWR : O_WRONLY) : O_RDONLY;
    }
    int fd = open(path.c_str(), flags);
    // Only a refusal of write access leads to a second try, read-only; other errors, such as a
    // missing file, are reported at once.
    if (fd < 0 && permission == fsCurPerm && (errno == EACCES || errno == EROFS)) {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        want_write = false;
    }
    if (fd < 0) return errno_to_oserr(errno);
    struct stat st;
    // A read-only open of a directory succeeds, so it has to be turned away here.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        return fnfErr;
    }
    OSErr placed = place_open_file(t, OpenFile{fd, path, want_read, want_write, 0}, refNum);
    if (placed != noErr) close(fd);
    return placed;
}

// The table owns fd only when this returns noErr; after an error the caller must still close it.
OSErr adopt_open_file(int fd, const std::string& path, int8_t permission, int16_t* refNum) {
    *refNum = 0;
    const bool want_write = permission != fsRdPerm;
    const bool want_read = permission != fsWrPerm;
    OpenFiles& t = open_files();
    std::lock_guard<std::mutex> guard(t.lock);
    return place_open_file(t, OpenFile{fd, path, want_read, want_write, 0}, refNum);
}

OSErr open_file_spec(const FSSpec& spec, int8_t permission, int16_t* refNum) {
    return open_file(spec.vRefNum, spec.parID, spec.name, permission, refNum);
}

OSErr close_file(int16_t refNum) {
    OpenFiles& t = open_files();
    std::lock_guard<std::mutex> guard(t.lock);
    OpenFile* f = file_of(t, refNum);
    if (!f) return rfNumErr;
    // The slot is freed whatever close returns, so a reference is gone even after ioErr.
    int result = close(f->fd);
    *f = OpenFile{};
    return result == 0 ? noErr : ioErr;
}

OSErr read_file(int16_t refNum, int32_t* count, void* buffer) {
    OpenFiles& t = open_files();
    std::lock_guard<std::mutex> guard(t.lock);
    OpenFile* f = file_of(t, refNum);
    int32_t wanted = *count;
    *count = 0;
    if (!f) return rfNumErr;
    if (!f->can_read) return permErr;
    if (wanted < 0) return paramErr;
    auto* out = static_cast<char*>(buffer);
    while (*count < wanted) {
        ssize_t n = pread(f->fd, out + *count, static_cast<size_t>(wanted - *count), f->mark);
        if (n < 0) {
            if (errno == EINTR) continue;
            return ioErr;
        }
        // A short read still counts: asking for 100 bytes with 30 left gives count 30, eofErr and
        // the mark at the end. Asking for 0 bytes never gets here and returns noErr.
        if (n == 0) return eofErr;
        *count += static_cast<int32_t>(n);
        f->mark += n;
    }
    return noErr;
}

OSErr write_file(int16_t refNum, int32_t* count, const void* buffer) {
    OpenFiles& t = open_files();
    std::lock_guard<std::mutex> guard(t.lock);
    OpenFile* f = file_of(t, refNum);
    int32_t wanted = *count;
    *count = 0;
    if (!f) return rfNumErr;
    if (!f->can_write) return wrPermErr;
    if (wanted < 0) return paramErr;
    // Refused before any byte is written: from mark 2147483640, 7 bytes fit and 8 do not. The
    // 64-bit mark keeps the sum from overflowing.
    if (f->mark + wanted > INT32_MAX) return dskFulErr;
    const auto* in = static_cast<const char*>(buffer);
    while (*count < wanted) {
        ssize_t n = pwrite(f->fd, in + *count, static_cast<size_t>(wanted - *count), f->mark);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Bytes written before the failure stay counted, and the mark stands after them.
            return errno_to_oserr(errno);
        }
        *count += static_cast<int32_t>(n);
        f->mark += n;
    }
    return noErr;
}

OSErr set_file_position(int16_t refNum, int16_t mode, int32_t offset) {
    OpenFiles& t = open_files();
    std::lock_guard<std::mutex> guard(t.lock);
    OpenFile* f = file_of(t, refNum);
    if (!f) return rfNumErr;
    int64_t length = length_of(*f);
    int64_t target;
    switch (mode) {
    case fsAtMark:
        return noErr;
    case fsFromStart:
        target = offset;
        break;
    case fsFromLEOF:
        target = length + offset;
        break;
    case fsFromMark:
        target = f->mark + offset;
        break;
    default:
        return paramErr;
    }
    if (target < 0) return posErr;
    // Past the end, the mark stops at the end: length 100, mark 80 and offset 30 give mark 100 and
    // eofErr. A target below 0 leaves the mark alone.
    if (target > length) {
        f->mark = length;
        return eofErr;
    }
    f->mark = target;
    return noErr;
}

OSErr get_file_position(int16_t refNum, int32_t* position) {
    OpenFiles& t = open_files();
    std::lock_guard<std::mutex> guard(t.lock);
    OpenFile* f = file_of(t, refNum);
    if (!f) return rfNumErr;
    *position = static_cast<int32_t>(f->mark);
    return noErr;
}

OSErr get_file_length(int16_t refNum, int32_t* length) {
    OpenFiles& t = open_files();
    std::lock_guard<std::mutex> guard(t.lock);
    OpenFile* f = file_of(t, refNum);
    if (!f) return rfNumErr;
    int64_t n = length_of(*f);
    *length = n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
    return noErr;
}

OSErr set_file_length(int16_t refNum, int32_t length) {
    OpenFiles& t = open_files();
    std::lock_guard<std::mutex> guard(t.lock);
    OpenFile* f = file_of(t, refNum);
    if (!f) return rfNumErr;
    if (!f->can_write) return wrPermErr;
    if (length < 0) return paramErr;
    if (ftruncate(f->fd, length) != 0) return errno_to_oserr(errno);
    // Growing the file leaves the mark where it is; only a cut below it pulls it back.
    if (f->mark > length) f->mark = length;
    return noErr;
}

// ---- The parts of a file replacement that belong to the layer's file calls ----

void file_replacement::set_type_and_creator(OSType type, OSType creator) {
    if (active()) write_finder_info(temporary_, type, creator);
}

OSErr file_replacement::open_reference(int16_t* refNum) {
    *refNum = 0;
    if (!active()) return rfNumErr;
    // The reference gets its own descriptor, so close_file on it leaves fd_ open.
    int fd = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return errno_to_oserr(errno);
    OSErr err = adopt_open_file(fd, temporary_, fsWrPerm, refNum);
    if (err != noErr) close(fd);
    return err;
}

OSErr file_replacement::error() const {
    return errno_to_oserr(errno_);
}
