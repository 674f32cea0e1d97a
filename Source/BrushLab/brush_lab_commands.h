#pragma once
// What the menus ask of the brush lab: its brush controller, the background of its canvas and the state
// of the background menu items.
#include <cstdint>
#include <cstddef>
#include <vector>

#include "CommandRegistry/menu_item_record.h"

struct canvas;

// The brush lab's brush controller; it tells its listeners when the variant changes.
class BLBrushController {
  public:
    using listener = void (*)(void* context);
    static BLBrushController* Instance();
    void BroadcastVariantChanged();
    // A listener is called once for each broadcast; adding one twice keeps one.
    void AddListener(listener call, void* context);
    void RemoveListener(listener call, void* context);
    std::size_t ListenerCount() const { return listeners_.size(); }

  private:
    BLBrushController() = default;
    struct entry {
        listener call;
        void* context;
    };
    std::vector<entry> listeners_;
};

// kind: the command id of the background (40 checkered box, 41 colour, 42 none, 43 pattern, 44 select
// colour, which asks for the colour first). Nothing unless the canvas is the brush lab's.
void set_brush_lab_canvas_background(int16_t kind, canvas* document);
// position: the document window counted from 1, front to back, brush lab windows not counted, whose picture
// becomes the background of the brush lab canvas (background mode 5); nothing when fewer windows qualify.
void set_brush_lab_background_document(int16_t position, canvas* document);
// The document window at that position as set_brush_lab_background_document counts them; null when fewer.
canvas* brush_lab_background_candidate(int16_t position);

// State procedure of the canvas background items (commands 40 to 43, kind their id; 683, kind 5, whose
// item number is the document's position): the default state, then, when the record is active and no modal
// dialog holds the menus, the mark of the background the open brush lab uses (none while it is closed).
void brush_lab_background_state_of(int16_t kind, menu_item_record* record);
template <int16_t Kind> void brush_lab_background_state(menu_item_record* record) {
    brush_lab_background_state_of(Kind, record);
}
