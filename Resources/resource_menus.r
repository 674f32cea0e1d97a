# The menus start-up loads from the main resource file. An item "text|name" shows the text and runs the
# command of that name; an item without a '|' names its command by its whole text. Menus 24 to 36, 165,
# 23, 32, 541 and 542 are registered with the names of their items; the others are the plain pop-ups
# whose controls read the chosen item (item n is value n - 1) and the tool names of scripts. A submenu
# item can name only ids below 256 (the id is the item's mark byte): 541 and 542 are pop-ups of palette
# widgets, which name menus by id.

# The brush category selector's menu.
menu 24 "Brushes" {
  item "Open Brush Library...|Open Brush Library"
  item "Import Brush Library...|Import Brush Library"
  item "Brush Mover...|Brush Mover"
  item "-"
  item "Capture Dab|Capture Brush"
  item "Save Variant...|Save Variant"
  item "Copy Variant...|Copy Variant"
  item "Delete Variant|Delete Variant"
  item "-"
  item "Restore Default Variant|Restore Default Variant"
  item "Restore All Default Variants|Restore All Default Variants"
}

# The variant selector's menu: loaded for the selector, its items run nothing by name.
menu 26 "Variants" {
  item "Save Variant..."
  item "Copy Variant..."
  item "Delete Variant"
  item "-"
  item "Restore Default Variant"
}

menu 28 "Papers" {
  item "Open Paper Library...|Open Paper Library"
  item "Paper Mover...|Paper Mover"
  item "-"
  item "Capture Paper...|Capture Texture"
  item "Make Paper...|Make Paper Texture"
  item "Adjust Grain Origin|Adjust Grain Origin"
}

menu 29 "Gradients" {
  item "Open Gradient Library...|Open Grad Library"
  item "Gradient Mover...|Grad Mover"
  item "-"
  item "Capture Gradient...|Capture Grad"
  item "Edit Gradient...|Edit Grad"
  item "Save Gradient...|Save Grad"
  item "Express In Image...|Express In Image"
}

menu 30 "Patterns" {
  item "Open Pattern Library...|Open Pattern Library"
  item "Pattern Mover...|Pattern Mover"
  item "-"
  item "Capture Pattern...|Capture Pattern"
  item "Define Pattern|Define Pattern"
  item "Check Out Pattern|Check Out Pattern"
  item "Make Fractal Pattern...|Make Fractal Pattern"
  item "Adjust Pattern Origin|Adjust Pattern Origin"
}

menu 33 "Nozzles" {
  item "Open Nozzle Library...|Open Nozzle Library"
  item "Nozzle Mover...|Nozzle Mover"
  item "-"
  item "Add Nozzle To Library...|Add Nozzle To Library"
  item "Check Out Nozzle|Check Out Nozzle"
  item "Load Nozzle...|Load Nozzle"
  item "Make Nozzle From Group|Make Nozzle From Group"
  item "Make Nozzle From Movie...|Make Nozzle From Movie"
}

menu 25 "Looks" {
  item "Open Look Library...|Open Brush Looks Library"
  item "Look Mover...|Brush Look Mover"
  item "-"
  item "New Look...|New Look"
  item "Look Designer...|Brush Look Designer"
}

menu 31 "Weaves" {
  item "Open Weave Library...|Open Weaving Library"
  item "Weave Mover...|Weave Mover"
  item "-"
  item "Edit Weave...|Edit Weave"
  item "Save Weave...|Save Weave"
  item "Get Weave Color Set|Get Weave Color Set"
  item "Put Color Set In Weave|Put Color Set In Weave"
  item "-"
  item "Color Sets" submenu 23
}

# The script selector's menu.
menu 165 "Scripts" {
  item "Open Script Library...|Open Script Library"
  item "Script Mover...|Script Mover"
  item "-"
  item "Record Script|Toggle Script Recording"
  item "Play Script|Playback Script"
  item "Stop Script|Stop Script"
  item "Pause Script|Pause Script"
  item "-"
  item "Apply Script To Movie...|Apply Script To Movie"
  item "Script Options...|Script Options"
}

# The Layers card menu.
menu 34 "Layers" {
  item "New Layer|New Floater"
  item "New Liquid Ink Layer|New Liquid Ink Layer"
  item "Duplicate Layer|Duplicate Layer"
  item "Delete Layer|Delete Floater"
  item "-"
  item "Group Layers|Group Floaters"
  item "Ungroup Layers|Ungroup Floaters"
  item "Collapse Group|Collapse Floater Group"
  item "-"
  item "Drop|Drop"
  item "Drop All|Drop All Floaters"
  item "Layer Attributes...|Floater Attributes"
  item "-"
  item "Thumbnails" submenu 32
}

# The Channels card menu.
menu 36 "Channels" {
  item "New Channel|New Mask"
  item "Duplicate Channel|Duplicate Mask"
  item "Delete Channel|Delete Mask"
  item "-"
  item "Invert Channel|Invert Mask"
  item "Clear Channel|Clear Mask"
  item "Feather Channel...|Feather Mask"
  item "Channel Attributes...|Mask Attributes"
  item "-"
  item "Load Selection...|Load Selection"
  item "Save Selection...|Save Selection"
}

