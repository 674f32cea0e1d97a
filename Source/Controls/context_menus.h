#pragma once
// Context menus: a context click in a document window pops up a menu of the current tool, one in a list
// palette a menu of that list. Each menu is an object that loads its menu resource, adjusted to the
// present state, and performs the item chosen; a holder keeps the object and the item chosen last, which
// is offered under the mouse the next time.
#include <cstdint>

#include "Controls/element_ids.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_menu_list.h"

// Menu resources of the context menus.
enum ContextMenuId : int16_t {
    kMagnifierMenu = 1500,
    kGrabberMenu = 1501,
    kRotateMenu = 1502,
    kCropMenu = 1503,
    kBrushMenu = 1504,
    kBucketMenu = 1505,
    kDropperMenu = 1506,
    kSelectAllMenu = 1509,
    kSelectionMenu = 1510,
    kLayerAdjusterMenu = 1511,
    kLayerListMenu = 1513,
    kMaskListMenu = 1514,
    kScriptListMenu = 1515,
    kPerspectiveGridMenu = 1516,
    kLayerMaskListMenu = 1517,
    kTrackerListMenu = 1518,
};

// The message shown when a menu cannot be built (string list 1).
constexpr int16_t kContextMenuMissing = 632;
// The cursor shown while a context menu is up.
constexpr int16_t kContextMenuCursor = 406;
// The element that shows the view rotation angle.
// Brush sizes the brush menu keeps to, in pixels.
constexpr float kLargestBrushSize = 750.0f;
constexpr float kSmallestBrushSize = 1.0f;

class CContextMenu {
  public:
    CContextMenu() = default;
    virtual ~CContextMenu() = default;
    CContextMenu(const CContextMenu&) = delete;
    CContextMenu& operator=(const CContextMenu&) = delete;

    // Loads and prepares the menu (in the menu list, outside the bar); null when it cannot be had.
    virtual MenuHandle BuildMenu(const event_record* event) = 0;
    // The menu's resource id, to take it out of the menu list after the pop-up.
    virtual int16_t MenuId() = 0;
    virtual void Hook() {}
    // Performs item (from 1); 0 and items the menu does not know do nothing.
    virtual void DoCommand(const event_record* event, int16_t item) = 0;
};

class CMagnifierContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kMagnifierMenu; }
    void DoCommand(const event_record* event, int16_t item) override;
};

class CGrabberContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kGrabberMenu; }
    void DoCommand(const event_record* event, int16_t item) override;
};

class CRotateContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kRotateMenu; }
    void DoCommand(const event_record* event, int16_t item) override;
};

class CCropContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kCropMenu; }
    void DoCommand(const event_record* event, int16_t item) override;
};

// Size up and down, the variant's shipped settings, and the current category's variants after the
// resource's own items, the current one checked.
class CBrushContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kBrushMenu; }
    void DoCommand(const event_record* event, int16_t item) override;

  protected:
    // Puts the variant back to its shipped settings.
    virtual void RestoreDefaultVariant();
    // Fills the menu's tail once its n resource items are loaded.
    virtual void AdjustItems(MenuHandle menu, int16_t n);
    // The menu built last, by reference, so that one freed since is never touched again.
    uint32_t built_menu = 0;
};

// The brush menu without the variant list: the resource's last three items are taken away.
class CNoVariantBrushContextMenu : public CBrushContextMenu {
  protected:
    void AdjustItems(MenuHandle menu, int16_t n) override;
};

class CRubberStampBrushContextMenu : public CNoVariantBrushContextMenu {
  protected:
    void RestoreDefaultVariant() override;
};

class CEraserBrushContextMenu : public CNoVariantBrushContextMenu {
  protected:
    void RestoreDefaultVariant() override;
};

class CBucketContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kBucketMenu; }
    void DoCommand(const event_record* event, int16_t item) override;
};

class CDropperContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kDropperMenu; }
    void DoCommand(const event_record* event, int16_t item) override;
};

// Select All without a selection; with one, deselect, invert and lifting the selection.
class CSelectionContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override;
    void DoCommand(const event_record* event, int16_t item) override;

  private:
    int16_t chosen_menu = 0; // decided once, at the first build or id asked for
};

// The layers under the click, then the canvas.
class CLayerAdjusterContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kLayerAdjusterMenu; }
    void DoCommand(const event_record* event, int16_t item) override;

  private:
    uint32_t built_menu = 0;
};

class CPerspectiveGridContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kPerspectiveGridMenu; }
    void DoCommand(const event_record*, int16_t) override {}

  private:
    int16_t word = 1;
};

class CLayerListPContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record* event) override;
    int16_t MenuId() override { return kLayerListMenu; }
    void DoCommand(const event_record* event, int16_t item) override;

  private:
    int16_t word = 0;
    uint32_t built_menu = 0;
};

// The list menus without a menu of their own yet: nothing is built and nothing done.
class CMaskListPContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record*) override { return nullptr; }
    int16_t MenuId() override { return kMaskListMenu; }
    void DoCommand(const event_record*, int16_t) override {}
};

class CScriptListPContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record*) override { return nullptr; }
    int16_t MenuId() override { return kScriptListMenu; }
    void DoCommand(const event_record*, int16_t) override {}
};

class CLayerListPLayerMaskContextMenu : public CContextMenu {
  public:
    explicit CLayerListPLayerMaskContextMenu(void* owner) : owner(owner) {}
    MenuHandle BuildMenu(const event_record*) override { return nullptr; }
    int16_t MenuId() override { return kLayerMaskListMenu; }
    void DoCommand(const event_record*, int16_t) override {}

  private:
    void* owner;
};

class CTrackerListPContextMenu : public CContextMenu {
  public:
    MenuHandle BuildMenu(const event_record*) override { return nullptr; }
    int16_t MenuId() override { return kTrackerListMenu; }
    void DoCommand(const event_record*, int16_t) override {}
};

// Kinds of list that pop up list menus.
enum ListMenuKind : int16_t {
    kLayerListKind = 0,
    kMaskListKind = 1,
    kScriptListKind = 2,
    kLayerMaskListKind = 3,
    kTrackerListKind = 4,
};

struct list_context_menu_holder {
    CContextMenu* menu = nullptr; // made on first use
    int16_t last_item = 0;        // offered under the mouse next time
    void* owner = nullptr;        // given to the layer-list menus
    void* second_owner = nullptr;
};

// Null when memory is short.
list_context_menu_holder* new_list_context_menu_holder();
list_context_menu_holder* new_list_context_menu_holder_with_owner(void* owner);
list_context_menu_holder* new_list_context_menu_holder_with_second_owner(void* owner);
// Frees the holder and its menu object.
void dispose_list_context_menu_holder(list_context_menu_holder* holder);

// Makes the holder's menu for the list kind when it has none, builds it and, with track, shows it at
// the event's point (local to the current port) and performs the item chosen.
void popup_list_context_menu(list_context_menu_holder* holder, const event_record* event, int16_t list_kind,
                             bool track);
// Deletes the holder's menu object; the last chosen item stays.
void delete_list_context_menu(list_context_menu_holder* holder);

// The pop-up shared by tool and list menus: builds the object's menu (error 632 when it cannot), shows it
// with last_item under the mouse when track is set, performs and remembers the item chosen, and takes the
// menu out of the menu list and frees it.
void run_context_menu(CContextMenu* menu, const event_record* event, int16_t* last_item, bool track);

// The angle the rotate menu's items 2 and 3 turn to from the angle a (radians): the quarter turn before
// or after it.
double previous_quarter_turn(double a);
double next_quarter_turn(double a);
