/*
 * Moves the kept stroke's points to and from named resources of the support file. Loading finds a
 * resource by name and decodes it into the kept stroke's buffer; saving encodes the buffer into a
 * new handle, adds it under a fresh id and only then removes the stroke it replaces. Both make the
 * support file current first, because the lookups work on the current file, and put the previous
 * file back before they return.
 */
#include "Brushes/saved_strokes.h"

#include <cstring>

#include "AppShell/support_file_ref.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Strokes/kept_stroke.h"

namespace {

constexpr int32_t kRecordSize = 32;
constexpr int32_t kOlderRecordSize = 28;

} // namespace

bool read_stroke_resource(Handle resource, int16_t* count, BrushSavePnt* points, int16_t capacity) {
    if (!resource || !*resource || !count || !points) return false;
    const int32_t size = get_handle_size(resource);
    if (size < 2) return false;
    int16_t n;
    std::memcpy(&n, *resource, 2);
    if (n < 0 || n > capacity) return false;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(*resource) + 2;
    // The size must fit the count exactly: for 3 points, 98 bytes is the current form and 86 the
    // older one. An empty stroke is 2 bytes in both and is taken here, copying nothing.
    if (size == 2 + kRecordSize * n) {
        std::memcpy(points, data, static_cast<size_t>(kRecordSize) * n);
    } else if (size == 2 + kOlderRecordSize * n) {
        // The older records are 28 bytes apart in the resource but 32 in memory, so one block copy
        // would misplace each point after the first.
        for (int16_t i = 0; i < n; ++i) {
            std::memcpy(&points[i], data + kOlderRecordSize * i, kOlderRecordSize);
            points[i].rotation = 0;
        }
    } else {
        return false;
    }
    *count = n;
    return true;
}

Handle make_stroke_resource_data(int16_t count, const BrushSavePnt* points) {
    if (count < 0) return nullptr;
    const int32_t size = 2 + kRecordSize * count;
    if (!RIP_instance().GetTileManager().memory_prep(static_cast<uint64_t>(size))) return nullptr;
    Handle h = NewHandle(size);
    if (!h) return nullptr;
    std::memcpy(*h, &count, 2);
    if (count) std::memcpy(*h + 2, points, static_cast<size_t>(kRecordSize) * count);
    return h;
}

bool load_stroke_resource(ConstStringPtr name) {
    if (support_resource_file == -1 || !kept_stroke.points) return false;
    const int16_t previous = get_current_resource_file();
    set_current_resource_file(support_resource_file);
    Handle resource = get_current_file_named_resource(kSavedStrokeType, name);
    bool loaded = false;
    if (resource) {
        load_resource(resource);
        int16_t count = 0;
        loaded = read_stroke_resource(resource, &count, kept_stroke.points, kKeptStrokeCapacity);
        // The count changes only after a successful read, so that it matches the points in the
        // buffer.
        if (loaded) kept_stroke.count = count;
        release_resource(resource);
    }
    set_current_resource_file(previous);
    return loaded;
}

bool save_kept_stroke_as(ConstStringPtr name) {
    if (support_resource_file == -1 || kept_stroke.count <= 0 || !name || name[0] == 0) return false;
    Handle data = make_stroke_resource_data(kept_stroke.count, kept_stroke.points);
    if (!data) return false;
    const int16_t previous = get_current_resource_file();
    set_current_resource_file(support_resource_file);
    // The old stroke of that name goes only once the new one is written.
    Handle old = get_current_file_named_resource(kSavedStrokeType, name);
    // The old resource was looked up before this one is added; afterwards two would bear the same
    // name.
    const int16_t id = get_unique_resource_id(kSavedStrokeType);
    AddResource(data, kSavedStrokeType, id, name);
    bool saved = get_resource_error() == 0;
    if (saved) {
        write_resource(data);
        saved = get_resource_error() == 0;
        // Once detached, the handle no longer belongs to the resource file, and the free_handle
        // below can dispose of it.
        detach_resource(data);
        if (saved && old) {
            delete_resource(old);
            old = nullptr;
        }
        update_resource_file(support_resource_file);
    }
    // Still set only when the new stroke was not stored: the old one is let go from memory but
    // stays in the file.
    if (old) release_resource(old);
    free_handle(data);
    set_current_resource_file(previous);
    return saved;
}
