#pragma once
// Volumes of the core library: the mounted file systems that hold files (pseudo file systems without
// blocks are left out), each with its mount point as name, three flags and its sizes.
#include <cstdint>
#include <vector>

#include "Platform/Tollix/tollix_string.h"

class TQXVolume {
  public:
    // The volume that holds a path (its mount point is found from the path).
    explicit TQXVolume(const TQXString& path);
    explicit TQXVolume(const char* path);

    static std::vector<TQXVolume> GetVolumeList();

    void GetName(TQXString& out) const { out.FromCPtr(fName.StrGet()); }
    bool IsValid() const { return fValid; }
    bool IsReadOnly() const { return fReadOnly; }
    bool IsRemovable() const { return fRemovable; }
    bool IsNetwork() const { return fNetwork; }
    uint64_t GetSize() const;
    uint64_t GetFreeSpace() const;

  private:
    TQXVolume() = default;
    void Describe(const char* path);

    TQXString1023 fName; // the mount point
    bool fValid = false;
    bool fReadOnly = false;
    bool fRemovable = false;
    bool fNetwork = false;
};