# The Channels card's thumbnail pop-up.
menu 542 "Channel Thumbnails" {
  item "No Thumbnails|Thumbnail Mode Masks No"
  item "Small|Thumbnail Mode Masks Small"
  item "Medium|Thumbnail Mode Masks Medium"
  item "Large|Thumbnail Mode Masks Large"
}

menu 23 "Color Sets" {
  item "New Color Set|New Color Set"
  item "Open Color Set...|Open Color Set"
  item "Save Color Set...|Save Swatch Set..."
  item "New Color Set from Image|Make Image Color Set"
  item "New Color Set from Layer|Make Layer Color Set"
  item "New Color Set from Selection|Make Selection Color Set"
  item "-"
  item "Add Current Color|Add Current Color To Color Set"
  item "Delete Color|Delete Color From Color Set"
  item "Find Color...|Find Color"
  item "-"
  item "Saved Order|Saved"
  item "Sort by HLS|HLS"
  item "Sort by LHS|LHS"
  item "Sort by SHL|SHL"
}

# The Tracker card's pop-up.
menu 541 "Tracker" {
  item "List|Tracker List Mode"
  item "Strokes|Tracker Stroke Mode"
  item "Thumbnails|Tracker Thumb Mode"
  item "-"
  item "Save Variant...|Tracker Save Variant"
  item "Lock Selected|Tracker Lock Selected"
  item "Clear Selected|Tracker Clear Selected"
  item "Clear All|Tracker Clear All"
}

menu 32 "Layer Thumbnails" {
  item "No Thumbnails|Thumbnail Mode Floaters No"
  item "Small|Thumbnail Mode Floaters Small"
  item "Medium|Thumbnail Mode Floaters Medium"
  item "Large|Thumbnail Mode Floaters Large"
}

# Item n + 1 is brush source n.
menu 167 "Brush Source" {
  item "Color"
  item "Gradient"
  item "Gradient Repeat"
  item "Pattern"
  item "Pattern With Mask"
  item "Pattern As Opacity"
}

# Item n + 1 is dab type n; items 5 to 23 need a single stroke.
menu 166 "Dab Type" {
  item "Circular"
  item "Single-Pixel"
  item "Static Bristle"
  item "Captured"
  item "Camel Hair"
  item "Flat"
  item "Palette Knife"
  item "Bristle Spray"
  item "Airbrush"
  item "Pixel Airbrush"
  item "Line Airbrush"
  item "Projected"
  item "Rendered"
  item "Liquid Ink Camel Hair"
  item "Liquid Ink Flat"
  item "Liquid Ink Palette Knife"
  item "Liquid Ink Bristle Spray"
  item "Liquid Ink Airbrush"
  item "Watercolor Camel Hair"
  item "Watercolor Flat"
  item "Watercolor Palette Knife"
  item "Watercolor Bristle Spray"
  item "Watercolor Airbrush"
  item "Digital Oil"
}

# Item n + 1 is stroke type n.
menu 187 "Stroke Type" {
  item "Single"
  item "Multi"
  item "Rake"
  item "Hose"
}

# Item n + 1 is brush tip n (profile n + 1); the last is shown where the dab's bristles make its tip.
menu 188 "Brush Tip" {
  item "Cusp"
  item "Cubic"
  item "Linear"
  item "Rounded"
  item "Watercolor"
  item "Trapezoid"
  item "Not Used" disabled
}

# Item n + 1 is artists' oils tip n (oil profile n + 7); the last is shown where a plain tip is chosen.
menu 189 "Artists' Oils Brush Tip" {
  item "Soft Round"
  item "Pointed Rake"
  item "Flat Rake"
  item "Flat"
  item "Chisel"
  item "Wedge"
  item "Not Used" disabled
}

# The tool kinds 1 to 28 that scripts name, item n for kind n; kinds without a tool are greyed.
menu 9 "Tools" {
  item "Brush"
  item "Layer Adjuster"
  item "Rectangular Selection"
  item "Oval Selection"
  item "Lasso"
  item "No Tool" disabled
  item "Crop"
  item "Selection Adjuster"
  item "Cloner"
  item "Rubber Stamp"
  item "Eraser"
  item "No Tool" disabled
  item "No Tool" disabled
  item "No Tool" disabled
  item "No Tool" disabled
  item "Text"
  item "Shape Selection"
  item "No Tool" disabled
  item "No Tool" disabled
  item "No Tool" disabled
  item "No Tool" disabled
  item "Dropper"
  item "Paint Bucket"
  item "Magnifier"
  item "Grabber"
  item "Rotate Page"
  item "No Tool" disabled
  item "Shape Selection (Ctrl)"
}

# Item n + 1 is colour variability type n.
menu 7 "Color Variability" {
  item "in HSV"
  item "in RGB"
  item "from Gradient"
  item "from Color Set"
}

# The text tool's pop-ups on its property bar page (item n is value n - 1): what the shared controls edit
# (the command takes 1 - the item's value: the shadow first), the shadow (2 - the value: above the text,
# below it, none) and how the text follows its curve (the curve mode: none, upright, turned with it).
menu 1034 "Text Settings For" {
  item "Shadow"
  item "Text"
}

menu 1035 "Text Shadow" {
  item "Above"
  item "Below"
  item "No Shadow"
}

menu 1036 "Text Curve Style" {
  item "Straight"
  item "Upright"
  item "Turned"
}
