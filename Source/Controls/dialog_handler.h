#pragma once
// Modal dialogs written as classes. A CDialogHandler owns one dialog window of the window layer, bound to
// it through the window's user data; a table of item entries says how each item behaves (a picture
// choice, a radio button of a group, a slider with its numeric field, a group box, a custom object); the
// handler draws and hit-tests those items, turns what happens to them into four-character notifications,
// and runs the modal loop that ends with OK or Cancel. Subclasses supply the pure operations.
#include <cstdint>

#include "Controls/dialog_items.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"

class CDialogHandler;
struct custom_slider;

// Notifications sent to CDialogHandler::Notify.
constexpr uint32_t kNotifyDoubleClick = 0x6462636B;   // 'dbck': double click on a picture choice
constexpr uint32_t kNotifyChoiceChanged = 0x63687264; // 'chrd'
constexpr uint32_t kNotifyTabChanged = 0x63687462;    // 'chtb'

// Item results: OK and Cancel end the dialog, anything else lets it run on.
constexpr int16_t kItemOK = 1;
constexpr int16_t kItemCancel = 2;

enum DialogEntryKind : int32_t {
    entry_picture_choice = 0,
    entry_group_button = 1, // a radio button or check box of a group
    entry_text = 2,
    entry_slider = 3,
    entry_slider_field = 4, // the numeric field of a slider
    entry_group_box = 5,
    entry_custom = 6,
};

// A group of picture choices or buttons of which one is current.
struct dialog_item_group {
    CDialogHandler* handler = nullptr;
    int32_t current = -1;
    // Makes the item current; false when it already was.
    bool Select(int32_t item);
};

// A slider item and the numeric field that shows its value.
struct slider_binding {
    int32_t slider_item = 0;
    int32_t field_item = 0;
    custom_slider* slider = nullptr;
    int32_t value = 0; // 16.16
};

// An object drawn and clicked through an entry of kind 6 (the tab strip).
class dialog_custom_object {
  public:
    virtual ~dialog_custom_object() = default;
    virtual void Draw() = 0;
    virtual void Click(Point local) = 0;
};

struct dialog_entry {
    int32_t item;
    int32_t kind;  // DialogEntryKind
    int32_t value; // the 'PICT' id of a picture choice
    char text[256];
    void* object; // the group, binding or custom object
    float real;   // a text entry's value
};

class CDialogHandler {
  public:
    // With a position, the dialog is loaded behind the given window (null: in front) with its top-left
    // there; without one it is loaded centred. The handler is bound to the window.
    CDialogHandler(int32_t dialog_id, WindowPtr target, const Point* position, WindowPtr behind);
    virtual ~CDialogHandler();
    CDialogHandler(const CDialogHandler&) = delete;
    CDialogHandler& operator=(const CDialogHandler&) = delete;

    virtual void DrawItem(int32_t item);
    virtual int16_t ItemHit(int32_t item, event_record* event);
    virtual int16_t OtherEvent(event_record* event) = 0;
    virtual void ClickInTarget(event_record* event, Point local) = 0;
    virtual void HoverInTarget(event_record* event, Point local) = 0;
    virtual void Update();
    virtual bool KeyFilter(uint8_t character, event_record* event);
    virtual bool Validate() = 0;
    virtual void Cancelled() = 0;
    virtual void Idle(event_record* event);
    virtual void Notify(uint32_t code, int32_t item, void* object);
    virtual int16_t SetItemValue(int32_t item, double value);
    virtual double GetItemValue(int32_t item);

    WindowPtr Dialog() const { return dialog_; }
    void Attach();
    void Detach();
    void InstallUserItem(int32_t item);
    void SetItemProc(int32_t item, user_item_proc procedure);

