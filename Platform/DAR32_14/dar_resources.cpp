/*
 * Keeps the open resource files as a chain and hands out their resources as handles, looked up
 * from the current file down to the oldest. Each resource has its stored bytes and, once asked
 * for, a converted copy in a handle; by_handle leads from that handle back to its entry. Changes
 * flow the other way in steps: the handle is marked changed, commit converts it into the stored
 * bytes and marks the file dirty, and updating or closing the file writes it whole. Outcomes are
 * left in the shared State's error field, which the next call may overwrite.
 */
#include "Platform/DAR32_14/dar_resources.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resource_format.h"

namespace {

constexpr OSErr kTooManyFiles = -42;

struct ResFile;

// One resource of an open file. `stored` is the data as the file holds it (stored byte order); `handle` is
// the program's copy in memory order once the resource has been asked for.
struct Entry {
    ResFile* file = nullptr;
    uint32_t type = 0;
    int16_t id = 0;
    uint16_t attrs = 0;
    std::string name;
    std::vector<uint8_t> stored;
    Handle handle = nullptr;
    // False with a handle set means the handle was given out empty while loading was off;
    // load_resource fills that same handle later.
    bool loaded = false;
    bool changed = false; // the handle holds data not yet written into `stored`
};

struct ResFile {
    int16_t ref = -1;
    std::string path;
    int8_t permission = fsRdPerm;
    OSType file_type = 0;
    OSType creator = 0;
    std::vector<std::unique_ptr<Entry>> entries; // file order
    bool dirty = false;                          // the map or some stored data differs from the disk file
    bool writable() const {
        return permission == fsWrPerm || permission == fsRdWrPerm || permission == fsRdWrShPerm;
    }
};

struct State {
    std::vector<std::unique_ptr<ResFile>> chain; // oldest first; searches run from the current file down
    int16_t current = -1;
    int16_t next_ref = 1;
    bool load = true;
    OSErr error = noErr;
    // The entries are borrowed: a handle must leave this map before it is freed or its entry
    // destroyed, or a later look-up would reach freed memory.
    std::unordered_map<Handle, Entry*> by_handle;
    ResourceConverter converter = nullptr;
    const uint32_t* type_table = nullptr;
    uint32_t id_seed = 0x5EED1234u;
    int32_t write_fail_countdown = 0; // fail_resource_write_for_testing
    OSErr write_fail_error = noErr;
};

// Lives to the end of the process: resources of files still open at exit stay reachable, and nothing is
// torn down under a late caller.
State& state() {
    static State* s = new State;
    return *s;
}

OSErr set_error(OSErr e) {
    state().error = e;
    return e;
}

// The table ends at a zero type and is read for at most 4096 entries. -1 means no conversion, and
// the bytes then pass through as they are.
int16_t type_index_of(uint32_t type) {
    const State& s = state();
    if (!s.converter || !s.type_table) return -1;
    for (int i = 0; i < 4096 && s.type_table[i] != 0; ++i)
        if (s.type_table[i] == type) return int16_t(i);
    return -1;
}

// Works in place and keeps the size. Direction 1 goes from stored to memory order, 0 back again.
void convert(int32_t direction, uint32_t type, void* data, size_t size) {
    if (size == 0 || size > size_t(INT32_MAX)) return;
    int16_t index = type_index_of(type);
    if (index >= 0) state().converter(direction, index, int32_t(size), data);
}

int chain_position(int16_t ref) {
    const State& s = state();
    for (size_t i = 0; i < s.chain.size(); ++i)
        if (s.chain[i]->ref == ref) return int(i);
    return -1;
}

ResFile* file_of(int16_t ref) {
    int pos = chain_position(ref);
    return pos < 0 ? nullptr : state().chain[size_t(pos)].get();
}

ResFile* current_file() {
    return file_of(state().current);
}

Entry* entry_of(Handle h) {
    if (!h) return nullptr;
    auto it = state().by_handle.find(h);
    return it == state().by_handle.end() ? nullptr : it->second;
}

bool same_name(const std::string& a, ConstStringPtr p) {
    // A null name matches unnamed resources; otherwise the bytes must be the same, upper and lower
    // case included.
    if (!p) return a.empty();
    return a.size() == p[0] && std::memcmp(a.data(), p + 1, a.size()) == 0;
}

// Gives the entry a handle: with its data when loading is on, empty otherwise.
Handle handle_for(Entry* e, bool load) {
    if (e->handle) {
        if (!e->loaded && load) load_resource(e->handle);
        return e->handle;
    }
    Handle h = NewHandle(load ? int32_t(e->stored.size()) : 0);
    if (!h) {
        set_error(memFullErr);
        return nullptr;
    }
    if (load) {
        if (!e->stored.empty()) std::memcpy(*h, e->stored.data(), e->stored.size());
        convert(1, e->type, *h, e->stored.size());
    }
    e->handle = h;
    e->loaded = load;
    state().by_handle[h] = e;
    set_error(noErr);
    return h;
}

// Files searched for a look-up: the current file alone, or it and every file opened before it.
template <typename Fn> Entry* search(bool chain, Fn&& match) {
    State& s = state();
    int pos = chain_position(s.current);
    // With files 1, 2, 3 opened in that order and 2 current, this visits 2, then 1, and not 3.
    // Without a current file pos is -1 and the loop does not run.
    for (int i = pos; i >= 0; --i) {
        for (auto& e : s.chain[size_t(i)]->entries)
            if (match(*e)) return e.get();
        if (!chain) break;
    }
    return nullptr;
}

Handle find_by_id(bool chain, ResType type, int16_t id) {
    Entry* e = search(chain, [&](const Entry& x) { return x.type == type && x.id == id; });
    if (!e) {
        set_error(resNotFound);
        return nullptr;
    }
    return handle_for(e, state().load);
}

Handle find_by_name(bool chain, ResType type, ConstStringPtr name) {
    Entry* e = search(chain, [&](const Entry& x) { return x.type == type && same_name(x.name, name); });
    if (!e) {
        set_error(resNotFound);
        return nullptr;
    }
    return handle_for(e, state().load);
}

Handle find_by_index(bool chain, ResType type, int16_t index) {
    int16_t seen = 0;
    // The predicate counts matches as it goes, from 1, and numbering carries on from file to file.
    // For entries of types A, B, A, index 2 of A stops at the third.
    Entry* e = search(chain, [&](const Entry& x) { return x.type == type && ++seen == index; });
    if (index < 1 || !e) {
        set_error(resNotFound);
        return nullptr;
    }
    return handle_for(e, state().load);
}

int16_t count_of(bool chain, ResType type) {
    int count = 0;
    search(chain, [&](const Entry& x) {
        if (x.type == type) ++count;
        return false;
    });
    set_error(noErr);
    return int16_t(count > INT16_MAX ? INT16_MAX : count);
}

bool id_taken(bool chain, ResType type, int16_t id) {
    return search(chain, [&](const Entry& x) { return x.type == type && x.id == id; }) != nullptr;
}

int16_t fresh_id(bool chain, ResType type) {
    State& s = state();
    // A pseudo-random walk, so that callers asking until they get an id in a range of their own see
    // different ids; when the walk keeps hitting used ids, a scan finds any free one.
    for (int tries = 0; tries < 1000; ++tries) {
        s.id_seed = s.id_seed * 1103515245u + 12345u;
        // Gives 128 to 32767: a remainder of 0 becomes 128 and 32639 becomes 32767. The shift
        // drops the low bits, which repeat after short cycles in this kind of generator.
        int16_t id = int16_t(128 + (s.id_seed >> 8) % (32768 - 128));
        if (!id_taken(chain, type, id)) {
            set_error(noErr);
            return id;
        }
    }
    // id is an int so that the loop can step past 32767 and end.
    for (int id = 128; id <= INT16_MAX; ++id)
        if (!id_taken(chain, type, int16_t(id))) {
            set_error(noErr);
            return int16_t(id);
        }
    set_error(addResFailed);
    return -1;
}

// Moves a changed handle's data into the stored form.
void commit(Entry* e) {
    if (!e->changed || !e->loaded) return;
    int32_t size = get_handle_size(e->handle);
    // Converting a copy leaves the program's handle in memory order, ready for further use.
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0) std::memcpy(bytes.data(), *e->handle, size_t(size));
    convert(0, e->type, bytes.data(), bytes.size());
    e->stored = std::move(bytes);
    e->changed = false;
    e->file->dirty = true;
}

