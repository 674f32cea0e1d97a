# Display texts of the commands, menus and submenus named by GUID (string lists 128 to 169).
# Written by tools/command_texts.py from tools/command_menus.txt; change the data file, not this.

strings 128 "File" {
  1: "File"
  2: "New..."
  3: "Open..."
  4: "Place..."
  5: "Close"
  6: "Close Window"
  7: "Clone Source"
  8: "Close All"
  9: "Save"
  10: "Save As..."
  11: "Iterative Save"
  12: "Acquire"
  13: "Preferences"
  14: "Revert"
  15: "Clone"
  17: "(-"
  18: "Scripts"
  19: "Libraries"
  20: "Quick Clone"
  21: "Clone Source File..."
  22: "Edit in Photo Program"
  23: "Get Info..."
  24: "Movers"
  25: "Brush Library"
  26: "Page Setup..."
  27: "Print..."
  28: "Acquire..."
  29: "Select Source..."
  30: "Nozzles"
  31: "General..."
  32: "Brush Tracking..."
  33: "Function Keys..."
  34: "Palettes..."
  35: "Memory & Scratch..."
  36: "Windows..."
  37: "Undo..."
  38: "Shapes..."
  39: "Internet..."
  40: "Save Preferences"
  41: "Playback Script..."
  42: "Record Script"
  43: "Quit"
  44: "Insert Pause"
}

strings 129 "Edit" {
  1: "Edit"
  2: "Undo"
  3: "Redo"
  4: "Fade..."
  5: "Cut"
  6: "Copy"
  7: "Paste"
  8: "Paste in Place"
  9: "Paste into New Image"
  10: "Clear"
}

strings 130 "Tools" {
  1: "Tools"
  2: "Brush"
  3: "Brush, No Stroke Marker"
  4: "Rubber Stamp"
  5: "Cloner"
  6: "Eraser"
  7: "Shape Edit Tool"
  8: "Paint Bucket"
  9: "Dropper"
  10: "Layer Adjuster"
  11: "Selection Adjuster"
}

strings 131 "Brushes" {
  1: "Brushes"
  2: "Brush Lab..."
  3: "Capture Dab"
  4: "Save Brush..."
  5: "Save Variant..."
  6: "Save Built Variant..."
  7: "Delete Variant"
  8: "Copy Variant..."
  9: "New Look..."
  10: "Use Clone Color"
  11: "Opacity"
  12: "Use Pick-up Color"
  13: "Align to Path"
  14: "Larger Brush"
  15: "Smaller Brush"
  16: "Opacity 10%"
  17: "Opacity 20%"
}

strings 132 "Select" {
  1: "Select"
  2: "Select All"
  3: "Deselect"
  4: "Reselect"
}

strings 133 "Shapes" {
  1: "Shapes"
  2: "Join Endpoints"
  3: "Average Points"
}

strings 134 "Color" {
  1: "Color"
  2: "Swap Colors"
  3: "Add Current Color To Color Set"
  4: "Standard Colors"
}

strings 135 "Documents" {
  1: "Documents"
  2: "Next Document"
}

strings 136 "Layer Mask" {
  1: "Layer Mask"
  2: "New Layer Mask"
  3: "New Mask From Transparency"
}

strings 137 "Layers" {
  1: "Layers"
  2: "New Layer"
  3: "Duplicate Layer"
  4: "Delete Layer"
  5: "Clear Layer Content"
  6: "Bring to Front"
  7: "Send to Back"
  8: "Bring Forward"
  9: "Send Backward"
  10: "Group Layers"
  11: "Ungroup Layers"
  12: "Collapse Layer Group"
  13: "Select Parent Group"
  14: "Select All Layers"
  15: "Deselect All Layers"
  16: "Layer Lock"
  17: "Drop"
  18: "Drop All Layers"
  19: "Drop Layer With Mask"
  20: "Convert To Layer"
  21: "Convert To Default Layer"
  22: "Revert To Original"
  23: "Plugin Layer Option"
  24: "Layer Attributes"
  25: "Convert Text To Shapes"
  26: "Display Layer Marquee"
  27: "New Script..."
  28: "No Thumbnails"
  29: "Small Thumbnails"
  30: "Medium Thumbnails"
  31: "Large Thumbnails"
  32: "Open Script..."
  33: "Close Script"
  34: "Script Options..."
  35: "Script Mover..."
  36: "Paper Mover..."
  37: "Gradient Mover..."
  38: "Weave Mover..."
  39: "Thumbnails"
}

