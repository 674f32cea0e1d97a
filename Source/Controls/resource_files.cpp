/*
 * Wraps resource access so that a caller names a file by reference and gets plain bytes in or out,
 * never a handle. Reading, writing and counting select the file through a scope object and look in
 * that file alone, while the Rect list lookup uses the general resource search and selects no
 * file. Reads copy the bytes and then release the resource. Writes add a new handle, write it,
 * then detach and free it, holding the replaced resource in memory until the new one is written.
 */
#include "Controls/resource_files.h"

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Makes a file current for the length of a scope, then the one that was current before.
class current_file_scope {
  public:
    // The old file is read in the initializer, before the body selects the new one; the other
    // order would save the wrong file.
    explicit current_file_scope(int16_t file) : saved_(get_current_resource_file()) {
        set_current_resource_file(file);
    }
    ~current_file_scope() { set_current_resource_file(saved_); }
    current_file_scope(const current_file_scope&) = delete;
    current_file_scope& operator=(const current_file_scope&) = delete;

  private:
    int16_t saved_;
};

constexpr int16_t kDefaultEntrySide = 100;

} // namespace

int16_t open_resource_file_spec(const FSSpec& spec, int8_t permission) {
    return open_resource_file_at(spec.vRefNum, spec.parID, spec.name, permission);
}

int16_t open_resource_file(int16_t volume, int32_t folder, ConstStringPtr name, int8_t permission, int16_t,
                           int16_t) {
    FSSpec spec{};
    const OSErr err = FSMakeFSSpec(volume, folder, name, &spec);
    // A file that does not exist yet still has a spec; opening it then fails with the layer's error.
    if (err != noErr && err != fnfErr) return -1;
    return open_resource_file_spec(spec, permission);
}

OSErr create_resource_file(ConstStringPtr name, int16_t volume, int32_t folder, OSType file_type,
                           OSType creator, FSSpec* out_spec, const void*) {
    const OSErr err = create_resource_file_at(name, volume, folder, file_type, creator);
    // Filled in only after a successful creation; on failure the caller's spec is left as it was.
    if (err == noErr && out_spec) FSMakeFSSpec(volume, folder, name, out_spec);
    return err;
}

bool read_resource_into(int16_t file, int32_t length, void* destination, ResType type, ConstStringPtr name,
                        int16_t id, StringPtr out_name, bool by_name) {
    // -1 is what a failed open returns, so callers may pass that result straight on.
    if (file == -1 || length < 0 || (by_name && !name)) return false;
    current_file_scope scope(file);
    Handle h = by_name ? get_current_file_named_resource(type, name) : get_current_file_resource(type, id);
    if (!h) return false;
    // The caller's length is not trusted to fit what the file holds.
    const bool whole = get_handle_size(h) >= length;
    if (whole) {
        if (out_name) get_resource_info(h, nullptr, nullptr, out_name);
        // Only the first length bytes are copied: asking 8 of a 12-byte resource succeeds, asking
        // 16 fails. A length of 0 just tests that the resource exists, and destination is not
        // touched.
        if (length > 0) std::memcpy(destination, *h, size_t(length));
    }
    // Must come after the name and the bytes are taken, as both are read through the handle. It
    // also runs when the resource was too short.
    release_resource(h);
    return whole;
}

bool read_resource_by_id(int16_t file, int32_t length, void* destination, ResType type, int16_t id,
                         StringPtr out_name) {
    return read_resource_into(file, length, destination, type, nullptr, id, out_name, false);
}

bool read_resource_by_name(int16_t file, int32_t length, void* destination, ResType type,
                           ConstStringPtr name) {
    return read_resource_into(file, length, destination, type, name, 0, nullptr, true);
}

bool write_resource_data(int16_t file, int32_t size, const void* data, ResType type, int16_t id,
                         ConstStringPtr name, bool replace) {
    if (file == -1 || size < 0) return false;
    current_file_scope scope(file);
    Handle old = get_current_file_resource(type, id);
    Str255 old_name{};
    if (old) {
        if (!replace) return false;
        // The name has to be read while the resource is still in the file, since put_back_old
        // needs it to restore the entry.
        get_resource_info(old, nullptr, nullptr, old_name);
        // Taken out but kept, so that it can go back if the new one cannot be written.
        remove_resource(old);
        if (get_resource_error() != noErr) return false;
    }
    // Does nothing when there was no old resource. Otherwise it frees old at the end, so each
    // caller returns at once without using that handle again.
    auto put_back_old = [&] {
        if (!old) return;
        AddResource(old, type, id, old_name);
        write_resource(old);
        detach_resource(old);
        free_handle(old);
    };
    Handle h = NewHandle(size);
    if (!h) {
        put_back_old();
        return false;
    }
    if (size > 0) std::memcpy(*h, data, size_t(size));
    AddResource(h, type, id, name);
    if (get_resource_error() != noErr) {
        // The handle did not become a resource, so it is simply freed. After a failed write below
        // it is one already, and must be removed first or the file's map would keep pointing at
        // freed memory.
        free_handle(h);
        put_back_old();
        return false;
    }
    write_resource(h);
    if (get_resource_error() != noErr) {
        remove_resource(h);
        free_handle(h);
        put_back_old();
        return false;
    }
    // Detaching comes after the write, because it cuts the handle's tie to the file. The memory
    // can then be freed while the written resource stays.
    detach_resource(h);
    free_handle(h);
    free_handle(old);
    return true;
}

int16_t count_resources_in_file(int16_t file, ResType type) {
    if (file == -1) return 0;
    current_file_scope scope(file);
    return count_current_file_resources(type);
}

void get_rect_list_entry_size(int16_t resource_id, int16_t index, int16_t* width, int16_t* height) {
    *width = kDefaultEntrySide;
    *height = kDefaultEntrySide;
    Handle h = get_resource(kRectListType, resource_id);
    if (!h) return;
    const int32_t size = get_handle_size(h);
    // Without two bytes there is no count to read, and a negative index would point before the
    // first Rect.
    if (size < 2 || index < 0) return;
    int16_t count = 0;
    std::memcpy(&count, *h, 2);
    // The count is bounded by the Rects the resource holds.
    const int32_t present = (size - 2) / int32_t(sizeof(Rect));
    if (index >= count || index >= present) return;
    Rect r{};
    // Copied out bytewise because the Rects start at offset 2, which need not suit the alignment
    // of the type.
    std::memcpy(&r, *h + 2 + index * int32_t(sizeof(Rect)), sizeof r);
    *width = int16_t(r.right - r.left);
    *height = int16_t(r.bottom - r.top);
}