    void AddPictureItem(int32_t item, int16_t picture_id, dialog_item_group* group);
    void AddRadioItem(int32_t item, dialog_item_group* group);
    void AddTextItem(int32_t item, const char* text);
    void AddGroupBox(int32_t item);
    // The binding is the caller's; minimum, maximum and step are reals made 16.16.
    void AddSliderWithField(int32_t slider_item, int32_t field_item, slider_binding* binding, double minimum,
                            double maximum, const char* title, double step);
    void AddCustomItem(int32_t item, dialog_custom_object* object);
    void SetEntryObject(int32_t item, void* object);
    dialog_entry* FindEntry(int32_t item);
    int32_t EntryCount() const { return count_; }

    Handle GetItemHandle(int32_t item);
    void GetItemText(int32_t item, StringPtr text);
    void SetItemText(int32_t item, ConstStringPtr text);
    int32_t GetItemNumber(int32_t item);
    void SetItemNumber(int32_t item, int32_t number);
    void SelectItemText(int32_t item);
    void HideItem(int32_t item);
    void ShowItem(int32_t item);
    void EnableItem(int32_t item);
    void DisableItem(int32_t item);
    void EnableItemControl(int32_t item);
    void DisableItemControl(int32_t item);
    void SetControlValue(int32_t item, int16_t value);
    void SetRadioState(int32_t item, bool on);
    void InvalidateItem(int32_t item);
    void OffsetItem(int32_t item, int16_t dv, int16_t dh);
    void SetTitle(ConstStringPtr text);
    void DrawGroupBox(int32_t item, bool with_title);

    void DisableOK();
    void EnableOK();
    bool OKEnabled() const { return ok_enabled_; }
    void SetReturnMeansOK(bool on) { return_means_ok_ = on; }

    // 1 for OK, 0 for Cancel.
    int16_t RunModal(bool keep_menus);
    // Sets the slider item's value from its bound value and shows it in the linked field.
    void SliderChanged(int32_t slider_item);

  private:
    // The handler's own look at an event before the dialog's step routes it; true when it took it, with
    // the answer of its operations (OK, Cancel or an item) in result.
    bool TakeEvent(event_record* event, int16_t* result);
    // An item of the dialog was hit: OK and Cancel stand for themselves, any other goes to ItemHit.
    int16_t HitItem(int16_t item, event_record* event);
    bool AddEntry(const dialog_entry& entry);
    bool IsPercentField(const slider_binding* binding) const;
    void ShowFieldValue(const slider_binding* binding);
    void CommitField(slider_binding* binding, bool show_again);

    WindowPtr dialog_ = nullptr;
    WindowPtr target_ = nullptr;
    bool return_means_ok_ = true;
    bool ok_enabled_ = true;
    int32_t dialog_id_ = 0;
    bool slider_tracking_ = false;
    void* saved_user_data_ = nullptr;
    bool have_saved_user_data_ = false;
    dialog_entry* entries_ = nullptr;
    int32_t count_ = 0, capacity_ = 0;
    int32_t current_field_ = -1;
    int16_t last_clicked_ = -1;
    uint32_t last_click_ticks_ = 0;
};

// A popup item of a handler's dialog. The popup list lives in the window's user data, where the handler is
// bound, so the handler is detached around every popup operation and bound again after it.
class CDialogPopup {
  public:
    // Sets the item up with the menu of that id (or the menu given) and the caller's chosen item number.
    void Setup(CDialogHandler* handler, int16_t item, int16_t title_item, int16_t menu_id, MenuHandle menu,
               int16_t* value);
    // Deletes every item of the menu, the last first.
    void Clear();
    // Opens the menu on a click; true when the choice changed.
    bool Track();
    int16_t ItemCount() const { return item_count_; }
    popup_item* Record() { return &record_; }

  private:
    CDialogHandler* handler_ = nullptr;
    popup_item record_{};
    int16_t item_count_ = 0;
};

// Reads a numeric field's text: blanks and tabs around, an optional '-', digits with at most one decimal
// point or separator, at least one digit before it. False for any other text.
bool parse_slider_field_text(ConstStringPtr text, double* value);
