#pragma once
// What the menus ask of the brush lab: its brush controller, the background of its canvas and the state
// of the background menu items.
#include <cstdint>

#include "CommandRegistry/menu_item_record.h"

struct canvas;

// The brush lab's brush controller; it tells its listeners when the variant changes.
class BLBrushController {
  public:
    static BLBrushController* Instance();
    void BroadcastVariantChanged();

  private:
    BLBrushController() = default;
};

// The brush lab's canvas and its windows are not built yet: neither call changes anything.
// kind: the command id of the background (40 checkered box, 41 colour, 42 none, 43 pattern, 44 select
// colour).
void set_brush_lab_canvas_background(int16_t kind, canvas* document);
// position: the document window counted from 1 whose picture becomes the background.
void set_brush_lab_background_document(int16_t position, canvas* document);

// State procedure of the canvas background items (commands 40 to 43 and 683): the default state, then the
// mark of the background in use; no background is in use while the brush lab is not built.
void brush_lab_background_state(menu_item_record* record);
