#pragma once
// The script commands of the document commands: "new" and "new_3" (a new document or movie with its
// settings), "save_as_eps" (a save with the EPS options) and "set_clone_source" (a document by name) and
// "change_file" (the active document by name).
#include <cstdint>

#include "EditOps/eps_file.h"

struct script_session;
struct script_token;

bool new_document_script(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias);
bool new_3_document_script(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias);
bool save_as_eps_script(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);
bool set_clone_source_script(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias);
// Makes the open document of the given name the active one.
bool change_file_script(int16_t mode, script_session* session, script_token* token, void* context,
                        int32_t alias);

// Records a "change_file" token naming the document that has just become active.
void record_change_file(const unsigned char* name);
// Records the current new-document settings and the current document's name as a "new_3" token.
void record_new_3();
// Records a "save_as_eps" token with the current EPS options.
void record_save_as_eps(const unsigned char* path, int16_t type, int16_t flags);

// The EPS options a "save_as_eps" token carries are the EPS writer's (eps_options, EditOps/eps_file.h).