// Forgets the entry's handle without freeing it.
void unbind(Entry* e) {
    // The stored bytes stay, so the next look-up makes a new handle from them. Changes worth
    // keeping must be committed before this.
    if (!e->handle) return;
    state().by_handle.erase(e->handle);
    e->handle = nullptr;
    e->loaded = false;
}

// The resource behind h when its file may be changed; sets the error otherwise.
Entry* writable_entry(Handle h) {
    Entry* e = entry_of(h);
    if (!e) {
        set_error(resNotFound);
        return nullptr;
    }
    if (!e->file->writable()) {
        set_error(wrPermErr);
        return nullptr;
    }
    return e;
}

ResFile* newest_file_before(int pos) {
    State& s = state();
    // For the oldest file this wraps to the newest, which is the same file when it is alone;
    // close_resource_file checks for that.
    if (pos > 0) return s.chain[size_t(pos - 1)].get();
    return s.chain.empty() ? nullptr : s.chain.back().get();
}

std::string canonical(const std::string& path) {
    // Resolving links lets a file opened under two names be recognised as one. A path that cannot
    // be resolved is passed on unchanged, for the read to judge.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out(real);
    std::free(real);
    return out;
}

} // namespace

void set_resource_converter(ResourceConverter callback, const uint32_t* type_table) {
    // Only the table's address is kept, so the table must outlive its use. Handles already loaded
    // are not converted again.
    state().converter = callback;
    state().type_table = type_table;
}

