#pragma once
// The file dialogs that every kind of art-material library shares: choosing a library file of one kind
// (with a New button where the kind offers one) and naming a new, empty library.
#include <cstdint>
#include <string>

#include "Libraries/library_kinds.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_types.h"

// The open dialog of a library file of the kind: true when a file was chosen or a new one made (the
// caller opens it), with its volume, folder and name. The dialog starts in the kind's remembered folder
// and remembers the folder of the file chosen.
bool choose_library_file(int16_t kind, int16_t* vRefNum, int32_t* dirID, StringPtr name);
// The save dialog that names a new library of the kind, which is then made empty (a library block file, a
// script library, or a resource file of the kind's type): true when it was made.
bool create_new_library(int16_t kind, int16_t* vRefNum, int32_t* dirID, StringPtr name);
// The library resource file opened read-write, else read-only; -1 and message 19 when neither works. The
// current resource file stays current.
int16_t open_library_resource_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID);
// The mover's open dialog for one side: files of that type (and 'PPRE' for the kinds that take it, with
// 'FSST' besides on the right side), the kind's mover prompt, starting in the kind's folder. True with the
// file chosen.
bool ask_mover_library_file(int16_t kind, OSType file_type, bool right_side, FSSpec* spec);
// The save dialog naming a new library of the kind: its prompt and default name, files of that type, the
// kind's folder. True with the name given (nothing is made).
bool ask_new_library_name(int16_t kind, OSType file_type, FSSpec* spec);
// The open dialog's web-page button: the library web address (the internet preferences', else the kind
// texts' own) opened in the browser. Only an http or https address is opened; anything else is refused
// (false) and nothing is started.
bool open_library_web_page();
bool is_library_web_address(const std::string& text);
// Installed by the shell: where the address is kept (an empty answer: none), and the opener that tells the
// user when no browser shows the page. Without an opener the platform's is called directly.
void set_library_web_address_source(void (*source)(StringPtr address));
void set_library_page_opener(void (*opener)(const char* url));
// The dialog (its name in the field, the text given selected) that names an item of a library: true with
// the name; a name longer than an item's 31 characters is told by message 335 and the dialog stays up.
bool run_library_item_name_dialog(int16_t dialog_id, int16_t field, unsigned char* name);
