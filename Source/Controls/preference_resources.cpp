/*
 * Reads and writes small fixed-size blocks in the preferences file, by type and id. Each call
 * opens a preferences_scope, goes no further if the file is not available, and leaves no handle
 * behind, since data is copied in or out.
 */
#include "Controls/preference_resources.h"

#include <cstring>
#include <string>

#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Makes the preferences file current for its lifetime and restores the previous one.
class preferences_scope {
  public:
    preferences_scope() : saved_(get_current_resource_file()) {
        const int16_t ref = ContentsManager::Instance()->prefsFile.GetRefNum();
        std::string path;
        // The path is not used; getting one shows that the number still belongs to an open file.
        open_ = ref != -1 && get_resource_file_path(ref, path);
        if (open_) set_current_resource_file(ref);
    }
    ~preferences_scope() {
        if (saved_ != -1) set_current_resource_file(saved_);
    }
    preferences_scope(const preferences_scope&) = delete;
    preferences_scope& operator=(const preferences_scope&) = delete;
    bool open() const { return open_; }

  private:
    int16_t saved_;
    bool open_ = false;
};

} // namespace

bool read_preference_resource(ResType type, int16_t id, void* out, int32_t size) {
    preferences_scope scope;
    if (!scope.open()) return false;
    Handle h = get_current_file_resource(type, id);
    if (!h) return false;
    // A longer resource is accepted and its first size bytes are copied; a shorter one leaves out
    // untouched.
    const bool whole = *h && get_handle_size(h) >= size;
    if (whole) std::memcpy(out, *h, size_t(size));
    release_resource(h);
    return whole;
}

bool write_preference_resource(ResType type, int16_t id, ConstStringPtr name, const void* data,
                               int32_t size) {
    preferences_scope scope;
    if (!scope.open()) return false;
    // The old resource goes first, so the type and id are not in the file twice.
    if (Handle old = get_current_file_resource(type, id)) delete_resource(old);
    Handle h = NewHandle(size);
    if (!h) return false;
    std::memcpy(*h, data, size_t(size));
    AddResource(h, type, id, name);
    if (get_resource_error() != noErr) {
        free_handle(h);
        return false;
    }
    write_resource(h);
    if (get_resource_error() != noErr) {
        // The map already holds the block, so it is taken out before the handle is freed.
        remove_resource(h);
        free_handle(h);
        return false;
    }
    detach_resource(h);
    free_handle(h);
    return true;
}
