// Copying, renaming and deleting the items of resource libraries with the resources that go with them.
#include <algorithm>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Libraries/library_item_operations.h"
#include "Libraries/library_kinds.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Index into the kMessageList strings.
constexpr int16_t kDefaultGradientName = 339;

// Makes a file current for a scope, the one before it current again afterwards.
struct current_file_scope {
    // Negative values are not restored when the scope ends.
    int16_t saved;
    explicit current_file_scope(int16_t file) : saved(get_current_resource_file()) {
        set_current_resource_file(file);
    }
    ~current_file_scope() {
        if (saved >= 0) set_current_resource_file(saved);
    }
    current_file_scope(const current_file_scope&) = delete;
    current_file_scope& operator=(const current_file_scope&) = delete;
};

// A resource of the current file found without loading its data.
Handle find_unloaded(ResType type, ConstStringPtr name) {
    // Loading is a global switch. It must be on again before returning, or later lookups would
    // give handles without their data.
    set_resource_load(false);
    Handle h = get_current_file_named_resource(type, name);
    set_resource_load(true);
    return h;
}

// Gives -1 when the resource's info cannot be read.
int16_t id_of(Handle h) {
    int16_t id = 0;
    ResType type = 0;
    Str255 name{};
    return get_resource_info(h, &id, &type, name) ? id : int16_t(-1);
}

// The continuations of an item: ids item + 1, item + 2, ... up to the first missing one.
std::vector<int16_t> continuation_ids(ResType type, int16_t item) {
    std::vector<int16_t> ids;
    if (type == 0) return ids;
    set_resource_load(false);
    // The counter is wider than an id, so it can pass 32767 and end the loop instead of wrapping.
    // For item 5 with 6, 7 and 9 present the result is 6 and 7: the gap at 8 ends the run.
    for (int32_t id = int32_t(item) + 1; id <= 32767; ++id) {
        Handle h = get_current_file_resource(type, int16_t(id));
        if (!h) break;
        release_resource(h);
        ids.push_back(int16_t(id));
    }
    set_resource_load(true);
    return ids;
}

// A loaded copy of a resource of the current file, the caller's to free; null when missing.
Handle detached_copy(Handle h) {
    if (!h) return nullptr;
    // The handle may have been found with loading off, so the data is brought in before its size
    // and bytes are used.
    load_resource(h);
    const int32_t size = get_resource_size(h);
    Handle copy = size >= 0 ? NewHandle(size) : nullptr;
    if (copy && size > 0) std::copy(*h, *h + size, *copy);
    release_resource(h);
    return copy;
}

// Adds a block the caller made to the current file and writes it; the file owns it from then on.
bool add_written(Handle data, ResType type, int16_t id, ConstStringPtr name) {
    // Takes over data in all cases: it is freed when adding fails and released once written. The
    // caller must not use or free it afterwards.
    if (!data) return false;
    AddResource(data, type, id, name);
    if (get_resource_error() != noErr) {
        free_handle(data);
        return false;
    }
    // Written before the release, which would otherwise drop the data from memory before it
    // reached the file.
    write_resource(data);
    release_resource(data);
    return get_resource_error() == noErr;
}

// Only the gradient in the program's support file is protected; one of the same name in another
// library can be deleted. An empty protected name matches nothing.
bool is_default_gradient(int16_t kind, int16_t file, ConstStringPtr name) {
    if (kind != library_kind_gradient) return false;
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents || file == -1 || file != contents->supportFile.GetRefNum()) return false;
    Str255 protected_name{};
    get_indexed_pstring(protected_name, kMessageList, kDefaultGradientName);
    return protected_name[0] != 0 && equal_pstrings(protected_name, name);
}

} // namespace

// Looks at the current file and goes one above the highest id of both types. Items 128 and 130
// with continuations 131 to 133 give 134, so a new item's continuations have free ids after it.
// With no resources the result is 1 for 'BLKS' and 0 for other types.
int16_t next_free_resource_id(ResType type, ResType continuation) {
    int16_t highest = type == four_cc("BLKS") ? int16_t(0) : int16_t(-1);
    set_resource_load(false);
    for (ResType t : {type, continuation}) {
        if (t == 0) continue;
        // Resource indexes count from 1.
        for (int16_t i = 1, n = count_current_file_resources(t); i <= n; ++i) {
            Handle h = get_current_file_indexed_resource(t, i);
            if (!h) continue;
            highest = std::max(highest, id_of(h));
            release_resource(h);
        }
    }
    set_resource_load(true);
    return highest < 32767 ? int16_t(highest + 1) : highest;
}

