#pragma once
// The recent-documents list: the five documents opened or saved last, newest first. An open that comes
// from the list itself does not move its entry; when such an open fails the entry is dropped.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

constexpr int kRecentDocumentCount = 5;

struct recent_document {
    int16_t volume;
    int32_t folder;
    Str255 name;
};

// Puts the document first (an equal entry further down moves up); nothing while the list is disabled or
// while the open being done came from the list.
void add_recent_document(int16_t volume, int32_t folder, ConstStringPtr name);
// When the open being done came from the list, removes that entry; the later entries move up.
void remove_opening_recent_document();
// Marks an open from the list (index from 0), or none (-1), for the two calls above.
void set_opening_recent_document(int16_t index);
void set_recent_documents_disabled(bool disabled);
int16_t recent_document_count();
const recent_document* recent_document_at(int16_t index);
void clear_recent_documents();
// Reads the list kept in the preferences file and shows it in the File menu.
void load_recent_documents();
