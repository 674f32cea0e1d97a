#pragma once
// The core library's resource files, over the window layer's (Platform/DAR32_14/dar_resources.h): a
// TQXResourceFile names one open file of the layer by its reference number, and a TQXResource holds one
// resource's data in a handle of the layer. Data passes through the layer's byte-order conversion like any
// other resource: callers see it in memory order and the file keeps it in stored order.
//
// The class also remembers, between start-up and shut-down, the layer's file that was current at start-up
// (the program's own). Calls answer 0 or the layer's result code.
#include <cstdint>
#include <memory>

#include "Platform/DAR32_14/dar_types.h"

class TQXResourceFile;

class TQXResource {
  public:
    // A resource in no file yet: a copy of size bytes of data under type, id and name (a C string of at most
    // 255 characters). IsValid is false when the copy cannot be had or the name is too long.
    TQXResource(const void* data, int32_t size, int16_t id, uint32_t type, const char* name);
    // Frees the data when it is the object's own (not added, or removed); data held by a file stays with
    // the file.
    ~TQXResource();
    TQXResource(const TQXResource&) = delete;
    TQXResource& operator=(const TQXResource&) = delete;

    bool IsValid() const { return handle_ != nullptr; }
    // The data in memory order; null after ReleaseResource.
    void* GetData() const;
    int32_t GetSize() const;
    int16_t GetID() const { return id_; }
    uint32_t GetType() const { return type_; }

    // The data, as it now is, into its file's stored copy; the disk file changes at UpdateResFile.
    int32_t Write();
    // Frees the data; changes written or not stay with the file.
    int32_t ReleaseResource();
    // Takes the resource out of its file; the data becomes the object's own.
    int32_t Remove();

  private:
    friend class TQXResourceFile;
    // A resource found in a file, its handle the layer's.
    TQXResource(Handle found, int16_t id, uint32_t type);

    Handle handle_ = nullptr;
    bool in_file_ = false;
    int16_t id_ = 0;
    uint32_t type_ = 0;
    uint8_t name_[256] = {}; // length-prefixed, for AddResource
};

class TQXResourceFile {
  public:
    explicit TQXResourceFile(int16_t ref_num) : ref_num_(ref_num) {}
    int16_t GetRefNum() const { return ref_num_; }

    // The resource of that type and name in this file alone; out is null when there is none (resNotFound,
    // or resFNotFound when the file is not open). The data is always read: load is accepted and not used.
    int32_t GetNamedResource(uint32_t type, const char* name, std::unique_ptr<TQXResource>& out,
                             int16_t load);
    // An id from 128 up that no open file has for the type.
    int16_t UniqueResourceID(uint32_t type);
    // Puts a valid resource of no file into this one, which then holds its data.
    int32_t AddResource(TQXResource& resource);
    // Writes the file to disk; progress is accepted and not used.
    int32_t UpdateResFile(void* progress);

    static void InitCurrentRessourceFile();
    static void ShutDown();
    // The file remembered at start-up; -1 before InitCurrentRessourceFile and after ShutDown.
    static int16_t GetCurrentRefNum();

  private:
    int16_t ref_num_;
};
