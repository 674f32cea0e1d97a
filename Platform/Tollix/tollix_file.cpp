/*
 * Works on files and folders through POSIX calls: a file object holds one absolute path and at
 * most one open descriptor, and an iterator walks a folder's contents. SetPath comes first, since
 * the operations on disk refuse an empty path; Open must then succeed before Read, Write,
 * SetPosition, SetLength or Flush. Read and Write share a position kept in the object, not the
 * kernel's file offset. The iterator lists the folder once, when created, and Next then steps
 * through that list. Failures come back as errno values, with 0 for success.
 */
#include "Platform/Tollix/tollix_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <new>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_files.h"

const char TQXFile::fgSeparator = '/';

namespace {

// Holds 8 bytes beside the file's contents; CopyTo has to carry it over itself, because read and
// write move only the contents.
constexpr const char* kFinderInfoAttribute = "user.gessary.finfo";

// The path without a folder's trailing separator (the root stays "/").
std::string bare(const TQXString& path) {
    std::string p = path.StrGet();
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

// Accepts only absolute paths without "." or ".." parts, so that the text of a path names its
// place directly. "/a/../b" is split into "a", then "..", and refused there; "/a..b" passes, since
// whole parts are compared. Empty parts, as in "/" or "/a//b", are accepted.
bool path_is_acceptable(const char* path) {
    if (!path || path[0] != '/') return false;
    std::string p = path;
    size_t start = 1;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        if (slash == std::string::npos) slash = p.size();
        std::string part = p.substr(start, slash - start);
        if (part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

// Keeps a failed call from being reported as 0, which callers read as success. It means something
// only if errno was cleared before the call.
int32_t error_or(int32_t fallback) {
    return errno ? errno : fallback;
}

// Removes name inside the open folder dir_fd: a folder with its contents, anything else as an entry.
// Every step works relative to an open folder and refuses to follow links, so a link planted inside the
// folder is removed as a link.
int32_t remove_at(int dir_fd, const char* name) {
    struct stat st;
    if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return unlinkat(dir_fd, name, 0) == 0 ? 0 : errno;
    // O_NOFOLLOW makes this fail if the entry has become a link since the fstatat above.
    int fd = openat(dir_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* dir = fdopendir(fd);
    // Once fdopendir succeeds the stream owns fd and closedir closes it; only on this failure must
    // fd be closed by hand.
    if (!dir) {
        int32_t err = errno;
        close(fd);
        return err;
    }
    // The names are gathered before anything is removed, so that the folder does not change while
    // readdir is still walking it.
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    int32_t result = 0;
    for (const std::string& entry : names) {
        int32_t err = remove_at(dirfd(dir), entry.c_str());
        // The first error is kept and the other entries are still removed. The folder itself then
        // stays, and the caller gets that first error.
        if (err && !result) result = err;
    }
    closedir(dir);
    if (result) return result;
    return unlinkat(dir_fd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

} // namespace

TQXFile* TQXFile::Create() {
    return new (std::nothrow) TQXFile;
}

int32_t TQXFile::Create(TQXFile** out) {
    *out = Create();
    return *out ? 0 : ENOMEM;
}

TQXFile::~TQXFile() {
    Close();
}

// The object must come from Create, as it deletes itself; the destructor closes an open file.
void TQXFile::Release() {
    delete this;
}

void TQXFile::GetAppPath(TQXString& path, bool with_name) {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        path.FromCPtr("/");
        return;
    }
    // readlink writes no terminating zero, which is why one byte of the buffer was held back.
    buffer[n] = 0;
    path.FromCPtr(buffer);
    if (!with_name) JustPathFromPathName(path);
}

// Keeps the last separator: "/opt/x/app" becomes "/opt/x/". Text without a separator is left as it
// is.
void TQXFile::JustPathFromPathName(TQXString& path) {
    int32_t slash = path.FindLastCharPos(fgSeparator);
    if (slash >= 0) path.Truncate(slash + 1);
}

int32_t TQXFile::SetPath(const TQXString& path, bool is_folder) {
    return SetPath(path.StrGet(), is_folder);
}

// An unacceptable path is refused before the open file is touched. The new path is built in a
// local string, so one that is too long leaves the old path in place, though the file is closed by
// then. A folder's path is stored with a trailing separator, added here if the caller left it out.
int32_t TQXFile::SetPath(const char* path, bool is_folder) {
    if (!path_is_acceptable(path)) return EINVAL;
    Close();
    TQXString1023 candidate;
    if (!candidate.FromCPtr(path)) return ENAMETOOLONG;
    if (is_folder && candidate.StrGet()[candidate.Length() - 1] != fgSeparator &&
        !candidate.AppendChar(fgSeparator))
        return ENAMETOOLONG;
    fPath = candidate;
    fIsFolder = is_folder;
    return 0;
}

void TQXFile::GetPath(TQXString& out) const {
    out.FromCPtr(fPath.StrGet());
}

// Gives "b" for both "/a/b" and the folder "/a/b/", and an empty name for the root.
void TQXFile::GetName(TQXString& out) const {
    std::string p = bare(fPath);
    size_t slash = p.find_last_of('/');
    out.FromCPtr(slash == std::string::npos ? p.c_str() : p.c_str() + slash + 1);
}

void TQXFile::GetExtension(TQXString& out) const {
    TQXString255 name;
    GetName(name);
    int32_t dot = name.FindLastCharPos('.');
    // A dot at index 0 starts a hidden file's name, not an extension: ".profile" gives "", while
    // "a.tar.gz" gives "gz".
    out.FromCPtr(dot > 0 ? name.StrGet() + dot + 1 : "");
}

// Changes only the stored path; nothing on disk is renamed, and an open file stays open.
int32_t TQXFile::SetExtension(const char* extension) {
    if (fIsFolder || fPath.Length() == 0 || !extension || std::strchr(extension, '/')) return EINVAL;
    TQXString1023 path(fPath);
    int32_t slash = path.FindLastCharPos(fgSeparator);
    int32_t dot = path.FindLastCharPos('.');
    // The old extension is cut only if its dot lies inside the name and is not its first
    // character. "/a/b.txt" has its slash at 2 and its dot at 4, so it is cut to "/a/b"; in
    // "/a/.rc" (2 and 3) and "/a.b/c" (4 and 2) nothing is cut and the new extension is appended.
    if (dot > slash + 1) path.Truncate(dot);
    if (!path.AppendChar('.') || !path.Append(extension)) return ENAMETOOLONG;
    fPath = path;
    return 0;
}

// A path set as a folder counts as one even if nothing exists there; otherwise the disk decides,
// and a link to a folder counts.
bool TQXFile::IsFolder() const {
    if (fIsFolder) return true;
    struct stat st;
    return fPath.Length() > 0 && stat(fPath.StrGet(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool TQXFile::Exists() const {
    struct stat st;
    // The separator is dropped because stat refuses "name/" when name is a plain file. Links are
    // followed, so a dangling link does not exist.
    return fPath.Length() > 0 && stat(bare(fPath).c_str(), &st) == 0;
}

// Makes one level only: the parent must exist, and a folder that is already there gives EEXIST.
int32_t TQXFile::CreateFolder() {
    if (fPath.Length() == 0) return EINVAL;
    errno = 0;
    if (mkdir(bare(fPath).c_str(), 0777) == 0) return 0;
    return error_or(EIO);
}

int32_t TQXFile::CreateFile() {
    if (fPath.Length() == 0 || fIsFolder) return EINVAL;
    // O_EXCL makes an existing entry, even a dangling link, fail with EEXIST instead of being
    // opened.
    int fd = open(fPath.StrGet(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}

// Removes a folder with everything in it. A link as the last part of the path is removed itself,
// but links in the parent's path are followed. The root is refused.
int32_t TQXFile::Delete() {
    if (fPath.Length() == 0) return EINVAL;
    Close();
    std::string path = bare(fPath);
    if (path == "/") return EINVAL;
    std::string folder = path.substr(0, path.find_last_of('/'));
    // For an entry directly under the root, such as "/a", the text before the slash is empty.
    if (folder.empty()) folder.push_back('/');
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int32_t result = remove_at(fd, path.c_str() + path.find_last_of('/') + 1);
    close(fd);
    return result;
}

// Copies into a folder destination under the source's own name, otherwise to the destination's
// path. The bytes go through a file_replacement that is committed only after the whole source was
// read and written. A source of mode 0775 gives a copy of mode 0755.
int32_t TQXFile::CopyTo(const TQXFile& destination) const {
    if (fPath.Length() == 0 || destination.fPath.Length() == 0) return EINVAL;
    std::string target = bare(destination.fPath);
    if (destination.IsFolder()) {
        TQXString255 name;
        GetName(name);
        target += std::string("/") + name.StrGet();
    }
    int in = open(fPath.StrGet(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return errno;
    struct stat st;
    if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(in);
        return EISDIR;
    }
    file_replacement replacement;
    if (!replacement.begin(target)) {
        close(in);
        return replacement.system_error();
    }
    const int out = replacement.fd();
    int32_t result = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result = errno;
            break;
        }
        if (n == 0) break;
        // write may take fewer bytes than asked, so the rest of the buffer is offered again. The
        // break on an error leaves only this inner loop; the check after it ends the copy.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                result = errno;
                break;
            }
            done += w;
        }
        if (result) break;
    }
    unsigned char finfo[8];
    // Copied only if it is exactly 8 bytes long. A failure to set it is ignored, so a file system
    // without such attributes does not spoil the copy.
    if (!result && fgetxattr(in, kFinderInfoAttribute, finfo, sizeof finfo) == 8)
        fsetxattr(out, kFinderInfoAttribute, finfo, sizeof finfo, 0);
    close(in);
    if (result) return result;
    // A copy takes the source's mode, less the write permission of others.
    replacement.set_mode(st.st_mode & 0777 & ~0022u);
    return replacement.commit() ? 0 : replacement.system_error();
}

// The access mode is applied by the next Open; a descriptor already open keeps the mode it was
// opened with.
void TQXFile::SetPermission(int32_t permission) {
    fPermission = permission;
}

// 2 opens for writing and 3 for both, each creating a missing file but never truncating an
// existing one; other values open for reading. A file that is already open is left alone, position
// included.
int32_t TQXFile::Open() {
    if (fPath.Length() == 0 || fIsFolder) return EINVAL;
    if (fFD >= 0) return 0;
    int flags = O_CLOEXEC;
    switch (fPermission) {
    case 2:
        flags |= O_WRONLY | O_CREAT;
        break;
    case 3:
        flags |= O_RDWR | O_CREAT;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    fFD = open(fPath.StrGet(), flags, 0666);
    if (fFD < 0) return errno;
    struct stat st;
    // Opening a folder for reading succeeds on POSIX systems, so folders have to be turned away
    // here.
    if (fstat(fFD, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fFD);
        fFD = -1;
        return EISDIR;
    }
    fPosition = 0;
    return 0;
}

int32_t TQXFile::Close() {
    if (fFD < 0) return 0;
    int result = close(fFD);
    // Forgotten even if close failed: closing the number again could hit a descriptor since given
    // to another file.
    fFD = -1;
    fPosition = 0;
    return result == 0 ? 0 : errno;
}

// Reads exactly count bytes or fails. Asking for 10 bytes at position 95 of a 100-byte file puts 5
// in the buffer, moves the position to 100 and returns EIO.
int32_t TQXFile::Read(int32_t count, void* buffer) {
    if (fFD < 0 || count < 0) return EINVAL;
    auto* out = static_cast<char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        ssize_t n = pread(fFD, out + done, static_cast<size_t>(count - done), fPosition);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO; // the file ended first
        done += static_cast<int32_t>(n);
        fPosition += n;
    }
    return 0;
}

// Repeats short writes until count bytes are out. On an error the position stays after the bytes
// already written. Writing beyond the end leaves a gap that reads as zeros.
int32_t TQXFile::Write(int32_t count, const void* buffer) {
    if (fFD < 0 || count < 0 || fPermission == 1) return EINVAL;
    const auto* in = static_cast<const char*>(buffer);
    int32_t done = 0;
    while (done < count) {
        ssize_t n = pwrite(fFD, in + done, static_cast<size_t>(count - done), fPosition);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        done += static_cast<int32_t>(n);
        fPosition += n;
    }
    return 0;
}

// Mode 1 counts from the current position, 2 from the end, anything else from the start: offset
// -10 with mode 2 in a 100-byte file gives 90. A position past the end is allowed; one before the
// start is refused and the old one kept.
int32_t TQXFile::SetPosition(int64_t offset, int32_t mode) {
    if (fFD < 0) return EINVAL;
    int64_t base = mode == 1 ? fPosition : mode == 2 ? GetLength() : 0;
    int64_t target = base + offset;
    if (target < 0) return EINVAL;
    fPosition = target;
    return 0;
}

// Asks the open descriptor if there is one, else the path. 0 also stands for a failed query, so it
// does not prove that the file is empty.
int64_t TQXFile::GetLength() const {
    struct stat st;
    if (fFD >= 0) return fstat(fFD, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
    return fPath.Length() > 0 && stat(fPath.StrGet(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// Leaves the position where it was, even if the file now ends before it. Added length reads as
// zeros.
int32_t TQXFile::SetLength(int64_t length) {
    if (fFD < 0 || length < 0 || fPermission == 1) return EINVAL;
    return ftruncate(fFD, length) == 0 ? 0 : errno;
}

int32_t TQXFile::Flush() {
    if (fFD < 0) return EINVAL;
    return fsync(fFD) == 0 ? 0 : errno;
}

// Outside the anonymous namespace: the iterator's state, which has external linkage, holds them.
struct TQXFileIteratorEntry {
    std::string path; // folders end with '/'
    std::string name;
    bool folder;
};

// current equal to the number of entries means the end. started lets the first Next stay on entry
// 0 instead of skipping it.
struct TQXFileIterator::State {
    std::vector<TQXFileIteratorEntry> entries;
    size_t current = 0;
    bool started = false;
};

namespace {

void collect(const std::string& folder, uint32_t type_filter, bool recursive,
             std::vector<TQXFileIteratorEntry>& out);

} // namespace

// Returns null if the folder is missing, is not a folder or has no absolute path. The caller ends
// the iterator with Release.
TQXFileIterator* TQXFileIterator::Create(const TQXString& folder, uint32_t type_filter, bool recursive) {
    std::string path = bare(folder);
    struct stat st;
    if (path.empty() || path[0] != '/' || stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    auto* it = new (std::nothrow) TQXFileIterator;
    if (!it) return nullptr;
    it->fState = new (std::nothrow) State;
    if (!it->fState) {
        delete it;
        return nullptr;
    }
    // The root is passed as an empty string, since collect puts "/" before each name; "/" would
    // give "//name".
    collect(path == "/" ? std::string() : path, type_filter, recursive, it->fState->entries);
    return it;
}

TQXFileIterator* TQXFileIterator::Create(const TQXFile& folder, uint32_t type_filter, bool recursive) {
    TQXString1023 path;
    folder.GetPath(path);
    return Create(path, type_filter, recursive);
}

TQXFileIterator::~TQXFileIterator() {
    delete fState;
}

void TQXFileIterator::Release() {
    delete this;
}

// Must be called before each entry, the first included. At the end it keeps returning false, and
// the getters then give empty strings, false or EINVAL.
bool TQXFileIterator::Next() {
    if (!fState->started) {
        fState->started = true;
    } else if (fState->current < fState->entries.size()) {
        ++fState->current;
    }
    return fState->current < fState->entries.size();
}

bool TQXFileIterator::IsFolder() const {
    return fState->current < fState->entries.size() && fState->entries[fState->current].folder;
}

void TQXFileIterator::GetName(TQXString& out) const {
    out.FromCPtr(fState->current < fState->entries.size() ? fState->entries[fState->current].name.c_str()
                                                          : "");
}

void TQXFileIterator::GetFullPath(TQXString& out) const {
    out.FromCPtr(fState->current < fState->entries.size() ? fState->entries[fState->current].path.c_str()
                                                          : "");
}

int32_t TQXFileIterator::GetFile(TQXFile& file) const {
    if (fState->current >= fState->entries.size()) return EINVAL;
    const TQXFileIteratorEntry& e = fState->entries[fState->current];
    return file.SetPath(e.path.c_str(), e.folder);
}

namespace {

// Appends entries in byte order of their names, each folder directly before its contents: "a/",
// "a/x", "b". A folder that cannot be opened adds nothing and raises no error.
void collect(const std::string& folder, uint32_t type_filter, bool recursive,
             std::vector<TQXFileIteratorEntry>& out) {
    DIR* dir = opendir(folder.empty() ? "/" : folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.push_back(entry->d_name);
    }
    // Closed before the recursion below, so a deep tree does not hold one descriptor per level.
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) continue;
        bool link = S_ISLNK(st.st_mode);
        // A link to a folder is listed as a folder; a dangling link counts as a file.
        bool is_folder = link ? (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) : S_ISDIR(st.st_mode);
        // The filter applies to files only, so folders are listed whatever the type asked for. A
        // file whose type cannot be read is left out.
        if (!is_folder && type_filter != 0) {
            FSSpec spec;
            FileInfo info;
            if (path_to_fsspec(path, &spec) != noErr ||
                get_file_info_pb(spec.vRefNum, spec.parID, spec.name, &info) != noErr ||
                info.type != type_filter)
                continue;
        }
        out.push_back({is_folder ? path + "/" : path, name, is_folder});
        // Linked folders are not entered, since a link back to a parent folder would make the walk
        // loop.
        if (is_folder && recursive && !link) collect(path, type_filter, recursive, out);
    }
}

} // namespace
