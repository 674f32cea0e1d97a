#pragma once
// The method menus: a variant's pen type shown as a method category ("Brush Method", element 55) and a
// submethod within it ("Brush Submethod", element 86), the two pop-up menus, and the controls that depend
// on the method. Category 8 holds the brush plug-ins' methods (pen type 100 + submethod).
#include <cstdint>

#include "Platform/DAR32_14/dar_controls.h"

constexpr int16_t kMethodCategoryMenu = 192;
constexpr int16_t kFirstSubmethodMenu = 2150;
constexpr int16_t kPluginMethodsMenu = 2158;
// A pen type that no table holds shows this category and submethod, which name no menu entry.
constexpr int16_t kNoMethodCategory = 9;
constexpr int16_t kNoMethodSubmethod = 3;

// The pen type of a choice; -1 when the category or the submethod names no entry.
int16_t pen_type_of_method(int16_t category, int16_t submethod);
// The choice that shows a pen type; kNoMethodCategory and kNoMethodSubmethod when none does.
void method_of_pen_type(int16_t pen_type, int16_t* category, int16_t* submethod);

// Stores the choice of the pen type in the method state and its two elements; answers 1.
int16_t set_method_from_pen_type(int16_t pen_type);
// Makes the current choice the variant's pen type (a choice that names no entry leaves the pen type as it
// is), tells the engine, records the method and enables the controls that depend on it.
void apply_method_choice();
// After a new category was stored: submethod 1 (0 for the plug-in methods) and its menu; 0 when element 86
// has no pop-up.
int16_t choose_method_category();
// After a pen type was set by a script or a plug-in method: both pop-ups follow the state; 0 when element
// 86 has no pop-up.
int16_t refresh_method_elements();
// The pop-up set-ups of elements 55 and 86.
void build_method_popup(ControlHandle popup);
void build_submethod_popup(ControlHandle popup);
