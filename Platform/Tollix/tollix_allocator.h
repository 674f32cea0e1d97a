#pragma once
// The core library's heap. The program's operator new and delete forward here, so these calls work before
// any static object is built, from any thread, and sit directly on malloc and free (sanitizers see every
// block). The new forms never throw: a refused block is null.
#include <cstddef>
#include <cstdint>

void* QXnewMalloc(unsigned long size);
void* QXnewArrayMalloc(unsigned long size);
void QXdeleteFree(void* p);      // null is ignored
void QXdeleteArrayFree(void* p); // null is ignored

void* QXmalloc(unsigned long size);
void* QXrealloc(void* p, unsigned long size);
void QXfree(void* p);
void QXmemcpy(void* dst, const void* src, unsigned long size);
void QXmemmove(void* dst, const void* src, unsigned long size);
void QXmemfill(void* dst, unsigned long size, uint8_t value);