strings 138 "Canvas" {
  1: "Canvas"
  2: "Resize..."
  3: "Canvas Size..."
  4: "Dry"
  5: "Set Paper Color"
  6: "Tracing Paper"
  7: "Tracing Paper (Canvas)"
  8: "Show Impasto"
  9: "Surface Lighting..."
  10: "Clear Impasto"
  11: "Show Annotations"
  12: "Annotate"
  13: "Output Preview Options..."
  14: "Document Preview"
  15: "Play Frame Stack"
}

strings 139 "View" {
  1: "View"
  2: "Zoom In"
  3: "Zoom Out"
  4: "Zoom to Fit"
  5: "Actual Size"
  6: "Screen Mode"
  7: "Show Rulers"
  8: "Ruler Options..."
  9: "Snap to Rulers"
  10: "Show Grid"
  11: "Grid Options..."
  12: "Snap to Grid"
}

strings 140 "Effects" {
  1: "Effects"
  2: "Clear"
  3: "Last Effect"
  4: "Fill"
}

strings 141 "Tonal Control" {
  1: "Tonal Control"
  2: "Adjust Colors"
  3: "Adjust Selected Colors"
  4: "Brightness/Contrast"
  5: "Correct Colors"
  6: "Equalize"
  7: "Negative"
  8: "Posterize"
  9: "Video Legal Colors"
  10: "Posterize Using Color Set"
  11: "Spot Color"
}

strings 142 "Orientation" {
  1: "Orientation"
  2: "Rotate"
  3: "Scale"
  4: "Distort"
  5: "Flip Horizontal"
}

strings 143 "Focus" {
  1: "Focus"
  2: "Camera Motion Blur"
  3: "Depth Of Field"
  4: "Glass Distortion"
  5: "Motion Blur"
  6: "Sharpen"
  7: "Soften"
  8: "Super Soften"
  9: "Zoom Blur"
}

strings 144 "Esoterica" {
  1: "Esoterica"
  2: "Apply Marbling"
  3: "Auto Brushwork"
  4: "Blobs"
  5: "Custom Tile"
  6: "Grid Paper"
  7: "Growth"
  8: "Highpass"
  9: "Maze"
  10: "Place Elements"
}

strings 145 "Surface Control" {
  1: "Surface Control"
  2: "Apply Lighting"
  3: "Apply Screen"
  4: "Apply Surface Texture"
  5: "Dye Concentration"
  6: "Express Texture"
  7: "Image Warp"
  8: "Quick Warp"
  9: "Woodcut"
  10: "Distress"
  11: "Sketch"
  12: "Express In Image"
  13: "Look Mover..."
}

strings 146 "Objects" {
  1: "Objects"
  2: "Create Drop Shadow"
  3: "Align"
  4: "Auto Mask"
  5: "Artistic Effect"
  6: "Path Mover..."
  7: "Layer Mover..."
  8: "Nozzle Mover..."
  9: "Pattern Mover..."
}

strings 147 "Movie" {
  1: "Movie"
  2: "Add Frames"
  3: "Delete Frames"
  4: "Erase Frames"
  5: "Go To Frame"
  6: "Clear New Frames"
  7: "Insert Movie"
  8: "Apply Script To Movie"
  9: "Apply Brush Stroke To Movie"
  10: "Set Grain Position"
  11: "Set Movie Clone Source"
  12: "First Point"
}

strings 148 "Rotate Canvas" {
  1: "Rotate Canvas"
  2: "180 Degrees"
  3: "90 Degrees Clockwise"
}

strings 149 "Command Texts" {
  1: "Open Brush Library..."
  2: "Import Brush Library..."
  3: "Restore Default Variant"
  4: "Restore All Default Variants"
  5: "Make Nozzle From Group"
  6: "Make Nozzle From Movie"
  7: "Add Nozzle To Library"
  8: "Check Out Nozzle"
  9: "Load Nozzle"
  10: "Set Nozzle Scale"
  11: "Rectangular Selection"
  12: "Oval Selection"
  13: "Lasso"
  14: "Shape Selection"
  15: "Text"
  16: "Crop"
  17: "Magnifier"
  18: "Grabber"
  19: "Rotate Page"
  20: "Opacity 30%"
  21: "Opacity 40%"
  22: "Opacity 50%"
  23: "Opacity 60%"
  24: "Opacity 70%"
  25: "Opacity 80%"
  26: "Opacity 90%"
  27: "Opacity 100%"
  28: "90 Degrees Counter-clockwise"
}