bool delete_library_resource_item(int16_t kind, int16_t file, ConstStringPtr name) {
    const library_kind_record* k = library_kind_of(kind);
    if (!k || k->storage == library_storage::block_file || file == -1 || !name) return false;
    if (is_default_gradient(kind, file, name)) return false;
    current_file_scope scope(file);
    Handle item = find_unloaded(k->item_type, name);
    if (!item) return false;
    // Read before the item is deleted, because the continuations and a companion kept by id are
    // found through it.
    const int16_t id = id_of(item);
    delete_resource(item);
    // A file open read-only keeps its items.
    if (get_resource_error() != noErr) return false;
    const library_kind_companions& c = k->companions;
    // Missing companions are passed over: the item itself is gone.
    if (c.companion != 0) {
        // The lookup by id turns loading off here, inside the condition; find_unloaded does so
        // itself. The line after turns it on for both.
        Handle companion = c.by_id ? (set_resource_load(false), get_current_file_resource(c.companion, id))
                                   : find_unloaded(c.companion, name);
        set_resource_load(true);
        if (companion) delete_resource(companion);
    }
    // The ids are collected before the first deletion, and each resource is looked up again
    // because the handles were released.
    for (int16_t cid : continuation_ids(c.continuation, id)) {
        set_resource_load(false);
        Handle h = get_current_file_resource(c.continuation, cid);
        set_resource_load(true);
        if (h) delete_resource(h);
    }
    return true;
}

// Copies in two phases: detached copies are taken from the source file, then added to the target.
// An item of the same name in the target is deleted first, and the current file is put back at the
// end.
bool copy_library_resource_item(int16_t kind, int16_t source, int16_t target, ConstStringPtr name) {
    const library_kind_record* k = library_kind_of(kind);
    if (!k || k->storage == library_storage::block_file || source == target || target == -1 || source == -1 ||
        !name)
        return false;
    const library_kind_companions& c = k->companions;
    const int16_t saved = get_current_resource_file();
    // What is copied is read whole before the target changes, so a missing item changes nothing.
    set_current_resource_file(source);
    Handle item_resource = get_current_file_named_resource(k->item_type, name);
    // The id has to be read now, since detached_copy releases the resource.
    const int16_t source_id = item_resource ? id_of(item_resource) : int16_t(-1);
    Handle item = detached_copy(item_resource);
    Handle companion = nullptr;
    std::vector<Handle> continuations;
    if (item && c.companion != 0 && !c.delete_only)
        companion = detached_copy(c.by_id ? get_current_file_resource(c.companion, source_id)
                                          : get_current_file_named_resource(c.companion, name));
    if (item)
        for (int16_t cid : continuation_ids(c.continuation, source_id))
            continuations.push_back(detached_copy(get_current_file_resource(c.continuation, cid)));
    if (saved >= 0) set_current_resource_file(saved);
    if (!item) return false;

    set_current_resource_file(target);
    int16_t id = -1;
    // The replaced item's id is kept for the copy unless the kind asks for a new one. -2 marks an
    // item that could not be deleted, such as the protected gradient, and stops the copy.
    if (Handle old = find_unloaded(k->item_type, name)) {
        id = id_of(old);
        release_resource(old);
        if (!delete_library_resource_item(kind, target, name)) id = -2;
        set_current_resource_file(target);
    }
    bool copied = id != -2;
    if (copied) {
        // Three cases: a new id above all others, the replaced item's id, or a unique one when
        // there was nothing to replace.
        if (c.new_id_on_copy)
            id = next_free_resource_id(k->item_type, c.continuation);
        else if (id < 0)
            id = get_unique_resource_id(k->item_type);
        copied = add_written(item, k->item_type, id, name);
        // add_written has taken the handle over, so it is cleared to keep the cleanup below from
        // freeing it twice.
        item = nullptr;
    }
    if (copied && companion) {
        // A look's picture takes any free id; the others follow the item's id.
        const int16_t companion_id = kind == library_kind_look ? get_unused_resource_id(c.companion) : id;
        add_written(companion, c.companion, companion_id, name);
        companion = nullptr;
    }
    // Continuations follow the item's new id without gaps: an item at 134 gets 135, 136 and so on,
    // the run continuation_ids looks for. Copies that are not added are freed here.
    for (size_t i = 0; i < continuations.size(); ++i) {
        if (copied && continuations[i])
            add_written(continuations[i], c.continuation, int16_t(id + 1 + i), nullptr);
        else
            free_handle(continuations[i]);
    }
    free_handle(item);
    free_handle(companion);
    if (saved >= 0) set_current_resource_file(saved);
    return copied;
}

// Changes names only. The id stays the same, so continuations, which are found by id, need no
// change.
bool rename_library_resource_item(int16_t kind, int16_t file, ConstStringPtr old_name,
                                  ConstStringPtr new_name) {
    const library_kind_record* k = library_kind_of(kind);
    if (!k || k->storage == library_storage::block_file || file == -1 || !old_name || !new_name) return false;
    current_file_scope scope(file);
    Handle item = find_unloaded(k->item_type, old_name);
    if (!item) return false;
    // The name is the map's: the data stays as stored.
    const int16_t id = id_of(item);
    set_resource_info(item, id, new_name);
    const bool renamed = get_resource_error() == noErr;
    release_resource(item);
    if (!renamed) return false;
    const library_kind_companions& c = k->companions;
    if (c.companion != 0 && !c.delete_only) {
        set_resource_load(false);
        // A companion found by name still has the old one at this point.
        Handle companion = c.by_id ? get_current_file_resource(c.companion, id)
                                   : get_current_file_named_resource(c.companion, old_name);
        set_resource_load(true);
        if (companion) {
            // It keeps its own id, which can differ from the item's when it was found by name.
            set_resource_info(companion, id_of(companion), new_name);
            release_resource(companion);
        }
    }
    return true;
}
