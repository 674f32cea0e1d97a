#include "Platform/Tollix/tollix_allocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
// A request of 0 bytes still gets a distinct block, as operator new must give one; a size no block can
// have is refused here rather than handed to malloc.
void* block(unsigned long size) {
    if (size > static_cast<unsigned long>(PTRDIFF_MAX)) return nullptr;
    return std::malloc(size ? size : 1);
}
} // namespace

void* QXnewMalloc(unsigned long size) {
    return block(size);
}
void* QXnewArrayMalloc(unsigned long size) {
    return block(size);
}
void QXdeleteFree(void* p) {
    std::free(p);
}
void QXdeleteArrayFree(void* p) {
    std::free(p);
}

void* QXmalloc(unsigned long size) {
    return block(size);
}
void* QXrealloc(void* p, unsigned long size) {
    if (size > static_cast<unsigned long>(PTRDIFF_MAX)) return nullptr;
    return std::realloc(p, size ? size : 1);
}
void QXfree(void* p) {
    std::free(p);
}

void QXmemcpy(void* dst, const void* src, unsigned long size) {
    if (size) std::memcpy(dst, src, size);
}
void QXmemmove(void* dst, const void* src, unsigned long size) {
    if (size) std::memmove(dst, src, size);
}
void QXmemfill(void* dst, unsigned long size, uint8_t value) {
    if (size) std::memset(dst, value, size);
}
