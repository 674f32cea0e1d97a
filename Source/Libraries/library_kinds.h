#pragma once
// The kinds of art material library, each declared once: how its libraries are stored, the types of its
// items and files, its default file, its selector's element, the token naming its choice, the texts its
// dialogs show, and the services of the material that owns it (opening a library, choosing an item,
// refilling the selector, making the items' reduced copies, the current library). The open and new library
// dialogs, the mover, start-up and the tests walk this table; a new kind is a row here and its services.
#include <cstdint>
#include <span>

#include "Platform/DAR32_14/dar_types.h"

struct library_file;

// Library kinds 1 to 10.
constexpr int16_t library_kind_paper = 1;
constexpr int16_t library_kind_selection_path = 2;
constexpr int16_t library_kind_look = 3;
constexpr int16_t library_kind_script = 4;
constexpr int16_t library_kind_image_portfolio = 5;
constexpr int16_t library_kind_gradient = 6;
constexpr int16_t library_kind_weave = 7;
constexpr int16_t library_kind_lighting = 8;
constexpr int16_t library_kind_pattern = 9;
constexpr int16_t library_kind_nozzle = 10;

enum class library_storage : uint8_t {
    resource_file, // items are named resources of the item type
    block_file,    // items are records of a library block file
    script_file,   // the script engine's own library file
};

// Texts of the kind's dialogs: items of string list 400 (kChooseList) or 1 (kMessageList).
struct library_kind_texts {
    int16_t choose_prompt;     // 400: the open dialog
    int16_t new_prompt;        // 1: the save dialog of a new library
    int16_t mover_title;       // 1
    int16_t mover_heading;     // 400
    int16_t mover_open_prompt; // 1
    int16_t rename_title;      // 1
    int16_t label_list;        // the kind's name in messages: list and item, 0 for none
    int16_t label_item;
};

// The resources that go with an item of a resource library: one found by the item's name (or id), and
// continuation resources at the ids after the item's.
struct library_kind_companions {
    ResType companion = 0;       // 0 for none
    bool by_id = false;          // found by the item's id, else by its name
    bool delete_only = false;    // removed with the item, but neither copied nor renamed
    ResType continuation = 0;    // 0 for none
    bool new_id_on_copy = false; // a copy takes an id above all of the item and continuation types
};

struct library_kind_record {
    int16_t kind;
    const char* material;
    library_storage storage;
    OSType item_type;
    OSType file_type;      // of a library file ('P4SD' for scripts)
    OSType extra_type;     // a further type the open dialog accepts, 0 for none
    const char* extension; // of a new library file
    int16_t default_file;  // the support name (list 3) of its default file, 0 for none
    int16_t list_element;  // the element that shows the current item
    uint16_t choice_token; // the opcode that names a choice, 0 for none
    bool offers_new;       // the open dialog's New button
    library_kind_texts texts;
    library_kind_companions companions;
};

// What the material that owns a kind does for the code that walks the kinds. Each is null where the
// material has none (yet); the owner installs them, those of folders above this one through the shell.
struct library_kind_services {
    // Makes the named file in the folder the current library of the kind; false when it cannot.
    bool (*open)(ConstStringPtr name, int16_t volume, int32_t folder) = nullptr;
    // Makes the item of that name current.
    void (*choose)(ConstStringPtr item) = nullptr;
    // Refills the selector keeping its item.
    void (*reload_selector)() = nullptr;
    // Makes the items' reduced copies (icons, thumbnails) again.
    void (*make_reduced_copies)() = nullptr;
    // The current library: its open resource file (-1 for none), or its block file (null for none).
    int16_t (*current_file)() = nullptr;
    library_file* (*current_block_file)() = nullptr;
    // A new block (a Rect, then 32-bit pixels) from the resource that pictures an item of a resource
    // library: its companion, or the item itself when the kind has none; null when it holds no picture.
    // The resource stays the caller's. Null for the kinds whose companion is such a block already.
    Handle (*picture_pixels)(Handle picture) = nullptr;
    // Start-up's opener of the kind's default library: the file given the kind's first items when it holds
    // none (a first run), then opened as open does. Null: open alone.
    bool (*open_at_start)(ConstStringPtr name, int16_t volume, int32_t folder) = nullptr;
};

constexpr int16_t kLibraryKindTexts = 400;
// The creator of every library file the program makes.
constexpr OSType kLibraryFileCreator = 0x52555649; // 'RUVI'

std::span<const library_kind_record> library_kinds();
// The kind's record; null outside 1..10.
const library_kind_record* library_kind_of(int16_t kind);
// The kind's services (all null outside 1..10).
const library_kind_services& library_kind_services_of(int16_t kind);
void set_library_kind_services(int16_t kind, const library_kind_services& services);

// The kind's library file type ('P4SD' for scripts), 0 for any other number.
OSType library_file_type(int16_t kind);
// The kind's name as messages show it (empty for lighting); 11 names the brush library and 12 a brush
// variant.
void get_library_kind_label(int16_t kind, StringPtr text);
// The name a new library of the kind gets first: "Untitled" and the kind's extension.
void new_library_default_name(int16_t kind, StringPtr name);