int16_t open_resource_file_path(const std::string& path, int8_t permission) {
    State& s = state();
    std::string real = canonical(path);
    // A file already open becomes current again under its first reference number and permission;
    // it is not read a second time.
    for (auto& f : s.chain)
        if (f->path == real) {
            s.current = f->ref;
            set_error(noErr);
            return f->ref;
        }
    ResourceImage image;
    OSErr err = read_resource_image_file(real, image);
    if (err != noErr) {
        set_error(err);
        return -1;
    }
    // Writing replaces the file through a temporary file beside it, so the folder must be writable too.
    size_t slash = real.rfind('/');
    // a/b gives the folder a, /b gives /, and a bare b gives the current directory.
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : real.substr(0, slash);
    bool may_write = access(real.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
    if (permission == fsCurPerm) permission = may_write ? fsRdWrPerm : fsRdPerm;
    if (permission != fsRdPerm && !may_write) {
        set_error(permErr);
        return -1;
    }
    auto file = std::make_unique<ResFile>();
    file->path = real;
    file->permission = permission;
    file->file_type = image.file_type;
    file->creator = image.creator;
    for (ResourceRecord& r : image.records) {
        auto e = std::make_unique<Entry>();
        e->file = file.get();
        e->type = r.type;
        e->id = r.id;
        // resChanged describes a handle in memory, not the file; get_resource_attrs adds it back
        // from the changed flag.
        e->attrs = uint16_t(r.attrs & ~resChanged);
        e->name = std::move(r.name);
        e->stored = std::move(r.data);
        file->entries.push_back(std::move(e));
    }
    // Reference numbers go up and wrap, skipping those in use, so a stale one rarely meets another file.
    int16_t ref = -1;
    for (int tries = 0; tries < INT16_MAX && ref < 0; ++tries) {
        int16_t candidate = s.next_ref;
        // Wraps from 32767 to 1, so numbers stay positive and -1 can stand for no file.
        s.next_ref = s.next_ref == INT16_MAX ? 1 : int16_t(s.next_ref + 1);
        if (!file_of(candidate)) ref = candidate;
    }
    if (ref < 0) {
        set_error(kTooManyFiles);
        return -1;
    }
    file->ref = ref;
    // Must precede the push, which moves file away and leaves it null.
    s.current = file->ref;
    s.chain.push_back(std::move(file));
    set_error(noErr);
    return s.current;
}

OSErr create_resource_file_path(const std::string& path, OSType file_type, OSType creator) {
    ResourceImage image;
    image.file_type = file_type;
    image.creator = creator;
    return set_error(write_resource_image_file(path, image, true));
}

void close_resource_file(int16_t ref) {
    State& s = state();
    int pos = chain_position(ref);
    if (pos < 0) {
        set_error(resFNotFound);
        return;
    }
    ResFile* file = s.chain[size_t(pos)].get();
    OSErr err = noErr;
    if (file->writable()) {
        // The outcome is kept in err, because the file is closed even if the write fails and the
        // caller is to learn of it at the end.
        update_resource_file(ref);
        err = s.error;
    }
    // Handles of this file die with it; a program that wants to keep one must detach it first.
    for (auto& e : file->entries) {
        if (!e->handle) continue;
        s.by_handle.erase(e->handle);
        free_handle(e->handle);
    }
    if (s.current == ref) {
        ResFile* next = newest_file_before(pos);
        // With files 1, 2, 3, closing a current 3 makes 2 current, and closing a current 1 makes 3
        // current.
        s.current = next && next != file ? next->ref : -1;
    }
    s.chain.erase(s.chain.begin() + pos);
    if (s.chain.empty()) s.current = -1;
    set_error(err);
}

int16_t get_current_resource_file() {
    return state().current;
}

void set_current_resource_file(int16_t ref) {
    if (!file_of(ref)) {
        set_error(resFNotFound);
        return;
    }
    state().current = ref;
    set_error(noErr);
}

bool get_resource_file_path(int16_t ref, std::string& path) {
    ResFile* f = file_of(ref);
    if (!f) return false;
    path = f->path;
    return true;
}

bool get_resource_file_type(int16_t ref, OSType* file_type, OSType* creator) {
    ResFile* f = file_of(ref);
    if (!f) return false;
    if (file_type) *file_type = f->file_type;
    if (creator) *creator = f->creator;
    return true;
}

Handle get_current_file_resource(ResType type, int16_t id) {
    return find_by_id(false, type, id);
}
Handle get_resource(ResType type, int16_t id) {
    return find_by_id(true, type, id);
}
Handle get_current_file_named_resource(ResType type, ConstStringPtr name) {
    return find_by_name(false, type, name);
}
Handle get_named_resource(ResType type, ConstStringPtr name) {
    return find_by_name(true, type, name);
}
Handle get_current_file_indexed_resource(ResType type, int16_t index) {
    return find_by_index(false, type, index);
}
Handle get_indexed_resource(ResType type, int16_t index) {
    return find_by_index(true, type, index);
}
int16_t count_current_file_resources(ResType type) {
    return count_of(false, type);
}
int16_t count_resources(ResType type) {
    return count_of(true, type);
}
int16_t get_unique_resource_id(ResType type) {
    return fresh_id(true, type);
}
// Looks at the current file alone, so the id may be in use in an older file, whose resource it
// would then hide.
int16_t get_unused_resource_id(ResType type) {
    return fresh_id(false, type);
}

void set_resource_load(bool load) {
    state().load = load;
}

void load_resource(Handle h) {
    Entry* e = entry_of(h);
    if (!e) {
        set_error(resNotFound);
        return;
    }
    if (e->loaded) {
        set_error(noErr);
        return;
    }
    if (!set_handle_size(h, int32_t(e->stored.size()))) {
        set_error(memFullErr);
        return;
    }
    if (!e->stored.empty()) std::memcpy(*h, e->stored.data(), e->stored.size());
    convert(1, e->type, *h, e->stored.size());
    e->loaded = true;
    set_error(noErr);
}

bool get_resource_info(Handle h, int16_t* id, ResType* type, StringPtr name) {
    Entry* e = entry_of(h);
    if (!e) {
        set_error(resNotFound);
        return false;
    }
    if (id) *id = e->id;
    if (type) *type = e->type;
    if (name) {
        set_pstring(name, e->name);
    }
    set_error(noErr);
    return true;
}

void set_resource_info(Handle h, int16_t id, ConstStringPtr name) {
    Entry* e = writable_entry(h);
    if (!e) return;
    // The file may hold only one resource of a type and id.
    for (auto& other : e->file->entries)
        if (other.get() != e && other->type == e->type && other->id == id) {
            set_error(resAttrErr);
            return;
        }
    e->id = id;
    // A null name keeps the old one; an empty string clears it.
    if (name) e->name = pstring_text(name);
    e->file->dirty = true;
    set_error(noErr);
}

int16_t get_resource_attrs(Handle h) {
    Entry* e = entry_of(h);
    if (!e) {
        set_error(resNotFound);
        return 0;
    }
    set_error(noErr);
    return int16_t(e->attrs | (e->changed ? resChanged : 0));
}

void set_resource_attrs(Handle h, int16_t attrs) {
    Entry* e = writable_entry(h);
    if (!e) return;
    e->attrs = uint16_t(attrs & ~resChanged);
    e->file->dirty = true;
    set_error(noErr);
}

int32_t get_resource_size(Handle h) {
    Entry* e = entry_of(h);
    if (!e) {
        set_error(resNotFound);
        return -1;
    }
    set_error(noErr);
    // Once loaded this is the handle's real size, resizing by the program included. A handle whose
    // size differs from it is one still unfilled, which is how get_indexed_pstring decides to
    // load.
    return e->loaded ? get_handle_size(h) : int32_t(e->stored.size());
}

int16_t get_resource_home_file(Handle h) {
    Entry* e = entry_of(h);
    if (!e) {
        set_error(resNotFound);
        return -1;
    }
    set_error(noErr);
    return e->file->ref;
}

void AddResource(Handle h, ResType type, int16_t id, ConstStringPtr name) {
    ResFile* file = current_file();
    if (!file) {
        set_error(resFNotFound);
        return;
    }
    if (!file->writable()) {
        set_error(wrPermErr);
        return;
    }
    // Refuses a bad handle, one that is already a resource, and a type and id the current file
    // holds. Older files are not checked, so a new resource may hide one of theirs.
    if (!is_valid_handle(h) || entry_of(h) || id_taken(false, type, id)) {
        set_error(addResFailed);
        return;
    }
    auto e = std::make_unique<Entry>();
    e->file = file;
    e->type = type;
    e->id = id;
    if (name) e->name = pstring_text(name);
    // The file takes the handle over: closing it frees h. stored stays empty until the first
    // commit copies the data.
    e->handle = h;
    e->loaded = true;
    e->changed = true;
    state().by_handle[h] = e.get();
    file->entries.push_back(std::move(e));
    file->dirty = true;
    set_error(noErr);
}

void mark_resource_changed(Handle h) {
    Entry* e = writable_entry(h);
    if (!e) return;
    if (!e->loaded) {
        set_error(resAttrErr);
        return;
    }
    // Only a flag: the data is read at commit, so edits made between this call and the write are
    // included.
    e->changed = true;
    set_error(noErr);
}

void write_resource(Handle h) {
    Entry* e = writable_entry(h);
    if (!e) return;
    State& s = state();
    // A countdown of 3 lets two writes pass and fails the third, then stays at 0. The failed entry
    // keeps its changed flag, so a later write can still store it.
    if (s.write_fail_countdown > 0 && --s.write_fail_countdown == 0) {
        set_error(s.write_fail_error);
        return;
    }
    // Reaches only the stored bytes in memory; the disk is written by update_resource_file.
    commit(e);
    set_error(noErr);
}

void fail_resource_write_for_testing(int32_t n, OSErr err) {
    state().write_fail_countdown = n;
    state().write_fail_error = err;
}

void update_resource_file(int16_t ref) {
    ResFile* file = file_of(ref);
    if (!file) {
        set_error(resFNotFound);
        return;
    }
    if (!file->writable()) {
        set_error(wrPermErr);
        return;
    }
    // Comes before the dirty test because a commit is what may set dirty.
    for (auto& e : file->entries)
        commit(e.get());
    if (!file->dirty) {
        set_error(noErr);
        return;
    }
    ResourceImage image;
    image.file_type = file->file_type;
    image.creator = file->creator;
    image.records.reserve(file->entries.size());
    for (auto& e : file->entries) {
        ResourceRecord r;
        r.type = e->type;
        r.id = e->id;
        r.attrs = e->attrs;
        r.name = e->name;
        r.data = e->stored;
        image.records.push_back(std::move(r));
    }
    OSErr err = write_resource_image_file(file->path, image, false);
    // A failed write leaves dirty set, so the next update tries again although the entries are
    // already committed.
    if (err == noErr) file->dirty = false;
    set_error(err);
}

void detach_resource(Handle h) {
    Entry* e = entry_of(h);
    if (!e) {
        set_error(resNotFound);
        return;
    }
    if (!e->loaded) {
        load_resource(h);
        if (state().error != noErr) return;
    }
    if (e->file->writable()) commit(e);
    // From here the handle belongs to the caller, and closing the file no longer frees it.
    unbind(e);
    set_error(noErr);
}

void release_resource(Handle h) {
    Entry* e = entry_of(h);
    if (!e) {
        set_error(resNotFound);
        return;
    }
    // Pending edits go into the stored bytes before the handle is freed, and the next look-up
    // brings them back.
    if (e->file->writable()) commit(e);
    unbind(e);
    free_handle(h);
    set_error(noErr);
}

void remove_resource(Handle h) {
    Entry* e = writable_entry(h);
    if (!e) {
        // Only the missing resource gets the removal's own error; a read-only file keeps
        // wrPermErr.
        if (state().error == resNotFound) set_error(rmvResFailed);
        return;
    }
    ResFile* file = e->file;
    if (!e->loaded) load_resource(h);
    // The map entry must go before the erase below destroys e. The handle itself stays with the
    // caller.
    unbind(e);
    for (size_t i = 0; i < file->entries.size(); ++i)
        if (file->entries[i].get() == e) {
            file->entries.erase(file->entries.begin() + long(i));
            break;
        }
    file->dirty = true;
    set_error(noErr);
}

void delete_resource(Handle h) {
    remove_resource(h);
    // After a refusal h is left as it was.
    if (state().error == noErr) free_handle(h);
}

OSErr get_resource_error() {
    return state().error;
}

OSErr set_resource_error_code(OSErr err) {
    return set_error(err);
}
