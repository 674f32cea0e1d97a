#pragma once
// Palette widgets for tests that record what the element broadcasts tell them, and a listener that keeps
// one registered under an element for its lifetime, so a test can see what an element's widgets were sent.
#include <cstdint>
#include <string>
#include <vector>

#include "Controls/ui_elements.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_pstring.h"

// What a widget has been told. A widget starts enabled and off.
struct widget_record {
    int redraw_requests = 0; // Redraw calls, and changes that asked to be redrawn
    bool enabled = true;
    bool on = false;
    int16_t value16 = 0;
    int32_t value32 = 0;
    const void* data = nullptr;
    std::string text;
    std::vector<int32_t> values32;  // every 32-bit value sent, in order
    std::vector<std::string> texts; // every text sent, in order
    std::vector<std::string> calls; // operation names, in order
    std::vector<bool> redraw_flags; // the redraw (or now) flag of each call
};

template <class Widget> class recording : public Widget {
  public:
    using Widget::Widget;
    void Redraw(bool now) override {
        note("Redraw", now);
        ++record.redraw_requests;
    }
    void SetEnabled(bool enabled, bool redraw) override {
        note("SetEnabled", redraw);
        record.enabled = enabled;
    }
    void SetState(bool on, bool redraw) override {
        note("SetState", redraw);
        record.on = on;
    }
    void SetValue16(int16_t value, bool redraw) override {
        note("SetValue16", redraw);
        record.value16 = value;
    }
    void SetValue32(int32_t value, bool redraw) override {
        note("SetValue32", redraw);
        record.value32 = value;
        record.values32.push_back(value);
    }
    void SetData(const void* data, bool redraw) override {
        note("SetData", redraw);
        record.data = data;
    }
    void SetText(ConstStringPtr text, bool redraw) override {
        note("SetText", redraw);
        record.text = pstring_text(text);
        record.texts.push_back(record.text);
    }
    widget_record record;

  private:
    void note(const char* what, bool redraw) {
        record.calls.push_back(what);
        record.redraw_flags.push_back(redraw);
        if (redraw && std::string(what) != "Redraw") ++record.redraw_requests;
    }
};

using recording_widget = recording<palette_obj>;
using recording_button = recording<push_btn_object>;

// A recording widget registered under one element while the listener lives.
class element_listener {
  public:
    explicit element_listener(int16_t id, PaletteObjKind kind = palette_kind_rect_program)
        : id_(id), widget_(kind) {
        add_element_instance(id_, &widget_);
    }
    ~element_listener() { remove_element_instance(id_, &widget_); }
    element_listener(const element_listener&) = delete;
    element_listener& operator=(const element_listener&) = delete;
    const widget_record& heard() const { return widget_.record; }

  private:
    int16_t id_;
    recording_widget widget_;
};
