#pragma once
// Brush plug-ins: a variant whose method (pen type 100 and above) or stroke type (10 and above) is a
// plug-in's hands its dabs or its strokes to that suite plug-in. The plug-in of the current variant is kept
// locked; it is told when a stroke starts, asked for its options, and its private state travels with the
// variant: to the plug-in when the variant becomes current, back into the variant when it is stored. A
// variant carries the state of a plug-in layer plug-in the same way.
#include <cstdint>

#include "PlugIns/suite_plugins.h"

struct BrushVariant;
struct event_record;

// Flags of a brush plug-in.
constexpr uint32_t brush_plugin_gives_dabs = 0x1;   // its id is a pen type (method) of 100 or more
constexpr uint32_t brush_plugin_gives_stroke = 0x2; // its id is a stroke type of 10 or more
constexpr uint32_t brush_plugin_has_dialog = 0x4;   // it answers "Plugin Brush Options"
constexpr uint32_t brush_plugin_keeps_state = 0x8;  // it packs its state into the variant

inline constexpr char kSelectorBrushGo[] = "Plugin Brush Go";
inline constexpr char kSelectorBrushOptions[] = "Plugin Brush Options";
inline constexpr char kSelectorBrushUnpack[] = "Plugin Brush Unpack";
inline constexpr char kSelectorBrushPack[] = "Plugin Brush Pack";
inline constexpr char kSelectorFloaterUnpack[] = "Plugin Floater Unpack";

// The most characters of a plug-in state: the variant keeps it length-prefixed in 44 bytes.
constexpr int kPluginStateMostChars = 43;

struct plugin_brush_go_message {
    suite_message header;
    event_record* start; // the stroke's start record
};
// "Plugin Brush Unpack" and "Plugin Floater Unpack": a copy of the state the variant keeps.
struct plugin_state_message {
    suite_message header;
    unsigned char state[48]; // length-prefixed
};
// "Plugin Brush Pack": room for the state the plug-in hands back.
struct plugin_pack_message {
    suite_message header;
    unsigned char state[52]; // length-prefixed
};

// The plug-in of the current variant, which this module holds locked; null for none.
extern suite_plugin* locked_brush_plugin;

// Locks the plug-in of the current variant (by its pen type, else its stroke type), unlocking the one
// locked before; the same plug-in is never unlocked and locked again.
void select_brush_plugin();
// Makes the dab plug-in of that length-prefixed name the current variant's pen type and locks it; false
// when no brush plug-in of that name gives dabs.
bool select_brush_plugin_by_name(const unsigned char* name);
// The current variant uses a plug-in and one is locked.
bool brush_plugin_active();
// Tells the locked plug-in that a stroke starts; true when it accepts.
bool plugin_brush_go(event_record* start);
// Stores the id the named brush plug-in has in this run as the variant's stroke type or pen type, as the
// variant uses a plug-in for either; false when no such plug-in is installed or the variant uses it for
// neither (the variant keeps its numbers).
bool set_variant_plugin_id(const unsigned char* name, BrushVariant* variant);
// Hands the variant's brush plug-in state to the locked plug-in (one that keeps a state); a state too long
// for its field is not sent.
void plugin_brush_unpack(const BrushVariant* variant);
// Stores the locked plug-in's name, and the state it packs when it keeps one, in the variant; a returned
// state too long for the field keeps the old one.
void plugin_brush_pack(BrushVariant* variant);
// Hands the plug-in layer state the variant carries to the plug-in layer plug-in it names.
void plugin_floater_unpack(const BrushVariant* variant);
// A plug-in is locked and has an options dialog.
bool brush_plugin_has_options();
// Asks the locked plug-in for its options; false when none is locked.
bool plugin_brush_options();
// The brush plug-in of that length-prefixed name, or null.
suite_plugin* find_brush_plugin(const unsigned char* name);
bool brush_plugin_exists(const unsigned char* name);
