#pragma once
// High-level events of the window layer: the program installs handlers for event classes and kinds on
// the application's target; the layer sends ('menu', 4) before any menu or submenu opens, with the menu
// as the direct object ('----', type 'menu': the menu's 32-bit reference), and ('mous', 10) when the
// wheel turns, with 'kmod' (modifiers, 'magn'), 'mwax' (axis, 2 bytes: 1 vertical), 'mwdl' (steps,
// 'long', positive away from the user) and 'mloc' (the global point, 'QDpt'). A handler answers
// eventNotHandledErr to let the next handler, then the layer, go on.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

using OSStatus = int32_t;
constexpr OSStatus eventNotHandledErr = -9874;
constexpr OSStatus eventParameterNotFoundErr = -9870;
constexpr OSStatus eventInternalErr = -9868;

constexpr uint32_t kEventClassMenu = four_cc("menu");
constexpr uint32_t kEventMenuOpening = 4;
constexpr uint32_t kEventClassMouse = four_cc("mous");
constexpr uint32_t kEventMouseWheelMoved = 10;

constexpr OSType kEventParamDirectObject = four_cc("----");
constexpr OSType kEventParamKeyModifiers = four_cc("kmod");
constexpr OSType kEventParamMouseWheelAxis = four_cc("mwax");
constexpr OSType kEventParamMouseWheelDelta = four_cc("mwdl");
constexpr OSType kEventParamMouseLocation = four_cc("mloc");
constexpr OSType typeMenuRef = four_cc("menu");
constexpr OSType typeModifiers = four_cc("magn");
constexpr OSType typeWheelAxis = four_cc("mwax");
constexpr OSType typeLongInteger = four_cc("long");
constexpr OSType typePoint = four_cc("QDpt");
constexpr uint16_t kWheelAxisVertical = 1;

struct dar_event;
using EventRef = dar_event*;
struct dar_event_handler;
using EventHandlerRef = dar_event_handler*;
using EventHandlerCallRef = void*;
using EventTargetRef = void*;
using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef call, EventRef event, void* user_data);

struct EventTypeSpec {
    uint32_t event_class;
    uint32_t event_kind;
};

EventTargetRef get_application_event_target();
// Installs the handler for the listed types on the target; the newest handler is asked first. out (may be
// null) receives a reference for remove_event_handler.
OSStatus install_event_handler(EventTargetRef target, EventHandlerProcPtr handler, uint32_t type_count,
                               const EventTypeSpec* types, void* user_data, EventHandlerRef* out);
OSStatus remove_event_handler(EventHandlerRef handler);
// Removes every handler (the layer stopping).
void remove_all_event_handlers();

uint32_t get_event_class(EventRef event);
uint32_t get_event_kind(EventRef event);
// Copies at most buffer_size bytes of the parameter; desired_type must be the parameter's own type or 0
// (any). actual_type and actual_size may be null.
OSStatus get_event_parameter(EventRef event, OSType name, OSType desired_type, OSType* actual_type,
                             uint32_t buffer_size, uint32_t* actual_size, void* data);

// The layer's side: an event under construction and its sending to the installed handlers. The result
// is the first answer other than eventNotHandledErr, or eventNotHandledErr when none took it.
struct layer_event_parameter {
    OSType name;
    OSType type;
    uint32_t size;
    const void* data;
};
OSStatus send_layer_event(uint32_t event_class, uint32_t event_kind, const layer_event_parameter* params,
                          uint32_t param_count);
