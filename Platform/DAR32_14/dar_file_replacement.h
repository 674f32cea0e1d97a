#pragma once
// Replacing a file without destroying it first. The new data go into a temporary file beside the file they
// replace; only a complete temporary file is synced and renamed over it, and its folder is synced after the
// rename, so that a crash or a power loss at any moment leaves the old file or the new one whole.
// - A symbolic link at the chosen path is followed: the file at its end is replaced, the link stays.
// - The new file gets the replaced file's permission bits and, where the system allows, its owner and
//   group; a file that did not exist gets the mode the umask leaves.
// - The temporary file's name is fixed per replaced file (replacement_temporary_name), so a temporary file
//   left by a save that was killed is removed when the same file is next replaced.
// The program's documents and frame stacks, the layer's resource files (preferences, thumbnails) and the
// core library's copies are all written through here.
#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>

#include "Platform/DAR32_14/dar_types.h"

class file_replacement {
  public:
    enum class kind {
        replace,   // the path may name a file, which is replaced
        create_new // the path must name nothing, when beginning and when committing (EEXIST)
    };

    file_replacement() = default;
    // Abandons a replacement that was not committed.
    ~file_replacement();
    file_replacement(const file_replacement&) = delete;
    file_replacement& operator=(const file_replacement&) = delete;

    // Starts replacing the file at path (an absolute path): creates the empty temporary file, open for
    // reading and writing as fd(). A replacement still pending is abandoned first. A stale temporary file of
    // the same name is removed; a folder of that name refuses (EEXIST), as does a folder at the path
    // (EISDIR). False on failure, with system_error() telling why.
    bool begin(const std::string& path, kind how = kind::replace);
    // The new file gets this mode instead of the replaced file's, and the owner stays the one who saves.
    void set_mode(mode_t mode);
    // Gives the temporary file its mode and owner, syncs it and puts it in the target's place, then syncs
    // the folder. Any failure before the rename removes the temporary file and leaves the target as it was.
    // A failure to sync the folder after the rename answers false too: the new file is in place but may
    // not survive a power loss.
    bool commit();
    // Closes and removes the temporary file; the target stays as it was.
    void abandon();

    // For the window layer's file calls (defined with them):
    // the type and creator of the layer's files;
    void set_type_and_creator(OSType type, OSType creator);
    // a reference of open_file and the like to the temporary file, open for writing, which the caller
    // closes with close_file before commit;
    OSErr open_reference(int16_t* refNum);
    // the layer's result code for system_error() (noErr when none).
    OSErr error() const;

    bool active() const { return fd_ >= 0; }
    // The file replaced (a link at the chosen path followed to its end) and the temporary file.
    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }
    int fd() const { return fd_; }
    // The errno value of the last failure (0 when none).
    int system_error() const { return errno_; }

  private:
    bool fail(int error);

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    dev_t device_ = 0; // the temporary file's identity, checked before it takes the target's place
    ino_t inode_ = 0;
    kind kind_ = kind::replace;
    bool mode_given_ = false;
    mode_t mode_ = 0;
    int errno_ = 0;
};

// The name of the temporary file that stands in for the file named name, in the same folder: "~", the
// name and ".saving"; a name too long for that is cut and followed by a hash of the whole name.
std::string replacement_temporary_name(const std::string& name);

// Writes the file at path whole or not at all through a replacement: write fills a stdio stream on the
// temporary file and answers whether it wrote everything; the target is replaced only then, with every
// byte flushed and the stream closed. On any failure the target stays as it was and nothing is left beside.
bool replace_file_by_stream(const std::string& path, const std::function<bool(std::FILE*)>& write);
