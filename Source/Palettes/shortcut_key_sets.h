#pragma once
// What the key-set code of the shortcut manager shares: the preferences file made current for a scope and
// written on request, the previous resource file current again at its end.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

class preferences_file_scope {
  public:
    preferences_file_scope();
    ~preferences_file_scope();
    preferences_file_scope(const preferences_file_scope&) = delete;
    preferences_file_scope& operator=(const preferences_file_scope&) = delete;
    // False when the preferences file is not open: nothing is read or written then.
    bool open() const { return ref_ != -1; }
    // Writes the preferences file to disk and flushes the user folder's volume.
    void write() const;

  private:
    int16_t saved_;
    int16_t ref_ = -1;
};

// Adds the block as a resource of the current file, which owns it from then on and is released through the
// layer; a block the file refused stays the caller's and is freed.
void add_key_set_resource(Handle block, ResType type, int16_t id, ConstStringPtr name);
