#include "Platform/Tollix/tollix_resource_file.h"

#include <cstring>
#include <new>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

int16_t g_remembered_file = -1;

// A C string as length-prefixed text; false when it is longer than 255 characters.
bool to_pstring(const char* text, uint8_t (&out)[256]) {
    size_t n = text ? std::strlen(text) : 0;
    if (n > 255) return false;
    out[0] = uint8_t(n);
    if (n) std::memcpy(out + 1, text, n);
    return true;
}

// The layer's calls that work on "the current file" are made with the object's file current, and the
// file that was current before is current again afterwards.
class CurrentFile {
  public:
    explicit CurrentFile(int16_t ref) : previous_(get_current_resource_file()) {
        set_current_resource_file(ref);
        ok_ = get_resource_error() == noErr;
    }
    ~CurrentFile() {
        if (ok_ && previous_ != -1) set_current_resource_file(previous_);
    }
    bool ok() const { return ok_; }

  private:
    int16_t previous_;
    bool ok_;
};

} // namespace

TQXResource::TQXResource(const void* data, int32_t size, int16_t id, uint32_t type, const char* name)
    : id_(id), type_(type) {
    if (size < 0 || (size > 0 && !data) || !to_pstring(name, name_)) return;
    handle_ = NewHandle(size);
    if (handle_ && size > 0) std::memcpy(*handle_, data, size_t(size));
}

TQXResource::TQXResource(Handle found, int16_t id, uint32_t type)
    : handle_(found), in_file_(true), id_(id), type_(type) {}

TQXResource::~TQXResource() {
    if (!in_file_) free_handle(handle_);
}

void* TQXResource::GetData() const {
    return handle_ ? static_cast<void*>(*handle_) : nullptr;
}

int32_t TQXResource::GetSize() const {
    return handle_ ? get_handle_size(handle_) : 0;
}

int32_t TQXResource::Write() {
    if (!handle_ || !in_file_) return resNotFound;
    mark_resource_changed(handle_);
    if (OSErr err = get_resource_error()) return err;
    write_resource(handle_);
    return get_resource_error();
}

int32_t TQXResource::ReleaseResource() {
    if (!handle_) return resNotFound;
    if (!in_file_) {
        free_handle(handle_);
        handle_ = nullptr;
        return noErr;
    }
    release_resource(handle_);
    OSErr err = get_resource_error();
    if (err == noErr) handle_ = nullptr;
    return err;
}

int32_t TQXResource::Remove() {
    if (!handle_ || !in_file_) return rmvResFailed;
    remove_resource(handle_);
    OSErr err = get_resource_error();
    if (err == noErr) in_file_ = false;
    return err;
}

int32_t TQXResourceFile::GetNamedResource(uint32_t type, const char* name, std::unique_ptr<TQXResource>& out,
                                          int16_t load) {
    (void)load;
    out.reset();
    uint8_t pname[256];
    if (!to_pstring(name, pname)) return resNotFound;
    CurrentFile current(ref_num_);
    if (!current.ok()) return resFNotFound;
    Handle h = get_current_file_named_resource(type, pname);
    if (!h) {
        OSErr err = get_resource_error();
        return err != noErr ? err : resNotFound;
    }
    int16_t id = 0;
    get_resource_info(h, &id, nullptr, nullptr);
    out.reset(new (std::nothrow) TQXResource(h, id, type));
    if (!out) {
        release_resource(h);
        return memFullErr;
    }
    return noErr;
}

int16_t TQXResourceFile::UniqueResourceID(uint32_t type) {
    CurrentFile current(ref_num_);
    return get_unique_resource_id(type);
}

int32_t TQXResourceFile::AddResource(TQXResource& resource) {
    if (!resource.handle_ || resource.in_file_) return addResFailed;
    CurrentFile current(ref_num_);
    if (!current.ok()) return resFNotFound;
    ::AddResource(resource.handle_, resource.type_, resource.id_, resource.name_);
    OSErr err = get_resource_error();
    if (err == noErr) resource.in_file_ = true;
    return err;
}

int32_t TQXResourceFile::UpdateResFile(void* progress) {
    (void)progress;
    update_resource_file(ref_num_);
    return get_resource_error();
}

void TQXResourceFile::InitCurrentRessourceFile() {
    g_remembered_file = get_current_resource_file();
}

void TQXResourceFile::ShutDown() {
    g_remembered_file = -1;
}

int16_t TQXResourceFile::GetCurrentRefNum() {
    return g_remembered_file;
}
