#pragma once
// Resource files of the window layer: typed, numbered and named blocks of data kept in files of our own
// format (README.md). Open files form a search chain; look-ups start at the current file and go on to the
// files opened before it. Every call leaves its result for get_resource_error().
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_files.h" // file result codes (wrPermErr for read-only files) and permissions
#include "Platform/DAR32_14/dar_types.h"

// Result codes of the resource calls.
constexpr OSErr resNotFound = -192;  // no such resource
constexpr OSErr resFNotFound = -193; // no such open resource file
constexpr OSErr addResFailed = -194; // AddResource refused (already a resource, or type and id taken)
constexpr OSErr rmvResFailed = -196; // not a resource of a writable file
constexpr OSErr resAttrErr = -198;   // the file does not allow the change
constexpr OSErr mapReadErr = -199;   // the file is damaged or not a resource file

// Resource attribute bits (get_resource_attrs).
constexpr int16_t resChanged = 0x0002;

// Byte-order conversion of resource data. The program hands the layer a callback and a table of
// four-character types ended by 0; for a resource whose type is in the table the layer calls
// callback(1, index, size, data) after reading its data and callback(0, index, size, copy) on the stored copy
// before writing it. Data of other types is kept as it is in memory.
using ResourceConverter = int32_t (*)(int32_t direction, int16_t type_index, int32_t size, void* data);
void set_resource_converter(ResourceConverter callback, const uint32_t* type_table);

// Files. open_resource_file_at makes the opened file current; a file that is already open gives its
// existing reference (and becomes current). The program opens and creates its resource files through its
// own routines of the same meaning (Controls/resource_files.h).
int16_t open_resource_file_at(int16_t vRefNum, int32_t dirID, ConstStringPtr name, int8_t permission);
int16_t open_resource_file_path(const std::string& path, int8_t permission);
// Creates an empty resource file; dupFNErr (-48) when a file of that name exists.
OSErr create_resource_file_at(ConstStringPtr name, int16_t vRefNum, int32_t dirID, OSType file_type,
                              OSType creator);
OSErr create_resource_file_path(const std::string& path, OSType file_type, OSType creator);
// Writes pending changes, frees the resources of the file and takes it out of the chain.
void close_resource_file(int16_t ref);
int16_t get_current_resource_file(); // -1 when no file is open
void set_current_resource_file(int16_t ref);
// The Linux path, file type and creator of an open resource file; false when ref is not open.
bool get_resource_file_path(int16_t ref, std::string& path);
bool get_resource_file_type(int16_t ref, OSType* file_type, OSType* creator);

// Look-ups. The current-file forms search the current file only, the others the chain. A found resource
// gives the same handle until it is released; while loading is off the handle is empty (size 0) until
// load_resource.
Handle get_current_file_resource(ResType type, int16_t id);
Handle get_resource(ResType type, int16_t id);
Handle get_current_file_named_resource(ResType type, ConstStringPtr name);
Handle get_named_resource(ResType type, ConstStringPtr name);
// index counts from 1 in file order.
Handle get_current_file_indexed_resource(ResType type, int16_t index);
Handle get_indexed_resource(ResType type, int16_t index);
int16_t count_current_file_resources(ResType type);
int16_t count_resources(ResType type);
// An id from 128 to 32767 that no file of the chain (unique) or the current file (unused) has for the type;
// successive calls give different ids.
int16_t get_unique_resource_id(ResType type);
int16_t get_unused_resource_id(ResType type);
void set_resource_load(bool load);
void load_resource(Handle h);

// The resource behind a handle.
bool get_resource_info(Handle h, int16_t* id, ResType* type, StringPtr name); // false and resNotFound
void set_resource_info(Handle h, int16_t id, ConstStringPtr name);
int16_t get_resource_attrs(Handle h);
void set_resource_attrs(Handle h, int16_t attrs);
// Size of the data: in memory when loaded, else as stored. -1 when h is not a resource.
int32_t get_resource_size(Handle h);
int16_t get_resource_home_file(Handle h);

// Changes, made in the current file. AddResource takes ownership of h; name may be null (empty name).
void AddResource(Handle h, ResType type, int16_t id, ConstStringPtr name);
void mark_resource_changed(Handle h);
// Converts a changed resource to stored form in the file's map; the disk file changes at update.
void write_resource(Handle h);
// Test support: the n-th write_resource from now on fails with err, as on a full disk: the stored data stays
// as it was and the handle keeps its pending change (0 turns it off).
void fail_resource_write_for_testing(int32_t n, OSErr err);
// Writes the file to disk: a temporary file beside it, renamed over it. On failure the old file stays whole.
void update_resource_file(int16_t ref);
// The handle stops being a resource and becomes the caller's; pending changes are kept for the file.
void detach_resource(Handle h);
// Frees the handle; pending changes are kept for the file.
void release_resource(Handle h);
// Takes the resource out of its file; the handle becomes the caller's.
void remove_resource(Handle h);
// Takes the resource out of its file and frees the handle.
void delete_resource(Handle h);
OSErr get_resource_error();

// Item index (from 1) of string list 'STR#' list_id, found in the chain; empty when missing.
void get_indexed_pstring(StringPtr out, int16_t list_id, int16_t index);
// The localisation resource of a kind ('itl0' + kind in the chain, else a built-in one); byte 0 of kind 0 is
// the decimal separator, byte 1 the thousands separator. The layer owns the handle.
Handle get_intl_resource(int16_t kind);
