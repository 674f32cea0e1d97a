#include "Platform/DAR32_14/dar_memory.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

constexpr uint32_t kPtrMagic = 0x50545221;    // "PTR!"
constexpr uint32_t kHandleMagic = 0x484e444c; // "HNDL"

// A pointer block carries its size in front of the data.
struct PtrHeader {
    uint32_t magic;
    int32_t size;
    alignas(std::max_align_t) char data[1];
};

// A handle is the address of master_pointer; the record holds the size and the lock count.
struct HandleRecord {
    char* master_pointer;
    int32_t size;
    int32_t locks;
    uint32_t magic;
};

OSErr g_memory_error = noErr;
int32_t g_fail_countdown = 0;

bool refuse_now() {
    if (g_fail_countdown <= 0) return false;
    if (--g_fail_countdown == 0) return true;
    return false;
}

PtrHeader* header_of(Ptr p) { return reinterpret_cast<PtrHeader*>(p - offsetof(PtrHeader, data)); }
HandleRecord* record_of(Handle h) { return reinterpret_cast<HandleRecord*>(h); }

Ptr make_ptr(int32_t size, bool clear) {
    if (size < 0 || refuse_now()) {
        g_memory_error = memFullErr;
        return nullptr;
    }
    size_t bytes = offsetof(PtrHeader, data) + static_cast<size_t>(size);
    auto* header = static_cast<PtrHeader*>(clear ? std::calloc(1, bytes) : std::malloc(bytes));
    if (!header) {
        g_memory_error = memFullErr;
        return nullptr;
    }
    header->magic = kPtrMagic;
    header->size = size;
    g_memory_error = noErr;
    return header->data;
}

Handle make_handle(int32_t size, bool clear) {
    if (size < 0 || refuse_now()) {
        g_memory_error = memFullErr;
        return nullptr;
    }
    auto* record = static_cast<HandleRecord*>(std::malloc(sizeof(HandleRecord)));
    if (!record) {
        g_memory_error = memFullErr;
        return nullptr;
    }
    // A zero-sized block still gets a distinct address so that *h is never null for a live handle.
    size_t bytes = size > 0 ? static_cast<size_t>(size) : 1;
    record->master_pointer = static_cast<char*>(clear ? std::calloc(1, bytes) : std::malloc(bytes));
    if (!record->master_pointer) {
        std::free(record);
        g_memory_error = memFullErr;
        return nullptr;
    }
    record->size = size;
    record->locks = 0;
    record->magic = kHandleMagic;
    g_memory_error = noErr;
    return &record->master_pointer;
}

} // namespace

Ptr alloc_ptr(int32_t size) { return make_ptr(size, false); }
Ptr alloc_ptr_clear(int32_t size) { return make_ptr(size, true); }

void free_ptr(Ptr p) {
    if (!p) return;
    PtrHeader* header = header_of(p);
    header->magic = 0;
    std::free(header);
}

int32_t get_ptr_size(Ptr p) { return p ? header_of(p)->size : 0; }

Handle NewHandle(int32_t size) { return make_handle(size, false); }
Handle NewHandleClear(int32_t size) { return make_handle(size, true); }

void free_handle(Handle h) {
    if (!h) return;
    HandleRecord* record = record_of(h);
    std::free(record->master_pointer);
    record->magic = 0;
    std::free(record);
}

int32_t get_handle_size(Handle h) { return h ? record_of(h)->size : 0; }

bool set_handle_size(Handle h, int32_t size) {
    if (!h) {
        g_memory_error = nilHandleErr;
        return false;
    }
    if (size < 0 || refuse_now()) {
        g_memory_error = memFullErr;
        return false;
    }
    HandleRecord* record = record_of(h);
    size_t bytes = size > 0 ? static_cast<size_t>(size) : 1;
    char* grown = static_cast<char*>(std::realloc(record->master_pointer, bytes));
    if (!grown) {
        g_memory_error = memFullErr;
        return false;
    }
    record->master_pointer = grown;
    record->size = size;
    g_memory_error = noErr;
    return true;
}

void lock_handle(Handle h) {
    if (h) ++record_of(h)->locks;
}
void unlock_handle(Handle h) {
    if (h && record_of(h)->locks > 0) --record_of(h)->locks;
}
bool is_handle_locked(Handle h) { return h && record_of(h)->locks > 0; }
bool is_valid_handle(Handle h) { return h && record_of(h)->magic == kHandleMagic; }

OSErr get_memory_error() { return g_memory_error; }

int64_t layer_free_memory() {
    long pages = sysconf(_SC_AVPHYS_PAGES);
    long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return 0;
    return static_cast<int64_t>(pages) * page_size;
}

void set_memory_fail_countdown(int32_t n) { g_fail_countdown = n; }

void swap16_array(void* values, int32_t byte_length) {
    auto* p = static_cast<uint8_t*>(values);
    for (int32_t i = 0; i + 2 <= byte_length; i += 2)
        std::swap(p[i], p[i + 1]);
}

void swap32_array(void* values, int32_t byte_length) {
    auto* p = static_cast<uint8_t*>(values);
    for (int32_t i = 0; i + 4 <= byte_length; i += 4) {
        std::swap(p[i], p[i + 3]);
        std::swap(p[i + 1], p[i + 2]);
    }
}
