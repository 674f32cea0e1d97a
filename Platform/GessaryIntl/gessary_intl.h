#pragma once
// The C interface of the localisation library, looked up by name (dlsym) by the window system's
// LoadStringA, LoadMenuA, LoadAcceleratorsA and LoadIconA. Everything returned is owned by the
// library and stays valid while it is loaded.
#include <cstdint>

extern "C" {

// Version of this interface; the loader refuses a library that reports another.
constexpr int32_t gessary_intl_interface_version = 1;

// One entry of a menu, in order: level 0 is a title of the menu bar, level 1 an item of the latest
// title. flags are the window system's MF_* item flags (MF_SEPARATOR, MF_GRAYED, MF_CHECKED).
struct gessary_intl_menu_entry {
    int32_t level;
    uint32_t flags;
    uint32_t id;
    const char* text; // "&" marks the access key; a tab separates the shortcut text
};

// One accelerator: fVirt flags (FVIRTKEY, FSHIFT, FCONTROL, FALT), key code and command.
struct gessary_intl_accel_entry {
    uint8_t virt;
    uint16_t key;
    uint16_t command;
};

int32_t gessary_intl_version();
// The string with this id, null when there is none.
const char* gessary_intl_string(uint32_t id);
// The named menu or accelerator table, null (and *count 0) when there is none.
const gessary_intl_menu_entry* gessary_intl_menu(const char* name, int32_t* count);
const gessary_intl_accel_entry* gessary_intl_accelerators(const char* name, int32_t* count);
// The named icon as width x height pixels (top byte, red, green, blue; top byte 0 is transparent,
// 255 opaque), null when there is none.
const uint32_t* gessary_intl_icon(const char* name, int32_t* width, int32_t* height);

// One item of a dialog template: its kind (the window layer's item kinds: 4 push button, 5 check box,
// 6 radio button, 7 pop-up, 8 static text, 16 edit text), the control identifier a dialog hook knows it by,
// its box (top, left, bottom, right) in the dialog and its text.
struct gessary_intl_dialog_item {
    int32_t kind;
    int32_t control;
    int16_t top, left, bottom, right;
    const char* text;
};
// The named dialog template: its items (null and *count 0 when there is none), its size and title.
const gessary_intl_dialog_item* gessary_intl_dialog(const char* name, int32_t* count, int16_t* width,
                                                    int16_t* height, const char** title);
}
