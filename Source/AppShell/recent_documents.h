#pragma once
// The recent-documents list: the five documents opened or saved last, newest first, kept in the
// preferences file as 'P6RD' id 3 and shown in the File menu below a separator. An open that comes from
// the list itself, or of a document already in it, does not move its entry; when an open from the list
// fails the entry is dropped.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

constexpr int kRecentDocumentCount = 5;
constexpr int32_t kRecentRecordSize = 1602;

struct recent_document {
    int16_t volume;
    int32_t folder;
    Str255 name;
};

// Reads the stored list and shows it in the File menu; a missing or damaged record gives an empty list.
void load_recent_documents();
// Puts the document first; nothing while the list is disabled, while the open being done came from the
// list, or when the document is in the list already. The list is stored at once.
void add_recent_document(int16_t volume, int32_t folder, ConstStringPtr name);
// The index of the entry with that folder path (256 bytes) and name, or -1.
int16_t find_recent_document(const unsigned char* folder_path, ConstStringPtr name);
void remove_recent_document(int16_t index);
// Writes the list into the preferences file.
void save_recent_documents();
// Opens entry index of the list (as its File menu item does); true when it was opened.
bool open_recent_document(int16_t index);
// When the open being done came from the list, removes that entry.
void remove_opening_recent_document();
// Marks an open from the list (index from 0), or none (-1), for the two calls above.
void set_opening_recent_document(int16_t index);
void set_recent_documents_disabled(bool disabled);
int16_t recent_document_count();
const recent_document* recent_document_at(int16_t index);
void clear_recent_documents();

// The stored form: the record of 1602 bytes (count, five folder paths of 256 bytes, five names of 64).
void recent_documents_record(uint8_t out[kRecentRecordSize]);
// Takes a stored record as the list; false (and an empty list) when its count is outside 1 to 5 or an
// entry's name does not fit its field.
bool set_recent_documents_record(const uint8_t* record, int32_t size);