strings 150 "Colors" {
  1: "Colors"
  2: "Mixer"
  3: "Color Sets"
  4: "Papers"
  5: "Gradients"
  6: "Patterns"
  7: "Weaves"
  8: "Nozzles"
  9: "Looks"
  10: "Scripts"
  11: "Info"
  12: "Brush Tracker"
  13: "Selections"
  14: "Images"
  15: "Layers"
  16: "Channels"
}

strings 151 "Nudge" {
  1: "Nudge"
  2: "Nudge Left"
  3: "Nudge Right"
  4: "Nudge Up"
}

strings 152 "Masks" {
  1: "Masks"
  2: "New Mask"
  3: "Color Mask"
  4: "Duplicate Mask"
  5: "Delete Mask"
}

strings 153 "Wet Layers" {
  1: "Wet Layers"
  2: "New Liquid Ink Layer"
  3: "Wet Paint"
  4: "Lift Canvas To Watercolor Layer"
  5: "Wet Entire Watercolor Layer"
  6: "Dry Watercolor Layer"
}

strings 154 "Command Texts" {
  1: "Arbitrary..."
  2: "Flip Canvas Horizontal"
  3: "Flip Canvas Vertical"
  4: "Enable Layer Mask"
}

strings 155 "Command Texts" {
  1: "Apply Layer Mask"
  2: "Delete Layer Mask"
  3: "Invert Select"
  4: "Float"
  5: "Float Copy"
  6: "Feather Select"
  7: "Widen Selection"
  8: "Contract Selection"
  9: "Smooth Selection"
  10: "Border Selection"
  11: "Auto Select"
}

strings 156 "Command Texts" {
  1: "Color Select"
  2: "Convert To Selection"
  3: "Convert Selection to Path"
  4: "Convert Selection to Shape"
  5: "Save Selection"
  6: "Load Selection"
  7: "Stroke Selection"
  8: "Selection Marquee"
  9: "Shape Marquee"
  10: "Delete"
  11: "Make Compound"
}

strings 157 "Command Texts" {
  1: "Release Compound"
  2: "Duplicate Shape"
  3: "Set Duplicate Transform"
  4: "Blend"
  5: "Set Shape Attributes"
  6: "2nd Last Effect"
  7: "Color Overlay"
  8: "Flip Vertical"
  9: "Free Transform"
  10: "Printable Colors"
}

strings 158 "Command Texts" {
  1: "Set Transform"
  2: "Commit Transform"
  3: "Pop Art Fill"
  4: "Make Mosaic"
  5: "Make Tesselation"
  6: "Open Library..."
}

strings 159 "Command Texts" {
  1: "Last Point"
  2: "Previous Point"
  3: "Next Point"
  4: "Show Guides"
}

strings 160 "Command Texts" {
  1: "Snap to Guides"
  2: "Vanishing Point Guides"
  3: "Compact Colors"
  4: "HSV RGB Square"
  5: "Invert Mask"
  6: "Feather Mask"
}

strings 161 "Command Texts" {
  1: "Clear Mask"
  2: "Mask Attributes"
  3: "Diffuse Digital Watercolor"
  4: "Previous Document"
  5: "Add Swatch to Color Set..."
}

strings 162 "Command Texts" {
  1: "List"
  2: "Thumbnails"
  3: "Load Mixer Colors..."
  4: "Save Mixer Colors..."
}

strings 163 "Command Texts" {
  1: "Reset Mixer Colors"
  2: "Open Scratch Pad..."
  3: "Save Scratch Pad..."
  4: "Clear Scratch Pad"
  5: "Change Mixer Background..."
  6: "Mixer Tool Option"
  7: "New Swatch Set from Mixer"
  8: "New Empty Swatch Set"
  9: "Make Image Color Set"
  10: "Make Layer Color Set"
  11: "Make Selection Color Set"
  12: "Open Swatch Set..."
  13: "Append Swatch Set..."
}

