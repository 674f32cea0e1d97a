// The program's allocation operators, used by the standard containers too: every block comes from the core
// library's heap. The core library returns null on shortage; the plain operators turn that into
// std::bad_alloc, as the containers expect, and the nothrow forms hand the null back to callers that test.
#include <cstddef>
#include <new>

#include "Platform/Tollix/tollix_allocator.h"

void* operator new(std::size_t size) {
    if (void* p = QXnewMalloc(static_cast<unsigned long>(size))) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    if (void* p = QXnewArrayMalloc(static_cast<unsigned long>(size))) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return QXnewMalloc(static_cast<unsigned long>(size)); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return QXnewArrayMalloc(static_cast<unsigned long>(size));
}

void operator delete(void* p) noexcept { QXdeleteFree(p); }
void operator delete[](void* p) noexcept { QXdeleteArrayFree(p); }
void operator delete(void* p, std::size_t) noexcept { QXdeleteFree(p); }
void operator delete[](void* p, std::size_t) noexcept { QXdeleteArrayFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { QXdeleteFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { QXdeleteArrayFree(p); }