strings 164 "Command Texts" {
  1: "Save Swatch Set..."
  2: "Find Swatch..."
}

strings 165 "Command Texts" {
  1: "Show Grid"
  2: "Display Name"
  3: "Saved"
  4: "HLS"
  5: "LHS"
}

strings 166 "Window" {
  1: "Window"
  2: "Hide Palettes"
  3: "Arrange Palettes"
  4: "Toolbox"
  5: "Property Bar"
  6: "Brush Selector"
  7: "Layers"
  8: "Channels"
  9: "Info"
  10: "Brush Tracker"
  11: "Text"
  12: "Scripts"
  13: "Underpainting"
  14: "Auto-Painting Options"
  15: "Quick Guide"
  16: "Auto-Painting"
  17: "Memory Info..."
  18: "Save Layout..."
  19: "Delete Layout..."
  20: "Organizer..."
  21: "Color Wheel"
  22: "Swatches"
  23: "Mixer"
  24: "Color Info"
  25: "Color Sets"
  26: "Color Schemes"
  27: "Color Variability"
  28: "Color Expression"
  29: "Custom Palette"
  30: "Brush Controls"
  31: "General"
  32: "Size"
  33: "Spacing"
  34: "Angle"
  35: "Tear Off Menu"
  36: "Bristle"
  37: "Well"
  38: "Rake"
  39: "Random"
  40: "Mouse"
  41: "Cloning"
  42: "Impasto"
  43: "Water"
  44: "Liquid Ink"
  45: "Artists' Oils"
  46: "Papers"
  47: "Gradients"
  48: "Patterns"
  49: "Weaves"
  50: "Images"
  51: "Selections"
  52: "SHL"
  53: "Color Palettes"
  54: "Brush Control Palettes"
  55: "Library Palettes"
  57: "8 x 8 Pixels"
  58: "8 x 16 Pixels"
  59: "16 x 16 Pixels"
  60: "24 x 24 Pixels"
  61: "Network"
}

strings 167 "Command Texts" {
  1: "Customize..."
  2: "Capture Texture"
  3: "Make Paper Texture"
  4: "Invert Paper"
  5: "Capture Grad"
  6: "Edit Grad"
  7: "Save Grad"
  8: "Capture Pattern"
  9: "Define Pattern"
  10: "Make Fractal Pattern"
  12: "Add Image To Library"
  13: "Check Out Pattern"
  14: "Edit Weave"
  15: "Save Weave"
  16: "Get Weave Color Set"
  17: "Put Color Set In Weave"
  18: "Cut Script List Item"
  19: "Copy Script List Item"
  20: "Paste Script List Item"
  21: "Clear Script List Item"
  22: "Select All Script List Items"
  23: "Deselect Script List Item"
  24: "Info Actual"
  25: "Info Percentage"
  26: "Info Hex"
  27: "Info Canvas Preview"
  28: "Info Layout Preview"
  29: "Color Info HSV"
  30: "Tracker Clear Selected"
  31: "Tracker Clear All"
  32: "Tracker Save Variant"
  33: "Tracker Stroke Mode"
  34: "Variant Lock"
  35: "Nudge Down"
  36: "Nudge Left x10"
  37: "Nudge Right x10"
  38: "Nudge Up x10"
  39: "Nudge Down x10"
  40: "Canvas None"
  41: "Canvas Color"
  42: "Canvas Checkered Box"
  43: "Canvas Pattern"
  44: "Canvas Select Color"
  45: "Clean Up Palettes"
  46: "Reserved 1"
  47: "Select None"
  48: "Reserved 2"
  49: "Reserved 3"
  50: "Reserved 4"
  51: "Reserved 5"
  52: "Reserved 6"
  53: "Reserved 7"
  54: "Reserved 8"
  55: "Reserved 9"
  56: "Reserved 10"
  57: "Reserved 11"
  58: "Reserved 12"
}

strings 169 "Command Texts" {
  1: "Record Stroke"
  2: "Playback Stroke"
  3: "Auto Playback"
  4: "Save Stroke..."
  5: "Strokes"
  6: "Use Stroke Data"
  7: "Shared Option"
}
