# The program's main resource file: string lists, alerts and menus that the application frame reads.
# Its file name is item 68 of string list 3 below, and Resources/CMakeLists.txt writes it under that name.
file type 'rsrc' creator 'RUVI'

# Messages of report_error. ^0 to ^3 are replaced by the alert's parameter texts.
strings 1 "Messages" {
  1: "Opening the document..."
  2: "Saving the document..."
  3: "Smoothing the clone source..."
  4: "Auto Brushwork..."
  5: "%s Clone"
  6: "Untitled"
  7: "Name the new file:"
  8: "Open the picture:"
  9: "Save the picture as:"
  11: "There is not enough memory to complete this operation."
  12: "Please enter a whole number."
  13: "The number is out of range."
  14: "The library \"^3\" could not be opened or copied."
  15: "The paper could not be found in the paper library."
  16: "Preparing to compress the document..."
  17: "The document is damaged and cannot be opened."
  18: "The file cannot be opened because too many files are open."
  19: "The file could not be opened or written, or it is damaged."
  20: "The document could not be written completely (the disk may be full). The previous file is unchanged."
  21: "The file could not be created."
  22: "A script line holds a control character where text was expected."
  27: "Reading the TIFF file..."
  28: "Writing the TIFF file..."
  29: "Reading the PICT file..."
  30: "Writing the PICT file..."
  31: "The Photoshop document \"^0\" could not be read: it is damaged."
  32: "The QVF file could not be read."
  33: "The Photoshop document \"^0\" uses a colour mode that cannot be read."
  34: "Reading the Photoshop document..."
  35: "Writing the Photoshop document..."
  36: "The TIFF file holds no image that can be read."
  37: "The TIFF file is compressed in a way that cannot be read."
  38: "The TIFF file has a number of bits per sample that cannot be read."
  39: "The TIFF file stores its colour planes in a way that cannot be read."
  40: "The file is not a TIFF file."
  41: "The TIFF file uses NeXT compression, which cannot be read."
  42: "The TIFF file is damaged: part of its image could not be decoded."
  43: "The picture is empty and cannot be saved."
  44: "Library files cannot be printed."
  50: "The scanner offers its picture in a form that cannot be taken: only 24-bit color and 8-bit gray pictures without compression are."
  68: "Undo"
  69: "Redo"
  70: "Can't Undo"
  71: "Printing the cyan plate..."
  72: "Printing the magenta plate..."
  73: "There is not enough memory to make the document."
  74: "The temporary file of the picture store is full. Save your work, then quit and free some disk space."
  75: "The temporary file of the picture store could not be written. Save your work and quit."
  76: "Draw a stroke here with your usual pressure and speed"
  79: "Writing the separation plates..."
  83: " KB"
  84: " MB"
  86: "Choose the paper colour:"
  87: "Please enter a number; only digits, a sign, the decimal separator and an exponent are allowed."
  88: "The printer could not be prepared."
  89: "The document could not be printed."
  90: "Printing..."
  91: "The paper has no rows or no columns and cannot be used."
  92: "Printing the yellow plate..."
  93: "Printing the black plate..."
  # The surface texture's progress titles: measuring the relief, then shading it.
  94: "Measuring the surface..."
  95: "Applying the surface texture..."
  99: "Fading..."
  100: "Rotating..."
  # The progress title of a feather.
  101: "Feathering..."
  102: "%d high, %d wide"
  103: "%d K"
  104: "No preview"
  105: "Gessary Sparlite document"
  106: "TIFF picture"
  107: "PICT picture"
  109: "BMP picture"
  112: "Expressing the texture..."
  113: "Opening the BMP file..."
  116: "Writing the TIFF preview..."
  117: "The look library could not be opened."
  121: "Open..."
  122: "Close"
  126: "Paper Mover"
  127: "Open a paper library:"
  129: "Brush Library"
  130: "Selection Path Mover"
  131: "Open a selection path library:"
  132: "There is not enough memory to put the picture on the system clipboard."
  133: "The picture on the system clipboard could not be read."
  134: "Putting the picture on the system clipboard..."
  135: "Converting the layer..."
  136: "Saving the BMP file..."
  139: "The name does not say which kind of file to save: end it with .rif, .tif, .pct, .psd, .bmp, .gif or .jpg."
  141: "Name the new paper library:"
  142: "Name the new selection path library:"
  143: "The brush category could not be found in the brush library, or the file holds no papers."
  144: "The file is no Windows bitmap: it lacks the \"BM\" signature or a bitmap header of a known size."
  147: "The bitmap has a kind of pixels this program cannot read: only one plane of 1, 4, 8, 16, 24 or 32 bits a pixel is read (run-length rows of 4 and 8 bits, channel masks of 16 and 32 bits)."
  148: "That library is already open on the other side."
  150: "Rename Selection Path"
  151: "Rename Paper"
  152: "A folder of the brush library could not be made."
  155: "Distorting..."
  159: "Sketching..."
  160: "Zoom blurring..."
  165: "Saving the frame..."
  166: "Equalizing..."
  167: "Measuring the tones..."
  169: "Softening..."
  170: "Sharpening..."
  171: "Highpass filtering..."
  173: "The script needs an open picture to play."
  174: "The script library could not be opened or created."
  176: "Lighting..."
  179: "Choose the script library:"
  187: "Choose the colour masks are shown in:"
  188: "Blurring the shadow..."
  190: "Standard"
  193: "Hide Palettes"
  194: "Show Palettes"
  198: "The brush library could not be opened."
  199: "The brush category could not be found."
  200: "Look Mover"
  201: "Script Mover"
  202: "Open a look library:"
  203: "Open a script library:"
  204: "Name the new look library:"
  205: "Name the new script library:"
  206: "Rename Look"
  207: "Rename Script"
  208: "Photoshop document"
  209: "The Photoshop document \"^0\" is compressed in a way that cannot be read."
  210: "The document stores its pixels in a form that cannot be read."
  211: "The TIFF file uses a colour model that cannot be read."
  212: "Writing the composite image..."
  213: "The registration marks and the plate bar do not fit on the page; the plates are printed without them."
  214: "The picture does not fit on the page at this size: choose Fit to page or a larger paper."
  215: "Auto Brushwork cannot paint with a water brush: choose another variant."
  219: "A group of layers takes no paint: choose one of its layers."
  226: "Save the colour set as:"
  227: "Open a colour set:"
  228: "Generating the mask..."
  230: "Storing the layer..."
  231: "Save the script as text:"
  233: "image"
  234: "Smoothing the picture..."
  235: "Image Mover"
  236: "Open an image portfolio:"
  237: "Name the new image portfolio:"
  238: "Rename Image"
  239: "Layer %d"
  240: "Choose the text file of the script to import:"
  241: "Printing the script..."
  242: "Compiling the script..."
  243: "The layer path names a layer that is not a group."
  244: "The layer path is not written correctly."
  245: "The layer path names a layer that does not exist."
  246: "The item could not be copied whole, so nothing of it was kept."
  248: "Group %d"
  249: "There is not enough memory to remember this step for Undo."
  251: "The support file \"^0^3\" could not be opened."
  258: "%s with Shadow"
  259: "Shadow"
  261: "There is no room left in the file names for the frame numbers."
  265: "The clone source has no frame to go with this frame."
  267: "Captured Gradient"
  268: "Height:"
  269: "Width:"
  270: "Bottom:"
  271: "Right:"
  275: "Save the movie as:"
  287: "The colour set is locked."
  288: "The palettes could not be created."
  289: "Path "
  294: "Line ^1 of the colour set file cannot be read."
  295: "Converting the selection to paths"
  296: "There was not enough memory to convert the whole selection to paths."
  297: "Path %d"
  301: "The current channel is hidden: show it to paint on it."
  302: "Selection Paths %d"
  312: "The lighting library could not be opened."
  313: "The weave library could not be opened."
  314: "The gradient library could not be opened."
  315: "Open a lighting library:"
  316: "Open a weave library:"
  317: "Open a gradient library:"
  318: "Lighting Mover"
  319: "Weave Mover"
  320: "Gradient Mover"
  321: "Name the new lighting library:"
  322: "Name the new weave library:"
  323: "Name the new gradient library:"
  324: "Rename Lighting"
  325: "Rename Weave"
  326: "Rename Gradient"
  332: "Choose the nozzle file:"
  333: "The nozzle was not loaded."
  334: "The file cannot be used as a nozzle."
  335: "The name is too long. Please choose a shorter name."
  336: "This format keeps no layers: the picture is saved with its layers merged into the canvas."
  337: "Record Script"
  338: "Stop Recording"
  339: "Current Colors"
  340: "The gradient library could not be changed: the script stops."
  341: "The gradient \"^2\" is not in the library \"^3\": the first gradient is used."
  344: "The brush variant could not be found."
  345: "Dropping the layers..."
  347: "The file \"^0\" could not be opened."
  348: "This layer has no selection to use."
  349: "The new size is too close to the present one: the picture keeps its size."
  350: "The new size must be from 1 to 32767 pixels in each direction."
  352: "A group of layers cannot become a nozzle of groups."
  353: "The frames do not fit into memory: at most ^2 frames fit."
  355: "The path cannot be feathered while it is shown with a mask."
  356: "Making the color mask..."
  357: "Floating Selection"
  358: "pattern"
  359: "The operation could not be completed."
  364: "Saving the AVI movie..."
  365: "Saving the QuickTime movie..."
  367: "The movie's frame format was refused."
  368: "Movie"
  369: "%s @ %d%%"
  370: "Canvas Size"
  371: "Layer Size"
  373: "%d\xB0"
  383: "Choose the ambient light's colour:"
  384: "Choose the light's colour:"
  392: "Can't Redo"
  # The fractal texture's progress titles.
  399: "Transforming the spectrum..."
  400: "Transforming the texture back..."
  401: "Making the spectrum..."
  402: "Making the texture..."
  # The feather dialog takes at most this radius.
  403: "The feather radius must be from 0 to 50 pixels."
  405: "Saving the GIF file..."
  406: "Opening the GIF file..."
  407: "GIF picture"
  408: "The file is not a GIF file, or its blocks are damaged."
  409: "The GIF file is of a version other than 87a and 89a, which cannot be read."
  410: "The GIF file is damaged: its image could not be decoded."
  411: "The picture could not be compressed for the GIF file."
  412: "The picture could not be compressed for the GIF file: the compressor ran out of room."
  413: "The GIF file is an animation: only the first of ^0 frames was opened."
  414: "JPEG picture"
  443: "Saving the JPEG file..."
  444: "Opening the JPEG file..."
  445: "The JPEG file could not be read (status and path: ^0)."
  452: "The picture on the clipboard is large. Put it on the system clipboard for other programs?"
  458: "The table of script command names is full."
  459: "A script command of that name exists already."
  460: "The script command's number is out of range."
  461: "The script command's number is taken already."
  462: "The script command's slot is out of range."
  463: "The script command's slot is taken already."
  479: "Rendering the group..."
  481: "Show Rulers"
  482: "Hide Rulers"
  483: "Show Guides"
  484: "Hide Guides"
  485: "Pattern Mover"
  486: "Nozzle Mover"
  487: "Open a pattern library:"
  488: "Open a nozzle library:"
  489: "Name the new pattern library:"
  490: "Name the new nozzle library:"
  491: "Rename Pattern"
  492: "Rename Nozzle"
  493: "Vertical guide at:"
  494: "Horizontal guide at:"
  495: "Choose the guide colour:"
  496: "Show Grid"
  497: "Hide Grid"
  498: "Show Annotations"
  499: "Hide Annotations"
  500: "Choose a file to send to the session:"
  502: "Sending the file to the session..."
  503: "The other users did not take the file: it was not sent."
  507: "Another network operation is running: please wait until it has ended."
  521: "The session does not let you change the picture now."
  522: "Size: "
  523: "Current Size: "
  524: "New Size: "
  527: "A user of the session no longer answers and has left it."
  533: "Recording"
  535: "Stroke color of the shapes:"
  536: "Fill color of the shapes:"
  540: "This kind of layer cannot be stored in a portfolio."
  541: "Open shapes cannot become a selection: only the closed shapes were converted."
  542: "This format keeps no mosaic tiles: the picture is saved with its tiles merged into the canvas."
  544: "A plug-in cannot run while a networked session is open."
  548: "A shape or text layer of the document cannot be made."
  549: "A shape could not be read: its stored form is damaged."
  551: "A layer description could not be read."
  552: "A layer, shape or point named in the script does not exist."
  553: "Convert to Shapes"
  554: "Convert to Layer"
  555: "Default Shape Attributes"
  556: "Shape Attributes"
  557: "A script may play at most twelve scripts nested inside one another."
  558: "A resource of the program is damaged and cannot be read."
  559: "The only variant of a category cannot be deleted."
  562: "The paper could not be written into the paper library."
  563: "The file cannot be written: its path is too long or not allowed, or its disk is full or locked."
  564: "A plug-in layer of the document cannot be made."
  566: "This brush variant needs a brush plug-in that is not installed."
  568: "The layer could not be converted."
  569: "A document can hold at most 32 mask channels."
  570: "The layer is empty and cannot be stored."
  573: "The shape is neither filled nor stroked, or has a single point: it cannot become an image layer."
  583: "That name belongs to the script shown in the script list. Please choose another name."
  584: "The file has more extra channels than one; only the first becomes a mask channel."
  588: "A plug-in brush cannot paint on a mask."
  589: "The session could not be started: check the site, the port and the password."
  590: "The new layer could not be made."
  591: "The mask of the mosaic tiles could not be listed."
  597: "The document has more paths than a Photoshop document can hold: only the first 998 were saved."
  598: "Background"
  599: "This print mode needs a PostScript printer: choose Raster printing or a PostScript printer."
  603: "The temporary file of the picture store could not be created ^3."
  604: "That name is already used in this library. Please choose another name."
  605: "The colour set file \"^3\" could not be read."
  606: "The current layer or channel cannot be painted on (it may be locked or hidden)."
  607: "Making the woodcut..."
  608: "Processing the image..."
  610: "Building the colour table..."
  622: "Select an area of the picture to save a look."
  623: "Select an area of the picture first."
  624: "Liquid Ink Layer %d"
  625: "Liquid ink cannot be painted on a mask."
  627: "The current brush does not paint liquid ink: choose a liquid ink brush for this layer."
  628: "The file of the brush variant could not be found."
  630: "A category picture is not 30 by 30 pixels; the category is left out of the list."
  631: "Watercolor Layer %d"
  632: "This menu is not available here."
  634: "The pattern library holds no pattern: capture one from a selection first."
  635: "Text"
  636: "%s"
  637: "The nozzle library has no nozzle chosen: choose one in the nozzle selector, or add one with Add Nozzle To Library first."
  638: "No weave is chosen: open a weave library and choose a weave in the weave selector first."
  639: "\"^3\" has more than 8 bits per channel. Only documents of 8 bits per channel can be opened."
  640: "The color set has no colors to put in the weave."
  641: "A depth brush cannot paint on a watercolor layer. Choose another brush, or another layer."
  642: "The document's layers use features this version does not read, such as layer effects or adjustment layers. Open it without them?"
  643: "Wet paint cannot be painted on a mask."
  650: "The name \"^0\" is too long: a document's name can have at most 63 characters. Please choose a shorter name."
  651: "The file \"^0\" is not a picture of a kind this program knows."
  652: "The file \"^0\" (^1) is of a kind this version cannot open yet."
  671: "The picture is wider than 4,095 pixels, the most a PICT file holds."
  681: "The PICT file cannot be opened: its header is damaged, or the picture it names has no width or height or is more than 32,767 pixels across or down."
  682: "The bitmap is compressed in a way this program cannot read (JPEG or PNG inside, or an unknown kind)."
  683: "The bitmap cannot be opened: its width or height is 0, or more than 32,767 pixels."
  690: "No scanner or camera was found. Connect one, and check that it is set up for scanning on this computer."
  695: "The plug-in \"^3\" was not loaded: its description is damaged or names another module."
  696: "The plug-in \"^3\" was not loaded: a file of it is missing or a link, or other users may change it."
  697: "The plug-in \"^3\" was not loaded: its module does not load or has no entry point."
  777: "The layer mask could not be made."
}

# Names of support items and files (the contents manager's item table).
# The program's identity as scanner sources see it: version text, maker, family and product.
strings 8 "Scanner Identity" {
  2: "1.0"
  3: "Gessary"
  4: "Sparlite"
  5: "Gessary Sparlite"
}

strings 3 "Support Names" {
  1: "Gessary Brushes"
  3: "Papers"
  4: "Papers.pap"
  5: "Paths"
  6: "Paths.pth"
  7: "Gessary Sparlite Preferences"
  8: "Gessary Sparlite Preferences.prf"
  9: "Gessary Sparlite Data"
  10: "Gessary Sparlite Data.dat"
  11: "Print Resources"
  12: "Print Resources.rsr"
  17: "GessarySparlite.tmp"
  22: ".K"
  23: ".Y"
  24: ".M"
  25: ".C"
  26: "Images"
  27: "Images.prt"
  28: "Colors"
  29: "Colors.txt"
  39: "Patterns"
  40: "Patterns.pat"
  41: "Nozzles"
  42: "Nozzles.noz"
  43: "Weaves"
  44: "Weaves.wev"
  64: "Plug-in Support"
  65: "Ver 7"
  68: "Gessary Sparlite.rsr"
  73: "Mixer Pad.mxp"
  74: "Mixer Colors.mxc"
  75: "Brushes"
  76: "Support"
  77: "Support.rsr"
  78: "Shortcuts.kbd"
  79: "Scripts.ssk"
}

# Measuring units of dialogs with units.
strings 6 "Units" {
  1: "pixels"
  2: "inches"
  3: "cm"
  4: "points"
  5: "picas"
  6: "columns"
  7: "percent"
  9: "Width:"
  10: "Height:"
  11: "Resolution:"
  12: "pixels/inch"
  13: "pixels/cm"
}

# The Info palette's labels: the separator between a label and its value, then position, size, corners
# and the colour's components.
strings 9878 "Info Labels" {
  1: ":"
  2: "X"
  3: "Y"
  4: "W"
  5: "H"
  6: "T"
  7: "L"
  8: "B"
  9: "R"
  10: "R"
  11: "G"
  12: "B"
  13: "H"
  14: "S"
  15: "L"
}

# Texts of the application frame: menu texts, status lines, folder names and help pages.
strings 400 "Shell Texts" {
  # The colour picker's prompt in the mask attribute dialogs.
  11: "Choose the mask's overlay color"
  # The Select menu's marquee item while the ants show, and while they are hidden.
  12: "Hide Selection Marquee"
  13: "Show Selection Marquee"
  # A new canvas mask's name, before its number.
  14: "Mask"
  15: "Show Color Info as RGB"
  16: "Show Color Info as HSV"
  17: "Show Marquee"
  18: "Hide Marquee"
  19: "Show Tooltips"
  20: "Hide Tooltips"
  22: "Channel 1"
  # After a layer's name: a mask of the layer's own, before its number.
  23: " Mask"
  25: "look"
  26: "weave"
  27: "gradient"
  28: "script"
  29: "nozzle"
  30: "The %s \"%s\" the script names is missing. Go on with the script without this %s?"
  31: "The %s \"%s\" is not in the current library. Go on with the current %s instead?"
  32: "Continue"
  33: "Stop"
  34: "Go On"
  35: "Stop"
  36: "paper"
  37: "https://libraries.gessary.example/"
  43: "Lock Layer"
  44: "Unlock Layer"
  45: "Show Toolbox"
  46: "Hide Toolbox"
  47: "Show Brush Selector"
  48: "Hide Brush Selector"
  53: "Show Property Bar"
  54: "Hide Property Bar"
  55: "Show Color Sets"
  56: "Hide Color Sets"
  # The kind of layer the commit question names (^0 of dialog 155); other kinds name none.
  59: " (a plug-in layer)"
  60: " (a shape layer)"
  61: " (a group)"
  64: "Color Mask"
  # The feather dialog's title for the current mask and for the selection.
  66: "Feather Mask"
  67: "Feather Selection"
  76: "Papers"
  77: "Gradients"
  78: "Patterns"
  79: "Weaves"
  80: "Looks"
  81: "Selection Paths"
  82: "Images"
  83: "Lighting"
  84: "Scripts"
  85: "Nozzles"
  103: " (read only)"
  104: " (a transformed layer)"
  # The text tool's angle read-out: the current text layer's angle in whole degrees.
  106: "%d\xB0"
  115: "Floating Selection"
  123: "Canvas"
  125: "sans-serif"
  135: "brush library"
  136: "brush variant"
  143: "Open a look library:"
  144: "Open an image portfolio:"
  145: "Open a gradient library:"
  146: "Open a lighting library:"
  147: "Open a nozzle library:"
  148: "Open a paper library:"
  149: "Open a selection path library:"
  150: "Open a pattern library:"
  151: "Open a script library:"
  152: "Open a weave library:"
  156: "Set Clone Source"
  # Titles of the script chooser: opening a script in the list, playing one.
  157: "Open Script"
  158: "Play Script"
  # Key texts shown beside menu items for the named keys.
  160: "F1"
  161: "F2"
  162: "F3"
  163: "F4"
  164: "F5"
  165: "F6"
  166: "F7"
  167: "F8"
  168: "F9"
  169: "F10"
  170: "F11"
  171: "F12"
  172: "F13"
  173: "Tab"
  174: "Backspace"
  175: "Del"
  176: "Ins"
  179: "Home"
  180: "End"
  181: "Page Up"
  182: "Page Down"
  183: "Up"
  184: "Down"
  185: "Left"
  186: "Right"
  187: "Num Lock"
  188: "Space"
  # The prompts of the mixer's file dialogs: its colours (the swatches) and its pad.
  198: "Save Mixer Colors As:"
  199: "Open Mixer Colors:"
  200: "Save Scratch Pad As:"
  201: "Open Scratch Pad:"
  # After a layer's name: its layer mask's channel.
  208: " Layer Mask"
  # Layers > Layer Mask: the item that switches the current layer's mask off (while it is on) or on.
  209: "Disable Layer Mask"
  210: "Enable Layer Mask"
  218: "Help/index.html"
  219: "Picture Show"
  220: "A brush definition file lacks a setting the brush needs, so the variant cannot be loaded."
  221: "Help/shortcuts.html"
  222: "Starting up..."
  223: "Gessary"
  224: "Sparlite 3"
  225: "The shipped variant of this name stays in the library with its saved settings."
  228: "A file named \"^1\" already exists. Replace it?"
  230: "Rate"
  231: "%d fps"
  232: "Welcome"
  # The underpainting's edge effect.
  235: "Fading the edge..."
  236: "QVF picture"
  237: "Reading the QVF picture..."
  240: "Show Vanishing Point Guides"
  241: "Hide Vanishing Point Guides"
  242: "No web browser could show the page. You can open it yourself: ^0"
  295: "Tracing the selection outline..."
}

strings 1003 "Support Names 2" {
  "Brush Tracker List.xml"
  "Dialog Start"
}

# Slider titles of the liquid ink settings.
strings 2 "Slider Titles" {
  # Make Fractal Pattern's angle and thinness; its power, feature size and softness are 113 to 115.
  8: "Angle"
  9: "Thinness"
  13: "Speed"
  14: "Speed power"
  20: "Pressure"
  21: "Pressure power"
  34: "Gamma"
  41: "Brightness"
  42: "Distance"
  43: "Elevation"
  44: "Spread"
  45: "Ambient"
  46: "Exposure"
  # The surface texture dialog's sliders (41 and 46 besides, and 89 to 119 below).
  55: "Amount"
  59: "Opacity"
  64: "Amount"
  66: "Crossfade"
  69: "Spacing"
  70: "Angle"
  # The paint bucket options' slider.
  75: "Threshold"
  79: "Saturation"
  80: "Value"
  81: "Hue Range"
  82: "Saturation Range"
  83: "Value Range"
  89: "Concentration"
  90: "Display"
  94: "Hue Softness"
  95: "Saturation Softness"
  96: "Value Softness"
  97: "Threshold"
  98: "Grain"
  99: "Contrast"
  100: "Transition"
  101: "Bias"
  103: "Shine"
  104: "Picture"
  113: "Power"
  114: "Feature size"
  115: "Softness"
  116: "Transparent at"
  118: "Softness"
  119: "Reflection"
  130: "Stroke opacity"
  131: "Stroke width"
  132: "Miter limit"
  133: "Fill opacity"
  134: "Flatness"
  150: "Quality"
  151: "Smoothing"
  # The image processor's sliders.
  152: "Black Edge"
  153: "Erosion Time"
  154: "Erosion Edge"
  155: "Heaviness"
  157: "Number of Colors"
  158: "Color Edge"
  159: "Amount"
  163: "Highlight"
  164: "Shadow"
  171: "Threshold"
  172: "Amount"
  # The sketch sliders.
  178: "Sensitivity"
  179: "Smoothing"
  180: "Grain"
  181: "Threshold High"
  182: "Threshold Low"
}

# The colour texts: the formula language's token names (item n names the tokens of name index n; item 5,
# "Hue", also starts the hue range slider's tooltip while the colour variability is hue, saturation and
# value).
strings 13 "Colour Texts" {
  1: "Red"
  2: "Green"
  3: "Blue"
  4: "Alpha"
  5: "Hue"
  6: "Saturation"
  7: "Lightness"
  8: "Cyan"
  9: "Magenta"
  10: "Yellow"
  11: "Black"
  12: "Canvas Red"
  13: "Canvas Green"
  14: "Canvas Blue"
  15: "Canvas Alpha"
  16: "Canvas Hue"
  17: "Canvas Saturation"
  18: "Canvas Lightness"
  19: "Canvas Cyan"
  20: "Canvas Magenta"
  21: "Canvas Yellow"
  22: "Canvas Black"
  23: "Color Red"
  24: "Color Green"
  25: "Color Blue"
  26: "Color Alpha"
  27: "Color Hue"
  28: "Color Saturation"
  29: "Color Lightness"
  30: "Background Red"
  31: "Background Green"
  32: "Background Blue"
  33: "Background Alpha"
  34: "Background Hue"
  35: "Background Saturation"
  36: "Background Lightness"
  38: "="
  39: "+"
  40: "-"
  41: "*"
  42: "/"
  43: "+="
  44: "-="
  45: "*="
  46: "/="
  47: ";"
  48: ","
  49: "("
  50: ")"
  51: "x"
  52: "y"
  53: "Pixel Noise"
  54: "Column Noise"
  55: "Row Noise"
  56: "Min"
  57: "Max"
  58: "Power"
  59: "Log"
  60: "Exp"
  61: "Sin"
  62: "Cos"
  63: "Mix"
  64: "Swap"
  65: "Sqrt"
  66: "Sine Wave"
  67: "Cosine Wave"
  68: "Step"
  69: "Atan"
  70: "Clamp"
  71: "Turn"
  72: "Row Remap"
  73: "Abs"
  74: "0"
  75: "1"
  76: "1/2"
  77: "1/3"
  78: "2/3"
  79: "1/4"
  80: "3/4"
  81: "0.1"
  82: "0.2"
  83: "0.3"
  84: "0.4"
  85: "0.6"
  86: "0.7"
  87: "0.8"
  88: "0.9"
  89: "Paper Grain"
  90: "Distance"
  91: "Angle"
  92: "2"
  93: "3"
  94: "4"
  95: "Var 1"
  96: "Var 2"
  97: "Var 3"
  98: "Var 4"
  99: "Var 5"
  100: "Var 6"
  101: "Var 7"
  102: "Var 8"
  103: "Var 9"
  104: "Fraction"
}

# Help documents opened from the frame window's help commands.
strings 601 "Help Documents" {
  2: "Help/getting_started.html"
  3: "Help/whats_new.html"
  5: "Help/support.html"
  6: "Help/welcome.html"
  7: "Help"
  12: "QuickGuide"
}

# Menu texts that change with the state of the document; item 1 is the brush lab document's name.
strings 800 "View Texts" {
  1: "Brush Lab"
  3: "Show Tracing Paper"
  4: "Hide Tracing Paper"
  5: "Show Impasto"
  6: "Hide Impasto"
  26: "Making brush pictures"
}

# Why the text-script compiler refused a line, by failure number: show_message_alert(10, n). ^0 is the
# number of the refused line; ^1 is the word that was expected and ^2 the word found instead.
strings 10 "Script Compile Messages" {
  1: "Line ^0 of the script does not begin with a command name."
  2: "Line ^0 of the script names a command that does not exist."
  6: "Line ^0 of the script ends where a value is expected."
  7: "Line ^0 of the script holds a number that cannot be read."
  8: "Line ^0 of the script ends where a text in double quotes is expected."
  9: "Line ^0 of the script holds a text without its opening or closing double quote."
  12: "Line ^0 of the script goes on after its last value."
  13: "Line ^0 of the script gives a negative percentage."
  14: "Line ^0 of the script needs \"checked\" or \"unchecked\"."
  17: "Line ^0 of the script lacks the word \"^1\"."
  18: "Line ^0 of the script has \"^2\" where \"^1\" is expected."
  19: "The script ends before line ^0, which the command above needs."
  20: "Line ^0 of the script begins with \"^2\" where the command above needs a line beginning with \"^1\"."
  21: "There is not enough memory to compile line ^0 of the script."
  23: "Line ^0 of the script holds a pen point outside a stroke: it must follow \"stroke_start\"."
  24: "The stroke that begins on line ^0 of the script has pen points but no \"stroke_end\"."
  25: "Line ^0 of the script gives a name longer than 63 characters."
  26: "Line ^0 of the script nests holes more than 64 levels deep."
}

# Start-up failures: show_message_alert(9876, n).
strings 9876 "Start-up Messages" {
  1: "The palette definitions could not be loaded."
  2: "The script commands could not be registered."
  3: "There is not enough memory for the compositing buffers."
  4: "The program could not start."
  5: "There is not enough memory for the document buffers."
  6: "There is not enough memory for the sampling buffers."
  7: "There is not enough memory for the selection tools."
  8: "The brush engine could not be started."
  9: "The script scanner could not be started."
  10: "There is not enough memory for the shape buffers."
  11: "There is not enough memory for the shape selection buffer."
  12: "The user support folder could not be set up."
  13: "The preferences file could not be read. It has been kept as \"^0\" and a new one made."
}

# Sizes of the interface fonts: items 12 and 13 are read as numbers.
strings 16031 "UI Fonts" {
  12: "8"
  13: "10"
}

# The standard alert: its text is the message shown (parameter text 0 carries it).
# Formats of alerts that show a four-character code: the code's four characters, least significant first.
strings 25 "Code Alerts" {
  1: "Shape %d"
  2: "Rectangle %d"
  3: "Oval %d"
  4: "Path %d"
  7: "Blend %d"
  8: "A plug-in asked for something this program does not provide (code '%c%c%c%c'). "
}

strings 27 "Plug-in Messages" {
  3: "The function \"%s\" is not available."
}

# The script library's own failures: show_script_alert(n).
strings 32 "Script Library Messages" {
  2: "There is not enough memory to open the script library."
  3: "The script library is damaged: it claims more blocks than it can hold."
  4: "There is not enough memory to read the script library."
  5: "The script library could not be read."
  6: "The script library is damaged: its table of scripts does not fit the file."
  7: "The script library is damaged: it lists more scripts than it has room for."
  8: "The script library is damaged: its table of links does not fit the file."
  9: "The script library is damaged: its tables are out of place."
  11: "The script library is damaged: a script's block is out of place."
  12: "The script library is damaged: a script's entry is out of place."
  13: "The script library is full: no room is left for another block."
  14: "The script library is damaged: a script's blocks are not linked properly."
  15: "A script in the library ends before the place asked for."
  16: "The script library cannot be written."
  17: "The script holds a long value for a setting that has no long value."
  18: "The script holds a short value for a setting that has no short value."
  19: "The script holds a command this program does not know."
  20: "A command of the script could not be read."
  21: "The script library could not store the whole recording: the file is full or refused a block. The script keeps what was stored before."
  25: "The selected commands do not follow one another: only the first run of them was copied."
}

# Names of script commands in the script list, by opcode; a command written with its second name
# takes it from list 26.
strings 22 "Script Command Names" {
  1: "Stroke Start"
  2: "Pnt"
  3: "Stroke End"
  4: "Variant"
  7: "Background Color"
  8: "Texture"
  9: "Motion Blur"
  10: "Enforce Printables"
  11: "Start Time"
  12: "End Time"
  13: "Artist Name"
  15: "Apply Screen"
  16: "Apply Surface Texture"
  17: "Adjust Dye Concentration"
  18: "Color Overlay"
  19: "New"
  20: "Sharpen"
  21: "Soften"
  22: "Highpass"
  23: "Posterize"
  24: "Negative"
  25: "Rectangle Selection"
  26: "Frisket Selection"
  27: "Clear Friskets"
  28: "Frisket Draw Mode"
  29: "Show Marquee"
  30: "Deselect"
  31: "Float Selection"
  32: "Float Move"
  33: "Delete Floating Selection"
  34: "Drop Floating Selection"
  35: "Undo"
  36: "Fade"
  37: "Cut"
  38: "Copy"
  39: "Paste"
  40: "Paste Into New Picture"
  41: "Clear"
  42: "New Tool"
  43: "Distort"
  44: "Rotate"
  45: "Flip Vertical"
  46: "Flip Horizontal"
  47: "Playback Session"
  48: "Fill"
  49: "Delete"
  50: "Equalize"
  51: "Paint Bucket Options"
  52: "Paint Bucket Click"
  54: "Playback Reference Rectangle"
  55: "Open"
  56: "Clone Open"
  57: "Close"
  58: "Clone"
  59: "Change File"
  60: "Blobs"
  61: "Apply Marbling"
  62: "Apply Lighting"
  63: "Glass Distortion"
  65: "Dry"
  66: "Enforce Video Legal"
  67: "Brightness Contrast"
  68: "Stroke Record"
  69: "Stroke Playback"
  70: "Stroke Stop Playback"
  71: "Stroke Playback"
  72: "Auto Playback"
  73: "Auto Clone"
  74: "Grid Paper"
  75: "Seed Fill Data"
  76: "Set Clone Source"
  77: "Plugin Filter"
  78: "Scale Selection"
  79: "Resize Image"
  80: "View Rot Angle"
  81: "Instruction String"
  86: "Grain Position"
  87: "Annotation"
  88: "Paint Bucket Limit Rect"
  89: "Drop Command"
  90: "Floating Select"
  91: "Floating Name And Options"
  92: "Floating Close Group"
  93: "Floating Ungroup Items"
  94: "Floating Send To Back"
  95: "Floating Backward One"
  96: "Floating Duplicate Selection"
  97: "Floating Feather"
  98: "Floating Opacity"
  99: "Floating Background Masking"
  100: "Drop All"
  101: "Floating Restore Frisket"
  102: "Portfolio Change"
  103: "Portfolio Place"
  104: "Generate Selection"
  105: "Start Random"
  106: "Auto Brushwork"
  107: "Gradation"
  108: "Weaving"
  109: "Color Select"
  110: "Adjust Colors"
  111: "Adjust Selected Colors"
  112: "Feather Selection"
  113: "Image Warp"
  114: "Load Nozzle"
  115: "Fill 3"
  116: "Paint Bucket Options 3"
  117: "Paint Bucket Click 3"
  118: "New Color Set"
  119: "Add Color"
  120: "Capture Gradation"
  121: "Gradation Options"
  122: "Open Color Set"
  123: "Weaving Draft"
  124: "Capture Brush"
  125: "Express In Image"
  126: "Posterize Using Color Set"
  127: "Super Soften"
  128: "Capture Pattern"
  129: "Define Pattern"
  130: "Create Drop Shadow"
  132: "Is Gessary 3"
  133: "Color Set Square Store"
  134: "Trim"
  135: "Canvas Size"
  136: "Collapse"
  139: "New 3"
  140: "Save"
  141: "Save As"
  142: "Clear The Mask"
  143: "Invert The Mask"
  144: "Shift Pattern"
  145: "Opac Fill 3"
  146: "Make Fractal Texture"
  148: "New Express In Image"
  149: "Express Texture"
  150: "Floater Move"
  153: "Diffuse"
  154: "Redo"
  156: "New Apply Surface Texture"
  157: "Lay Tiles"
  158: "Erase Tiles"
  159: "Color Tiles"
  160: "Init Mosaic"
  161: "Grout Color Change"
  162: "Nozzle Change"
  163: "Pattern Change"
  164: "Variant Body"
  165: "Paper Body"
  166: "Gradation Body"
  167: "Pattern Body"
  168: "Weave Body"
  169: "Nozzle Body"
  170: "Floater Body"
  171: "Save As Eps"
  172: "Align"
  173: "Make Compound Path"
  174: "Release Compound Paths"
  175: "Convert To Selection"
  176: "Make Shape"
  177: "Delete Text Character"
  178: "Type Text Character"
  179: "Place"
  183: "Set Transform"
  184: "Free Transform"
  185: "Commit Transform"
  187: "Quick Curve Data"
  188: "Quick Curve Close"
  189: "Pen Point"
  191: "Control Point Wing Change"
  192: "Delete Back"
  193: "Curve Move"
  194: "Corner Click"
  195: "Convert To Floater"
  196: "Control Point Move"
  197: "Delete Control Points"
  198: "Control Point Add"
  199: "Control Point Sub"
  200: "Scissors Click"
  201: "Join"
  202: "Duplicate Shapes"
  203: "Adjust Shape Handles"
  204: "Rotate Shapes"
  205: "Skew Shapes"
  206: "Average Points"
  207: "Shape Fill Color"
  208: "Shape Stroke Color"
  209: "Blend"
  210: "Shape Fill"
  213: "Shape Linewidth"
  214: "Set Shape Attr"
  217: "Full Selection Path"
  218: "Item Selection Path"
  219: "View Mask"
  220: "Correct Colors"
  221: "Quick Warp"
  222: "Reset Mosaic"
  223: "Rerender Mosaic"
  224: "Render Tiles Into Mask"
  225: "Respect Edge"
  226: "Alloc Fd"
  227: "Set Def Shape Attr"
  228: "Set Duplicate Transform"
  229: "Convert To Shape"
  230: "Revert"
  233: "Place Path"
  236: "Path Body"
  237: "Sub Tool"
  238: "Path Library Change"
  253: "Pattern Options"
  254: "Clone Click"
  255: "Control Point Scan"
  256: "Floater List Attributes"
  257: "Variable Blur Concentration"
  258: "Zoom Blur"
  259: "Path Blur"
  260: "Maze"
  261: "Place Elements"
  263: "Script Version Number"
  265: "Crop"
  266: "Paint Bucket Options 5"
  267: "Magic Wand Down"
  268: "Magic Wand Options"
  269: "New Mask"
  270: "Delete Mask"
  271: "Load Selection"
  272: "Save Selection"
  273: "Copy Mask"
  274: "Copy Mask To Floater"
  275: "Pop Art"
  276: "Custom Tile"
  277: "Clone Src Add"
  278: "Clone Dest Add"
  279: "Invert Selection"
  282: "Select Mask"
  284: "Commit To Floater"
  285: "Transform Selection"
  286: "Clone Move"
  287: "Plugin Method"
  288: "Create Floater"
  289: "Toggle Pattern"
  290: "Mask Attributes"
  291: "Translate Selection"
  292: "Revert To Original"
  293: "Incremental Frisket Selection"
  294: "Set Paper Color"
  295: "Pnt6"
  297: "Impasto Lighting"
  298: "Impasto Toggle"
  299: "Clear Impasto"
  301: "Check Out Nozzle"
  302: "Check Out Pattern"
  303: "Woodcut"
  304: "Image Processor"
  305: "Distress"
  306: "Spot Color"
  307: "Create New Water Color Layer"
  308: "Create New Liquid Ink Layer"
  309: "Text Create"
  310: "Text Char"
  311: "Text Delete"
  312: "Text To Layers"
  313: "Text To Shapes"
  314: "Text Parameter Change"
  315: "Text Curve Change"
  316: "Text Cut"
  317: "Text Paste"
  318: "Text Clear"
  319: "Restore Current Variant"
  320: "Wind Direction"
  321: "Dry Water Color Layer"
  322: "Wet Entire Water Color Layer"
  323: "Load Background Into Water Color Layer"
  324: "Diffuse Water Color Layer"
  325: "Liquid Ink Options"
  326: "Sketch"
  327: "Remove Selection"
  328: "Reselect"
  329: "New Layer Mask"
  330: "Delete Layer Mask"
  331: "Apply Layer Mask"
  332: "New Layer Mask From Trans"
  333: "Load Selection From Layer"
  334: "Pnt9"
  336: "Quick Clone"
  337: "Flip Canvas Horizontal"
  338: "Flip Canvas Vertical"
  339: "Canvas Rotate"
}

# Names of the settings that value tokens set, by value slot.
strings 23 "Script Value Names" {
  1: "Penetration Slider"
  2: "Concentration Slider"
  3: "Method"
  4: "Grain Inverted"
  7: "Scale Slider"
  8: "Jitter Slider"
  9: "Advance Slider"
  10: "Min Advance Slider"
  11: "N Multi Slider"
  12: "Resaturation Slider"
  13: "Bleed Slider"
  14: "Clone Jitter Amount Slider"
  15: "Clone Jitter Time Slider"
  16: "Wet Fringe Slider"
  17: "Multiple Bristles"
  18: "Use Clone Color"
  19: "Expression Palette Radius"
  20: "Expression Palette Jitter"
  21: "Expression Palette Penetration"
  22: "Expression Palette Concentration"
  23: "Expression Palette Color"
  24: "Expression Palette Angle"
  25: "Size Slider"
  26: "Plus Or Minus Size Slider"
  27: "Percent Of Size Slider"
  28: "Base Angle Slider"
  29: "Delta Angle Slider"
  30: "Angle Delta Slider"
  31: "Thinness Slider"
  32: "Brush Tip"
  33: "Build"
  34: "Value Variability Slider"
  35: "Hue Variability Slider"
  36: "Saturation Variability Slider"
  37: "New Brush Model"
  38: "Spread Bristles"
  39: "Edge Soften"
  41: "Contact Slider"
  42: "Bristle Scale Slider"
  43: "Turn Angle Slider"
  44: "Resat Taper Slider"
  45: "Random Grain"
  46: "Random Cloning"
  47: "Expression Palette Resaturation"
  48: "Expression Palette Bleed"
  49: "Post Diffuse Slider"
  50: "Mask Threshold Slider"
  51: "Delay"
  52: "Rank 1"
  53: "Rank 2"
  54: "Rank 3"
  55: "Use Brush Grid"
  56: "Add To Mask"
  57: "Dab Type"
  58: "Stroke Type"
  59: "Thickness Slider"
  60: "Clumpiness Slider"
  61: "Hair Scale Slider"
  62: "Scale Size Slider"
  63: "Transparent Mask"
  64: "Mask Color"
  65: "Show Selection Marquee"
  66: "Drop With Mask"
  67: "H Scale Slider"
  68: "V Scale Slider"
  69: "H Thick Slider"
  70: "V Thick Slider"
  71: "Fiber Type"
  72: "Put Color"
  73: "Get Color"
  74: "Compositing Method"
  75: "Nozzle Scale Slider"
  76: "Pattern Scale Slider"
  77: "Printable Colors Only"
  78: "Clone Type"
  79: "Obey Source Selection"
  80: "Copy Source Selection"
  81: "4 Pt Tiling"
  82: "Expression Palette Feature Size"
  83: "Expression Palette Flow"
  84: "Two Dimensional Well"
  85: "Expression Size Invert"
  86: "Expression Jitter Invert"
  87: "Expression Opacity Invert"
  88: "Expression Grain Invert"
  89: "Expression Color Invert"
  90: "Expression Angle Invert"
  91: "Expression Resaturation Invert"
  92: "Expression Bleed Invert"
  93: "Expression Feature Size Invert"
  94: "Expression Flow Invert"
  95: "Spread Slider"
  96: "Min Spread Slider"
  97: "Flow Slider"
  98: "Min Flow Slider"
  99: "Mouse Pressure Slider"
  100: "Mouse Tilt Slider"
  101: "Mouse Bearing Slider"
  102: "Mouse Wheel Slider"
  103: "Feature Size Slider"
  104: "Damping Slider"
  105: "Max Size Slider"
  106: "Min Radius Fraction Slider"
  107: "Brush Source"
  108: "Color Variability Type"
  109: "Continuous Time Deposition"
  110: "Direction Slider"
  111: "N Multi Slider"
  112: "Impasto Depth Slider"
  113: "Impasto Smoothing Slider"
  114: "Expression Palette Depth"
  115: "Expression Depth Invert"
  116: "Expression Rank 1 Invert"
  117: "Expression Rank 2 Invert"
  118: "Expression Rank 3 Invert"
  119: "Impasto Draw To"
  120: "Impasto Depth Method"
  121: "Impasto Invert"
  122: "Impasto Negative Depth"
  123: "Impasto Plow Slider"
  124: "Paper Contrast Slider"
  125: "Paper Brightness Slider"
  126: "Auto Select Layer"
  127: "Preserve Transparency"
  128: "Depth Compositing Method"
  129: "Pick Up Underlying Color"
  130: "Smoothness Slider"
  131: "Volume Slider"
  132: "Min Volume Slider"
  133: "Liquid Ink Type"
  134: "Min Feature Size Slider"
  135: "Expression Palette Volume"
  136: "Expression Volume Invert"
  137: "Random Volume Slider"
  138: "Random Size Slider"
  139: "Bristle Fraction Slider"
  140: "Bristle Random Volume Slider"
  141: "Bristle Random Size Slider"
  142: "Wetness Slider"
  143: "Pickup Slider"
  144: "Dry Rate Slider"
  145: "Evaporation Threshold Slider"
  146: "Diffusion Amount Slider"
  147: "Capillary Factor Slider"
  148: "Grain Soak In Slider"
  149: "Diffuse Direc Amount Slider"
  150: "Diffuse Accurate"
  151: "Directional Grain"
  152: "Direction Angle Slider"
  153: "Direction Bleed Slider"
  154: "Direction Color Slider"
  155: "Direction Depth Slider"
  156: "Direction Feature Slider"
  157: "Direction Flow Slider"
  158: "Direction Grain Slider"
  159: "Direction Jitter Slider"
  160: "Direction Opacity Slider"
  161: "Direction Rank Slider"
  162: "Direction Resaturation Slider"
  163: "Direction Size Slider"
  164: "Direction Volume Slider"
  165: "Mixer Brush Size Slider"
  166: "Multi Color Brush Loading"
  167: "Delayed Diffuse"
  168: "Oil Load Slider"
  169: "Oil Viscosity Slider"
  170: "Oil Blend Slider"
  171: "Oil Bristling Slider"
  172: "Oil Clumpiness Slider"
  173: "Oil Trailoff Slider"
  174: "Oil Wetness Slider"
  175: "Boost Slider"
  176: "Subtractive Color"
  177: "Dirty Mode"
  178: "Oil Brush Tip"
}

# The second names of the commands that have two, by opcode.
strings 26 "Script Command Second Names" {
  7: "Color"
  29: "Hide Marquee"
  30: "Sel None"
  32: "Float Move Delta"
  49: "Delete Btn"
  55: "Gessary5 Open"
  92: "Floating Open Group"
  93: "Floating Group Items"
  94: "Floating Bring To Front"
  95: "Floating Forward One"
  99: "Floating Item Masking"
  104: "Generate Mask"
  109: "Color Mask"
  112: "Feather Mask"
  288: "Create Water Color"
}

# Parameter names of the script list's outline; a choice's texts follow its name.
strings 24 "Parameter Names" {
  4: "Source X"
  5: "Source Y"
  6: "Destination X"
  7: "Destination Y"
  15: "Clone Color"
  19: "Distortion Amount"
  21: "variability"
  55: "Angle"
  62: "Opacity"
  63: "Model"
  64: "Like dye"
  65: "Like paint"
  71: "Brightness"
  72: "Contrast"
  74: "p0X"
  75: "p0Y"
  76: "p1X"
  77: "p1Y"
  78: "p2X"
  79: "p2Y"
  80: "p3X"
  81: "p3Y"
  82: "Top"
  83: "Left"
  84: "Bottom"
  85: "Right"
  86: "Oversampled"
  93: "File Name"
  99: "Fill With"
  100: "Gradient"
  101: "Clone Source"
  102: "Weave"
  103: "Inverted"
  104: "Amount"
  106: "Horizontal"
  107: "Vertical"
  108: "Opacity"
  109: "Entire Image"
  110: "Black Point"
  111: "White Point"
  112: "Gamma"
  113: "Gamma Width"
  120: "Feather"
  125: "Edge"
  126: "Power"
  127: "Feature Size"
  128: "Softness"
  134: "Bias"
  148: "Fields"
  149: "Field type 0"
  150: "Field type 1"
  151: "Field type 2"
  152: "X"
  153: "Y"
  154: "Horizontal Offset"
  155: "Vertical Offset"
  156: "Radius"
  180: "Threshold"
  181: "Grain"
  182: "Contrast"
  183: "Radius"
  184: "Highlight"
  185: "Shadow"
  186: "Angle"
  187: "Thinness"
  191: "Exposure"
  192: "Ambient red"
  193: "Ambient green"
  194: "Ambient blue"
  195: "Number of lights"
  196: "Light x"
  197: "Light y"
  198: "Light distance"
  199: "Light direction x"
  200: "Light direction y"
  201: "Light direction z"
  202: "Light spread"
  203: "Light brightness"
  204: "Light colour"
  205: "Spacing"
  206: "Offset"
  207: "Vertical"
  208: "Horizontal"
  209: "Pull"
  210: "Waviness"
  211: "Wavelength"
  212: "Phase"
  213: "Quality"
  214: "Hue range"
  215: "Hue softness"
  216: "Saturation range"
  217: "Saturation softness"
  218: "Value range"
  219: "Value softness"
  220: "Reference colour"
  221: "Invert"
  222: "Hue"
  223: "Saturation"
  224: "Value"
  231: "Scale"
  237: "Year"
  238: "Month"
  239: "Day"
  240: "Hour"
  241: "Minute"
  242: "Second"
  243: "Day of the Week"
  244: "Artist"
  245: "Script Name"
  246: "Random Seed"
  247: "Instructions"
  248: "View Rotation"
  255: "Add Top"
  256: "Add Left"
  257: "Add Bottom"
  258: "Add Right"
  259: "Shadow X Offset"
  260: "Shadow Y Offset"
  261: "Collapse"
  262: "Opacity"
  263: "Radius"
  264: "Angle"
  265: "Thinness"
  # The surface texture's values, and names the stored effect settings share.
  289: "Light Direction"
  297: "Threshold"
  303: "Amount"
  304: "Picture"
  305: "Shine"
  306: "Exposure"
  308: "Brightness"
  309: "Concentration"
  310: "Direction X"
  311: "Direction Y"
  312: "Direction Z"
  313: "Red"
  314: "Green"
  315: "Blue"
  316: "Shiny"
  317: "Reflection"
  318: "Softness"
  319: "Inverted"
  320: "Direction"
  352: "perspective"
  353: "count"
  354: "ramp_kind"
  355: "color_space"
  356: "arc_length"
  357: "align_starts"
  385: "Maximum"
  386: "Minimum"
  402: "Behind"
  407: "tolerance"
  408: "feather"
  409: "antialias"
  414: "Grout Color"
  415: "Use Grout"
  416: "Blur Radius"
  417: "Blur Passes"
  418: "Thickness"
  419: "Brick Width"
  420: "Brick Height"
  426: "sel_style"
  446: "Script Version"
  450: "Black edge"
  451: "Erosion edge"
  452: "Heaviness"
  454: "Color edge"
  455: "Erosion time"
  456: "Number of colours"
  459: "Amount"
  460: "Operation"
  461: "Smoothing"
  462: "Variance"
  463: "Threshold"
  464: "Output black"
  465: "Output colour"
  466: "Highlight"
  467: "Shadow"
  468: "Hue weighting"
  469: "Distance weighting"
  470: "Saturation weighting"
  471: "Lightness weighting"
  472: "Aperture Type"
  473: "Sharpen Red"
  474: "Sharpen Green"
  475: "Sharpen Blue"
  476: "Edge Size"
  477: "Edge Amount"
  478: "Colour source"
  481: "Match colour"
  482: "Fill colour"
  507: "Clear Image"
  508: "Tracing Paper"
  509: "Switch Brush"
  601: "Warp type 0"
  602: "Warp type 1"
  603: "Warp type 2"
  604: "Warp type 3"
  605: "Warp type 4"
  606: "Warp Power"
  607: "Angle Factor"
  608: "Samples"
}

# The progress window of long operations: the message (parameter text 3), a hint, and item 3 the track
# the marker moves along.
dialog 99 "Progress" {
  bounds 0 0 84 260
  title "Working"
  text "^3" 10 12 30 248
  text "Press Esc to stop." 30 12 46 248
  user 56 20 68 240
}

alert 6 "Message" {
  kind stop
  button "OK"
  text "^0"
}

# The Layers card's caution icon: the current brush does not paint on the current layer as it would on a
# layer of the method it needs.
alert 226 "Brush Caution" {
  kind caution
  button "OK"
  text "The current layer's composite method is not the one this brush needs, so the brush will not paint as expected on it. Change the layer's method on the Layers palette, or choose another brush."
}

alert 225 "Brush Caution (Plug-in)" {
  kind caution
  button "OK"
  text "This brush works on layers of one composite method only, and the current layer has another, so the brush will not paint as expected on it. Change the layer's method on the Layers palette, or choose another brush."
}

# Saving as a Photoshop document while a selection that is not made of paths is active.
alert 209 "Photoshop Selection" {
  kind caution
  button "Save"
  button "Cancel"
  text "The current selection cannot be kept in a Photoshop document. Save the document without it?"
}

alert 3 "Build Brush" {
  kind caution
  button "Build"
  button "Cancel"
  text "The brush has to be built before it can be kept. Build it now?"
}

alert 28 "Replace Variant" {
  kind caution
  default 2
  button "Replace"
  button "Cancel"
  text "^0: a variant of this name already exists in this category. Replace it?"
}

alert 31 "Delete Variant" {
  kind caution
  default 2
  button "Delete"
  button "Cancel"
  text "^0: delete the variant \"^1\" of \"^2\"? ^3"
}

alert 8 "Replace Category Icon" {
  kind caution
  default 2
  button "Replace"
  button "Cancel"
  text "^0: this category already has an icon. Replace it?"
}

dialog 152 "Missing Item" {
  bounds 160 200 290 620
  title "Missing Item"
  button "Continue" 90 330 114 410
  button "Stop" 90 240 114 320
  text "" 14 16 80 410 disabled
}

dialog 7 "Brush Name" {
  bounds 160 200 270 520
  title "Save Variant"
  button "OK" 74 230 98 310
  button "Cancel" 74 140 98 220
  edit "" 40 16 56 310
  text "Name of the variant:" 12 16 30 310 disabled
}

alert 34 "Revert" {
  kind caution
  default 2
  button "Revert"
  button "Cancel"
  text "Revert to the last saved version of \"^0\"? Changes made since will be lost."
}

alert 83 "Replace Script" {
  kind caution
  default 2
  button "Replace"
  button "Cancel"
  text "A script named \"^0\" already exists. Replace it?"
}

alert 95 "Replace Look" {
  kind caution
  default 2
  button "Replace"
  button "Cancel"
  text "A look named \"^0\" already exists. Replace it?"
}

alert 131 "Replace Item" {
  kind caution
  button "Replace"
  button "Cancel"
  text "An item named \"^0\" already exists. Replace it?"
}

# The numeric rectangle: top and left, then height and width (size) or bottom and right (corners).
dialog 160 "Nozzle Description" {
  bounds 120 160 400 520
  title "Image Hose Nozzle"
  button "OK" 236 268 260 348
  button "Cancel" 236 176 260 256
  edit "" 44 150 60 210
  edit "" 72 150 88 210
  edit "1" 108 150 124 210
  edit "1" 136 150 152 210
  edit "1" 164 150 180 210
  edit "1" 192 150 208 210
  text "Describe the items this picture holds:" 12 16 32 348 disabled
  text "Item width:" 44 16 60 146
  text "Item height:" 72 16 88 146
  text "pixels" 44 216 60 300
  text "pixels" 72 216 88 300
  text "Number of ranks:" 108 16 124 146
  text "Items in rank 1:" 136 16 152 146
  text "items" 136 216 152 300
  text "Items in rank 2:" 164 16 180 146
  text "items" 164 216 180 300
  text "Items in rank 3:" 192 16 208 146
  text "items" 192 216 208 300
}

alert 136 "Load Nozzle" {
  kind note
  default 1
  button "Load Nozzle"
  button "Cancel"
  text "An image hose brush paints with the items of a nozzle picture. Load a nozzle now?"
}

# The GIF options of Save As and of a frame stack's GIF animation: the colours, dithering, the
# transparency of the unselected area with its threshold slider (item 17) and interlacing, the preview
# drawn in item 3, for single images the colour count pop-up (item 40), and for animations (items 22 to
# 31) the frame delay, disposal and looping.
dialog 194 "GIF Options" {
  bounds 60 100 480 640
  title "GIF Options"
  button "OK" 380 448 404 528
  button "Cancel" 380 356 404 436
  user 36 300 324 528
  radio "4 colours" 36 16 52 140
  radio "8 colours" 56 16 72 140
  radio "16 colours" 76 16 92 140
  radio "32 colours" 96 16 112 140
  radio "64 colours" 116 16 132 140
  radio "128 colours" 136 16 152 140
  radio "256 colours" 156 16 172 140
  radio "Colour set" 176 16 192 140
  radio "No dithering" 36 150 52 290
  radio "Dithering" 56 150 72 290
  checkbox "Transparent" 96 150 112 290
  radio "Grey" 116 166 132 290
  radio "Background" 136 166 152 290
  user 206 16 222 290
  checkbox "Interlaced" 176 150 192 290
  text "Colours:" 12 16 30 140 disabled
  text "Preview:" 12 300 30 528 disabled
  text "" 12 150 30 290 disabled
  text "Frame delay:" 240 16 256 110
  edit "0" 240 114 256 164
  text "1/100 s" 240 170 256 290 disabled
  radio "No disposal" 266 16 282 150
  radio "Leave in place" 286 16 302 150
  radio "Restore background" 306 16 322 150
  radio "Restore previous" 326 16 342 150
  checkbox "Loop" 266 160 282 290
  edit "0" 286 176 302 226
  text "times (0: forever)" 306 160 322 290 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "" 0 0 0 0 disabled
  text "Colour count:" 244 16 260 110 disabled
  text "" 0 0 0 0 disabled
  popup 177 240 114 262 290
}

# A plug-in's preview of a picture reduced for a GIF file, in item 2.
dialog 195 "GIF Preview" {
  bounds 80 140 440 560
  title "GIF Preview"
  button "OK" 320 324 344 404
  user 16 16 304 404
}

# The single-image GIF options' colour count (item 40 of dialog 194): item k gives 2^k colours.
menu 177 "GIF Colours" {
  item "2 colours"
  item "4 colours"
  item "8 colours"
  item "16 colours"
  item "32 colours"
  item "64 colours"
  item "128 colours"
  item "256 colours"
}

# The EPS options of an EPS file set: hexadecimal data (item 3), leaving out the language level comment
# (4), two stored options (5, 7), the white background (6, dimmed), the spot type (pop-up 9 of menu 98,
# titled by 8) and the composite preview: none, grey or colour (radio buttons 11 to 13, titled by 10).
dialog 79 "EPS Options" {
  bounds 100 160 360 520
  title "EPS Options"
  button "OK" 220 268 244 348
  button "Cancel" 220 176 244 256
  checkbox "Hex data" 16 16 32 200
  checkbox "Leave out the language level" 36 16 52 340
  checkbox "Keep halftone screens" 56 16 72 340
  checkbox "White background" 76 16 92 340
  checkbox "Keep transfer functions" 96 16 112 340
  text "Spot type:" 122 16 140 100 disabled
  popup 98 120 104 142 300
  text "Preview:" 150 16 168 200 disabled
  radio "No composite" 170 16 186 120
  radio "Grey composite" 170 124 186 236
  radio "Colour composite" 170 240 186 352
}

menu 98 "Spot Type" {
  item "Round"
  item "Ellipse"
  item "Line"
}

# The JPEG options of Save and Save As: the four presets, the quality and smoothing sliders the program
# draws in items 7 and 8, and the preview it draws in item 15.
dialog 196 "JPEG Options" {
  bounds 90 120 470 600
  title "JPEG Options"
  button "OK" 340 388 364 468
  button "Cancel" 340 296 364 376
  radio "Excellent" 36 16 52 140
  radio "High" 58 16 74 140
  radio "Good" 80 16 96 140
  radio "Fair" 102 16 118 140
  user 132 16 148 300
  user 156 16 172 300
  checkbox "Progressive" 188 16 204 200
  text "Quality:" 12 16 30 140 disabled
  text "Preview:" 12 316 30 468 disabled
  text "Smaller files" 236 16 252 150 disabled
  text "look worse." 254 16 270 150 disabled
  text "" 272 16 288 150 disabled
  user 36 316 324 468
}

# The gradient editor: the ramp with its stop and segment markers the program draws in item 3, the
# transition slider it draws in item 4, and the selected segment's blend (menu 176).
dialog 32 "Gradient Editor" {
  bounds 100 120 330 600
  title "Edit Gradient"
  button "Done" 190 388 214 468
  button "Cancel" 190 296 214 376
  user 16 16 110 464
  user 124 16 140 330
  text "Blend:" 124 16 142 70 disabled
  popup 176 122 74 144 300
  checkbox "Linear" 156 16 172 200
}

# The blend of a gradient editor segment (item 6 of dialog 32): rows 1 to 3 are its modes.
menu 176 "Gradient Blend" {
  item "RGB"
  item "Hue rising"
  item "Hue falling"
}

dialog 221 "Nozzle Scale" {
  bounds 140 180 280 460
  title "Set Nozzle Scale"
  button "OK" 100 188 124 268
  button "Cancel" 100 96 124 176
  text "" 16 130 32 190 disabled
  edit "100" 48 130 64 190
  text "Current scale:" 16 16 32 126 disabled
  text "%" 16 196 32 216 disabled
  text "New scale:" 48 16 64 126
  text "%" 48 196 64 216 disabled
}

dialog 150 "Rectangle" {
  bounds 120 160 300 480
  title "Rectangle"
  button "OK" 140 228 164 308
  button "Cancel" 140 136 164 216
  edit "" 16 80 32 150
  edit "" 48 80 64 150
  edit "" 16 240 32 308
  edit "" 48 240 64 308
  radio "Size" 86 16 102 150
  radio "Corners" 108 16 124 150
  text "Height:" 16 166 32 236
  text "Width:" 48 166 64 236
  text "Top:" 16 16 32 76
  text "Left:" 48 16 64 76
}

alert 140 "Rectangle Outside" {
  kind note
  button "OK"
  text "The rectangle must lie within the picture."
}

# Saving in a format that keeps less than the document holds: Save, or Cancel (Escape) to keep it as it is.
alert 147 "Format Keeps Less" {
  kind caution
  default 1
  button "Save"
  button "Cancel"
  text "^0"
}

alert 146 "Replace File" {
  kind caution
  default 2
  button "Replace"
  button "Save As..."
  button "Cancel"
  text "^0"
}

# Window > Memory Info: the picture store's tiles (in its pool, held, idle) and the memory it may use.
alert 109 "Memory Info" {
  kind note
  button "OK"
  text "The picture store has ^0 tiles in its pool, ^1 of them held and ^2 idle. Memory available to the program: ^3 K."
}

# Brightness/Contrast while tracing paper shows the clone source: button 1 turns tracing paper off first.
alert 81 "Tracing Paper On" {
  kind caution
  default 1
  button "Turn Off"
  button "Cancel"
  text "Tracing paper is on. Turn it off so that the picture shows as it is?"
}

# The name of the JPEG copy that the companion photo program opens: item 3 the name without ".jpg".
dialog 233 "Copy Name" {
  bounds 160 200 270 560
  title "Open a Copy"
  button "OK" 74 270 98 350
  button "Cancel" 74 180 98 260
  edit "" 40 16 56 350
  text "Name of the JPEG copy:" 12 16 30 350 disabled
}

dialog 142 "Guide Options" {
  bounds 140 220 330 560
  title "Guide"
  button "OK" 150 250 174 330
  button "Cancel" 150 160 174 240
  text "Guide at:" 16 16 32 300
  edit "" 40 16 56 120
  text "pixels" 40 130 56 240
  user 72 16 92 60
  checkbox "Locked" 72 80 90 300
  checkbox "Give every guide this colour" 96 80 114 330
  button "Delete All" 150 16 174 110
}

# View > Ruler Options: the rulers' units, item 4 a pop-up of the five units the rulers count in.
dialog 144 "Ruler Options" {
  bounds 160 240 270 520
  title "Ruler Options"
  button "OK" 70 190 94 270
  button "Cancel" 70 100 94 180
  text "Units:" 22 16 38 70
  popup 145 18 76 38 220
}

menu 145 "Ruler Units" {
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
}

# View > Grid Options: the grid's spacing each way (picture pixels) and, item 8, a pop-up of its kinds.
dialog 146 "Grid Options" {
  bounds 150 230 330 530
  title "Grid Options"
  button "OK" 140 210 164 290
  button "Cancel" 140 120 164 200
  text "Horizontal spacing:" 20 16 36 150
  edit "" 20 156 36 236
  text "Vertical spacing:" 50 16 66 150
  edit "" 50 156 66 236
  text "Grid type:" 84 16 100 100
  popup 147 80 106 100 290
}

menu 147 "Grid Type" {
  item "Lines"
  item "Vertical Lines"
  item "Horizontal Lines"
  item "Dots"
}

alert 143 "Delete All Guides" {
  kind caution
  default 2
  button "Delete"
  button "Cancel"
  text "Delete every guide of this document?"
}

alert 210 "Save Changes" {
  kind caution
  button "Save"
  button "Cancel"
  button "Don't Save"
  text "Save changes to \"^0\" before closing?"
}

# Choosing a paper in a networked session whose other users lack it: its record goes round first, and
# that takes long (^0: the session's estimate). Cancel goes back to the paper chosen before.
alert 214 "Slow Paper Transfer" {
  kind caution
  button "Send"
  button "Cancel"
  text "The others in this session do not have this paper, and sending it to them will take a while (estimate: ^0). Send it and choose the paper?"
}

alert 320 "Reset Support Folder" {
  kind caution
  default 2
  button "Reset"
  button "Keep"
  text "Reset the support files to their original contents? Your own brushes, papers and settings kept in the support folder will be removed."
}

# The application menu.
menu 1 "Gessary Sparlite" {
  item "Welcome..."
  item "Help"
}

# Patterns for interface drawing, after the 16-bit count: white, black, grey, light grey, dark grey.
resource 'PAT#' 1 {
  u16 5
  hex "00 00 00 00 00 00 00 00"
  hex "FF FF FF FF FF FF FF FF"
  hex "AA 55 AA 55 AA 55 AA 55"
  hex "88 22 88 22 88 22 88 22"
  hex "77 DD 77 DD 77 DD 77 DD"
}

# Icons of the Layers list ('PXIC'). '.' is transparent.
icon 128 "eye shown" {
  size 15 14
  color "k" 0x000000 color "w" 0xFFFFFF color "b" 0x3060C0
  row "..............."
  row "..............."
  row "..............."
  row ".....kkkkk....."
  row "...kkwwwwwkk..."
  row "..kwwwbbbwwwk.."
  row ".kwwwbbkbbwwwk."
  row "kwwwwbkkkbwwwwk"
  row ".kwwwbbkbbwwwk."
  row "..kwwwbbbwwwk.."
  row "...kkwwwwwkk..."
  row ".....kkkkk....."
  row "..............."
  row "..............."
}
icon 129 "eye hidden" {
  size 15 14
  color "g" 0x808080
  row "..............."
  row "..............."
  row "..............."
  row "..............."
  row "..............."
  row "..............."
  row "gg...........gg"
  row "..gg.......gg.."
  row "....ggggggg...."
  row "...g..g.g..g..."
  row "..g...g.g...g.."
  row "..............."
  row "..............."
  row "..............."
}
icon 130 "lock" {
  size 14 14
  color "k" 0x000000 color "y" 0xD8B040
  row ".....kkkk....."
  row "....k....k...."
  row "...k......k..."
  row "...k......k..."
  row "...k......k..."
  row "..kkkkkkkkkk.."
  row "..kyyyyyyyyk.."
  row "..kyyyyyyyyk.."
  row "..kyyykkyyyk.."
  row "..kyyykkyyyk.."
  row "..kyyyykyyyk.."
  row "..kyyyyyyyyk.."
  row "..kkkkkkkkkk.."
  row ".............."
}
icon 131 "pixel layer" {
  size 14 14
  color "k" 0x000000 color "w" 0xFFFFFF color "r" 0xC04040
  row ".............."
  row ".kkkkkkkkkkkk."
  row ".kwwwwwwwwwwk."
  row ".kwwwwwwwwwwk."
  row ".kwwwwwwrrrwk."
  row ".kwwwwwrrrrwk."
  row ".kwwwwrrrrrwk."
  row ".kwwwrrrrrrwk."
  row ".kwwrrrrrrrwk."
  row ".kwrrrrrrrrwk."
  row ".kwwwwwwwwwwk."
  row ".kwwwwwwwwwwk."
  row ".kkkkkkkkkkkk."
  row ".............."
}
icon 132 "watercolour layer" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kbbbbbk...."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row ".............."
}
icon 133 "liquid ink layer" {
  size 14 14
  color "k" 0x000000
  row "......k......."
  row "......k......."
  row ".....kkk......"
  row ".....kkk......"
  row "....kkkkk....."
  row "....kkkkk....."
  row "...kkkkkkk...."
  row "..kkkkkkkkk..."
  row "..kkkkkkkkk..."
  row "..kkkkkkkkk..."
  row "..kkkkkkkkk..."
  row "...kkkkkkk...."
  row "....kkkkk....."
  row ".............."
}
icon 135 "plug-in layer" {
  size 14 14
  color "k" 0x000000 color "g" 0x40A040
  row ".............."
  row "...k....k....."
  row "...k....k....."
  row "...k....k....."
  row "..kkkkkkkkk..."
  row "..kgggggggk..."
  row "..kgggggggk..."
  row "..kgggggggk..."
  row "...kgggggk...."
  row "....kkkkk....."
  row "......k......."
  row "......k......."
  row "......k......."
  row ".............."
}
icon 136 "text layer" {
  size 14 14
  color "k" 0x000000
  row ".............."
  row ".kkkkkkkkkkkk."
  row ".kkkkkkkkkkkk."
  row ".kk...kk...kk."
  row "......kk......"
  row "......kk......"
  row "......kk......"
  row "......kk......"
  row "......kk......"
  row "......kk......"
  row "......kk......"
  row ".....kkkk....."
  row ".............."
  row ".............."
}
icon 137 "shape layer" {
  size 14 14
  color "k" 0x000000 color "c" 0x60A0E0
  row ".............."
  row ".kkkkkk......."
  row ".kcccck......."
  row ".kcccck......."
  row ".kcccck......."
  row ".kcccckkk....."
  row ".kkkkkk..k...."
  row "......k...k..."
  row ".....k.....k.."
  row ".....k.....k.."
  row ".....k.....k.."
  row "......k...k..."
  row ".......kkk...."
  row ".............."
}
icon 138 "layer mask" {
  size 14 14
  color "k" 0x000000 color "w" 0xFFFFFF color "d" 0x404040
  row ".............."
  row ".kkkkkkkkkkkk."
  row ".kwwwwwwwwwwk."
  row ".kwwwdddwwwwk."
  row ".kwwdddddwwwk."
  row ".kwdddddddwwk."
  row ".kwdddddddwwk."
  row ".kwdddddddwwk."
  row ".kwwdddddwwwk."
  row ".kwwwdddwwwwk."
  row ".kwwwwwwwwwwk."
  row ".kwwwwwwwwwwk."
  row ".kkkkkkkkkkkk."
  row ".............."
}
icon 139 "transformed layer" {
  size 14 14
  color "k" 0x000000 color "r" 0xC04040
  row ".............."
  row "....kkkkkkkkk."
  row "...krrrrrrrk.."
  row "...krrrrrrrk.."
  row "..krrrrrrrk..."
  row "..krrrrrrrk..."
  row ".krrrrrrrk...."
  row ".kkkkkkkkk...."
  row ".............."
  row ".....k..k....."
  row "....k....k...."
  row "...kkk..kkk..."
  row ".............."
  row ".............."
}
icon 140 "pixel layer, first method" {
  size 14 14
  color "k" 0x000000 color "w" 0xFFFFFF color "r" 0xC04040 color "g" 0x808080
  row ".............."
  row ".kkkkkkkkkkkk."
  row ".kwwwwwwwwwwk."
  row ".kwggggwwwwwk."
  row ".kwggggwwwwwk."
  row ".kwggrrrrwwwk."
  row ".kwggrrrrwwwk."
  row ".kwwwrrrrwwwk."
  row ".kwwwrrrrwwwk."
  row ".kwwwwwwwwwwk."
  row ".kwwwwwwwwwwk."
  row ".kwwwwwwwwwwk."
  row ".kkkkkkkkkkkk."
  row ".............."
}
icon 141 "layer inside a layer" {
  size 14 14
  color "k" 0x000000 color "w" 0xFFFFFF color "r" 0xC04040
  row "kkkkkkkkk....."
  row "kwwwwwwwk....."
  row "kwwwwwwwk....."
  row "kwwwwkkkkkkkkk"
  row "kwwwwkwwwwwwwk"
  row "kwwwwkwwwwrrwk"
  row "kwwwwkwwwrrrwk"
  row "kkkkkkwwrrrrwk"
  row ".....kwrrrrrwk"
  row ".....kwwwwwwwk"
  row ".....kwwwwwwwk"
  row ".....kkkkkkkkk"
  row ".............."
  row ".............."
}
icon 142 "group closed" {
  size 14 14
  color "k" 0x000000
  row ".............."
  row ".............."
  row "....k........."
  row "....kk........"
  row "....kkk......."
  row "....kkkk......"
  row "....kkkkk....."
  row "....kkkkk....."
  row "....kkkk......"
  row "....kkk......."
  row "....kk........"
  row "....k........."
  row ".............."
  row ".............."
}
icon 143 "group open" {
  size 14 14
  color "k" 0x000000
  row ".............."
  row ".............."
  row ".............."
  row ".............."
  row "..kkkkkkkkkk.."
  row "...kkkkkkkk..."
  row "....kkkkkk...."
  row ".....kkkk....."
  row "......kk......"
  row ".............."
  row ".............."
  row ".............."
  row ".............."
  row ".............."
}
icon 144 "watercolour layer, wet 1" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kwbbk....."
  row "....kwbbk....."
  row "...kbbbbbk...."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row ".....b.b......"
}
icon 145 "watercolour layer, wet 2" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kwbbk....."
  row "...kwbbbbk...."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row ".....b.b......"
}
icon 146 "watercolour layer, wet 3" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kwbbbbk...."
  row "..kwbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "....b...b....."
}
icon 147 "watercolour layer, wet 4" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kbbbbbk...."
  row "..kwbbbbbbk..."
  row "..kwbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "....b...b....."
}
icon 148 "watercolour layer, wet 5" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kbbbbbk...."
  row "..kbbbbbbbk..."
  row "..kwbbbbbbk..."
  row "..kwbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "...b.....b...."
}
icon 149 "watercolour layer, wet 6" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kbbbbbk...."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kwbbbbbbk..."
  row "..kwbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "...b.....b...."
}
icon 150 "watercolour layer, wet 7" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kbbbbbk...."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kwbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "..b.......b..."
}
icon 151 "watercolour layer, wet 8" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kbbbbbk...."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kwbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row ".....b.b......"
}
icon 152 "watercolour layer, wet 9" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kbbbbbk...."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kwbbbbbbk..."
  row "..kwbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row ".....b.b......"
}
icon 153 "watercolour layer, wet 10" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kbbbbbk...."
  row "..kbbbbbbbk..."
  row "..kwbbbbbbk..."
  row "..kwbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "....b...b....."
}
icon 154 "watercolour layer, wet 11" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kbbbbbk...."
  row "..kwbbbbbbk..."
  row "..kwbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "....b...b....."
}
icon 155 "watercolour layer, wet 12" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kbbbk....."
  row "...kwbbbbk...."
  row "..kwbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "...b.....b...."
}
icon 156 "watercolour layer, wet 13" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kbbbk....."
  row "....kwbbk....."
  row "...kwbbbbk...."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "...b.....b...."
}
icon 157 "watercolour layer, wet 14" {
  size 14 14
  color "k" 0x000000 color "b" 0x4080E0 color "w" 0xFFFFFF
  row "......k......."
  row "......k......."
  row ".....kbk......"
  row ".....kbk......"
  row "....kwbbk....."
  row "....kwbbk....."
  row "...kbbbbbk...."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "..kbbbbbbbk..."
  row "...kbbbbbk...."
  row "....kkkkk....."
  row "..b.......b..."
}

# Cursors ('CURS', and 'crsr' when colours are given): '#' black, 'o' white, '^' the screen inverted,
# '.' transparent; hot is the pointing pixel (v, h). An id without a cursor here shows the arrow.
cursor 2 "cross" {
  hot 7 7
  row ".......o........"
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row ".ooooo.#.ooooo.."
  row "o######.######o."
  row ".ooooo.#.ooooo.."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row ".......o........"
  row "................"
}
cursor 4 "watch" {
  hot 8 8
  row ".....######....."
  row ".....#oooo#....."
  row "....########...."
  row "...##oooooo##..."
  row "..##ooooo#oo##.."
  row "..#oooooo#ooo#.."
  row ".##oooooo#ooo##."
  row ".#ooooooo#oooo#."
  row ".#ooooooo######."
  row ".##oooooooooo##."
  row "..#oooooooooo#.."
  row "..##oooooooo##.."
  row "...##oooooo##..."
  row "....########...."
  row ".....#oooo#....."
  row ".....######....."
}
cursor 140 "pointing finger" {
  hot 0 5
  row ".....##........."
  row "....#oo#........"
  row "....#oo#........"
  row "....#oo#........"
  row "....#oo###......"
  row "....#oo#oo###..."
  row "....#oo#oo#oo##."
  row ".##.#oo#oo#oo#o#"
  row "#oo##oooooooooo#"
  row "#ooo#oooooooooo#"
  row ".#oooooooooooo#."
  row "..#ooooooooooo#."
  row "..#oooooooooo#.."
  row "...#ooooooooo#.."
  row "....#ooooooo#..."
  row "....#########..."
}
cursor 204 "picker" {
  hot 15 0
  row "...........###.."
  row "..........#####."
  row "..........######"
  row "........########"
  row ".......#######.."
  row "......o#####...."
  row ".....o#o###o...."
  row "....o#o..#.o...."
  row "...o#o.....o...."
  row "..o#o..........."
  row ".o#o............"
  row "o#o............."
  row "#o.............."
  row "#..............."
  row "................"
  row "................"
}
cursor 205 "hand" {
  hot 8 8
  row ".......##......."
  row "...##.#oo###...."
  row "..#oo##oo#oo#..."
  row "..#oo##oo#oo#.#."
  row "...#oo#oo#oo##o#"
  row "...#oo#oo#oo#oo#"
  row ".##.#oooooo#oo#."
  row "#oo##ooooooooo#."
  row "#ooo#oooooooo#.."
  row ".#oooooooooooo#."
  row "..#ooooooooooo#."
  row "..#oooooooooo#.."
  row "...#ooooooooo#.."
  row "....#oooooooo#.."
  row ".....#oooooo#..."
  row ".....#oooooo#..."
}
# The selection adjuster's and the selection tools' cursors: scaling by each handle, skewing, adding to and
# taking from the selection, moving, turning and copying friskets.
cursor 116 "scale up right" {
  hot 7 7
  row "................"
  row "..........oooo.."
  row "........ooo##o.."
  row "........o####o.."
  row "........oo##oo.."
  row ".......oo#o#o..."
  row "......oo#oooo..."
  row ".....oo#oo......"
  row "..oooo#oo......."
  row "..o#o#oo........"
  row ".oo##oo........."
  row ".o####o........."
  row ".o##ooo........."
  row ".oooo..........."
  row "................"
  row "................"
}
cursor 117 "scale down right" {
  hot 7 7
  row "................"
  row ".oooo..........."
  row ".o##ooo........."
  row ".o####o........."
  row ".oo##oo........."
  row "..o#o#oo........"
  row "..oooo#oo......."
  row ".....oo#oo......"
  row "......oo#oooo..."
  row ".......oo#o#o..."
  row "........oo##oo.."
  row "........o####o.."
  row "........ooo##o.."
  row "..........oooo.."
  row "................"
  row "................"
}
cursor 118 "scale across" {
  hot 7 7
  row "................"
  row "................"
  row "................"
  row "................"
  row "..ooo......ooo.."
  row ".oo#o......o#oo."
  row "oo#oooooooooo#oo"
  row "o##############o"
  row "oo#oooooooooo#oo"
  row ".oo#o......o#oo."
  row "..ooo......ooo.."
  row "................"
  row "................"
  row "................"
  row "................"
  row "................"
}
cursor 119 "scale down" {
  hot 7 7
  row "......ooo......."
  row ".....oo#oo......"
  row "....oo###oo....."
  row "....o#o#o#o....."
  row "....ooo#ooo....."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "....ooo#ooo....."
  row "....o#o#o#o....."
  row "....oo###oo....."
  row ".....oo#oo......"
  row "......ooo......."
}
cursor 120 "scale down left" {
  hot 7 7
  row "................"
  row "..........oooo.."
  row "........ooo##o.."
  row "........o####o.."
  row "........oo##oo.."
  row ".......oo#o#o..."
  row "......oo#oooo..."
  row ".....oo#oo......"
  row "..oooo#oo......."
  row "..o#o#oo........"
  row ".oo##oo........."
  row ".o####o........."
  row ".o##ooo........."
  row ".oooo..........."
  row "................"
  row "................"
}
cursor 121 "scale from top left" {
  hot 7 7
  row "................"
  row ".oooo..........."
  row ".o##ooo........."
  row ".o####o........."
  row ".oo##oo........."
  row "..o#o#oo........"
  row "..oooo#oo......."
  row ".....oo#oo......"
  row "......oo#oooo..."
  row ".......oo#o#o..."
  row "........oo##oo.."
  row "........o####o.."
  row "........ooo##o.."
  row "..........oooo.."
  row "................"
  row "................"
}
cursor 122 "skew down" {
  hot 7 7
  row "...ooo.........."
  row "..oo#oo........."
  row ".oo###ooooo....."
  row ".o#o#o#oo#o....."
  row ".ooo#oooo#o....."
  row "...o#o..o#o....."
  row "...o#o..o#o....."
  row "...o#o..o#o....."
  row "...o#o..o#o....."
  row ".ooo#oooo#o....."
  row ".o#o#o#oo#o....."
  row ".oo###ooo#ooo..."
  row "..oo#oo#o#o#o..."
  row "...ooooo###oo..."
  row ".......oo#oo...."
  row "........ooo....."
}
cursor 123 "skew across" {
  hot 7 7
  row "................"
  row "..ooo....ooo...."
  row ".oo#o....o#oo..."
  row "oo#oooooooo#oo.."
  row "o############o.."
  row "oo#oooooooo#oo.."
  row ".oo#o....o#ooo.."
  row "..ooo....ooo#oo."
  row "..ooooooooooo#oo"
  row "..o############o"
  row "..ooooooooooo#oo"
  row "...........o#oo."
  row "...........ooo.."
  row "................"
  row "................"
  row "................"
}
cursor 156 "add to the selection" {
  hot 6 6
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o........"
  row "oooooo#ooooooo.."
  row "######o######o.."
  row "oooooo#ooooooo.."
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o....ooo."
  row ".....o#o....o#o."
  row ".....o#o..ooo#oo"
  row ".....ooo..o#####"
  row "..........ooo#oo"
  row "............o#o."
}
cursor 157 "take from the selection" {
  hot 6 6
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o........"
  row "oooooo#ooooooo.."
  row "######o######o.."
  row "oooooo#ooooooo.."
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o........"
  row ".....o#o..oooooo"
  row ".....ooo..o#####"
  row "..........oooooo"
  row "................"
}
cursor 216 "frisket move" {
  hot 7 7
  row "......ooo......."
  row ".....oo#oo......"
  row "....oo###oo....."
  row "....o#o#o#o....."
  row "..ooooo#oooooo.."
  row ".oo#o.o#o..o#oo."
  row "oo#oooo#ooooo#oo"
  row "o##############o"
  row "oo#oooo#ooooo#oo"
  row ".oo#o.o#o..o#oo."
  row "..ooo.o#o..ooo.."
  row "....ooo#ooo....."
  row "....o#o#o#o....."
  row "....oo###oo....."
  row ".....oo#oo......"
  row "......ooo......."
}
cursor 217 "frisket rotate" {
  hot 7 7
  row "................"
  row "....ooooooo....."
  row "...oo#####o....."
  row "..oo#oooo#o....."
  row ".oo#oo..o#o....."
  row ".o#oo...o#o....."
  row ".o#o....oooooo.."
  row ".o#o.......o#o.."
  row ".o#o......oo#o.."
  row ".o#oo.....o#oo.."
  row ".oo#oo...oo#o..."
  row "..oo#ooooo#oo..."
  row "...oo#####oo...."
  row "....ooooooo....."
  row "................"
  row "................"
}
cursor 405 "frisket copy move" {
  hot 0 0
  row "#oo............."
  row "##oo............"
  row "###oo..........."
  row "####oo.........."
  row "#####oo........."
  row "######o........."
  row "######o........."
  row "######o....ooo.."
  row "######o....o#o.."
  row "ooooooo....o#o.."
  row "........oooo#ooo"
  row "........o#######"
  row "........oooo#ooo"
  row "...........o#o.."
  row "...........o#o.."
  row "...........ooo.."
}

cursor 224 "layer move" {
  hot 8 8
  row ".......##......."
  row "......#oo#......"
  row ".....#oooo#....."
  row "....####o###...."
  row "...#...#o#..#..."
  row "..##...#o#..##.."
  row ".#o#####o#####o."
  row "#ooooooooooooooo"
  row ".#o#####o#####o."
  row "..##...#o#..##.."
  row "...#...#o#..#..."
  row "....####o###...."
  row ".....#oooo#....."
  row "......#oo#......"
  row ".......##......."
  row "................"
}
cursor 402 "layer copy move" {
  hot 1 1
  row "o..............."
  row "o#o............."
  row "o##o............"
  row "o###o..........."
  row "o####o.........."
  row "o#####o........."
  row "o######o........"
  row "o###oooo........"
  row "o#o#o....ooo...."
  row "oo.o#o...o#o...."
  row "o..o#o.ooo#ooo.."
  row "....o#oo#####o.."
  row "....oo.ooo#ooo.."
  row ".........o#o...."
  row ".........ooo...."
  row "................"
}
cursor 406 "menu pointer" {
  hot 1 1
  row "o..............."
  row "o#o............."
  row "o##o............"
  row "o###o..........."
  row "o####o.........."
  row "o#####o........."
  row "o######o........"
  row "o###oooo........"
  row "o#o#o..oooooooo."
  row "oo.o#o.o######o."
  row "o..o#o.o#oooo#o."
  row "....o#oo######o."
  row "....o#oo#oooo#o."
  row ".....ooo######o."
  row ".......oooooooo."
  row "................"
}

# The shape point tools: a pen with what a press does to the anchor under it, and the scissors, which
# close while the button is held (the crop tool's inside shows them by turns).
cursor 141 "add point" {
  hot 1 1
  row "ooo............."
  row "o#oo............"
  row "oo#ooo.........."
  row ".o###oo........."
  row ".oo###oo........"
  row "..oo###oo......."
  row "...oo###oo......"
  row "....oo###oo....."
  row ".....oo###o....."
  row "......oo##oooo.."
  row ".......ooooo#o.."
  row ".........ooo#ooo"
  row ".........o#####o"
  row ".........ooo#ooo"
  row "...........o#o.."
  row "...........ooo.."
}
cursor 142 "remove point" {
  hot 1 1
  row "ooo............."
  row "o#oo............"
  row "oo#ooo.........."
  row ".o###oo........."
  row ".oo###oo........"
  row "..oo###oo......."
  row "...oo###oo......"
  row "....oo###oo....."
  row ".....oo###o....."
  row "......oo##o....."
  row ".......oooo....."
  row ".........ooooooo"
  row ".........o#####o"
  row ".........ooooooo"
  row "................"
  row "................"
}
cursor 147 "convert point" {
  hot 1 1
  row "ooo............."
  row "o#oo............"
  row "oo#ooo.........."
  row ".o###oo........."
  row ".oo###oo........"
  row "..oo###oo......."
  row "...oo###oo......"
  row "....oo###oo....."
  row ".....oo###o....."
  row "......oo##oooo.."
  row ".......ooooo#oo."
  row ".........oo#o#oo"
  row ".........o#ooo#o"
  row ".........ooo.ooo"
  row "................"
  row "................"
}
cursor 145 "scissors" {
  hot 6 7
  row "....o#o..o#o...."
  row "....o#oooo#o...."
  row "....oo#oo#oo...."
  row ".....o#oo#o....."
  row ".....o#oo#o....."
  row ".....oo##oo....."
  row "......o##o......"
  row ".....oo##oo....."
  row "..oooo#oo#oooo.."
  row ".oo####oo####oo."
  row ".o#ooo#oo#ooo#o."
  row ".o#o.o#oo#o.o#o."
  row ".o#ooo#oo#ooo#o."
  row ".oo###oooo###oo."
  row "..ooooo..ooooo.."
  row "................"
}
cursor 146 "scissors closed" {
  hot 6 7
  row "......o##o......"
  row "......o##o......"
  row "......o##o......"
  row "......o##o......"
  row "......o##o......"
  row "......o##o......"
  row "......o##o......"
  row ".....oo##oo....."
  row "..oooo#oo#oooo.."
  row ".oo####oo####oo."
  row ".o#ooo#oo#ooo#o."
  row ".o#o.o#oo#o.o#o."
  row ".o#ooo#oo#ooo#o."
  row ".oo###oooo###oo."
  row "..ooooo..ooooo.."
  row "................"
}

# The drawing mode chooser's cells, 50 x 50 pixels each (a version 2 picture of one 1-bit bitmap): the
# selection's outline with the paint hatched anywhere, only inside it, only outside it.
resource 'PICT' 7 "drawing mode chooser: anywhere" {
  hex "01 d8 00 00 00 00 00 32 00 32 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 32 00 32 00 00 00 00 00 90 00 08 00 00 00 00"
  hex "00 32 00 32 00 00 00 00 00 32 00 32 00 00 00 00 00 32 00 32 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44 44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11"
  hex "11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44 44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44"
  hex "66 66 64 44 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 23 22 22 22 20 00 00 04 44 44 44 64 44 00 00 08 88 88 88 88 88 00 00 01 11"
  hex "11 11 11 10 00 00 02 23 22 22 22 20 00 00 04 44 44 44 64 44 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 23 22 22 22 20 00 00 04 44"
  hex "44 44 64 44 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 23 22 22 22 20 00 00 04 44 44 44 64 44 00 00 08 88 88 88 88 88 00 00 01 11"
  hex "11 11 11 10 00 00 02 23 33 33 22 20 00 00 04 44 44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44"
  hex "44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44 44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11"
  hex "11 11 11 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ff"
}
resource 'PICT' 8 "drawing mode chooser: inside the selection" {
  hex "01 d8 00 00 00 00 00 32 00 32 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 32 00 32 00 00 00 00 00 90 00 08 00 00 00 00"
  hex "00 32 00 32 00 00 00 00 00 32 00 32 00 00 00 00 00 32 00 32 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "66 66 60 00 00 00 00 00 88 88 80 00 00 00 00 01 11 11 00 00 00 00 00 01 22 22 20 00 00 00 00 00 44 44 60 00 00 00 00 00 88 88 80 00 00 00 00 01"
  hex "11 11 00 00 00 00 00 01 22 22 20 00 00 00 00 00 44 44 60 00 00 00 00 00 88 88 80 00 00 00 00 01 11 11 00 00 00 00 00 01 22 22 20 00 00 00 00 00"
  hex "44 44 60 00 00 00 00 00 88 88 80 00 00 00 00 01 11 11 00 00 00 00 00 01 22 22 20 00 00 00 00 00 44 44 60 00 00 00 00 00 88 88 80 00 00 00 00 01"
  hex "11 11 00 00 00 00 00 01 33 33 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ff"
}
resource 'PICT' 9 "drawing mode chooser: outside the selection" {
  hex "01 d8 00 00 00 00 00 32 00 32 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 32 00 32 00 00 00 00 00 90 00 08 00 00 00 00"
  hex "00 32 00 32 00 00 00 00 00 32 00 32 00 00 00 00 00 32 00 32 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44 44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11"
  hex "11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44 44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44"
  hex "66 66 64 44 00 00 08 88 00 00 08 88 00 00 01 11 00 00 11 10 00 00 02 23 00 00 22 20 00 00 04 44 00 00 24 44 00 00 08 88 00 00 08 88 00 00 01 11"
  hex "00 00 11 10 00 00 02 23 00 00 22 20 00 00 04 44 00 00 24 44 00 00 08 88 00 00 08 88 00 00 01 11 00 00 11 10 00 00 02 23 00 00 22 20 00 00 04 44"
  hex "00 00 24 44 00 00 08 88 00 00 08 88 00 00 01 11 00 00 11 10 00 00 02 23 00 00 22 20 00 00 04 44 00 00 24 44 00 00 08 88 00 00 08 88 00 00 01 11"
  hex "00 00 11 10 00 00 02 23 33 33 22 20 00 00 04 44 44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44"
  hex "44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11 11 11 11 10 00 00 02 22 22 22 22 20 00 00 04 44 44 44 44 44 00 00 08 88 88 88 88 88 00 00 01 11"
  hex "11 11 11 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ff"
}
# The document window's frame buttons: pictures of 16 x 14 (bottom left) and 14 x 14 (top right) pixels.
# Stored as the window layer's pictures (a version 2 picture with one unpacked run of 32-bit pixels).
resource 'PICT' 20 "selection drawing: anywhere" {
  hex "03 f0 00 00 00 00 00 0e 00 10 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 10 00 00 00 00 00 9a 00 00 00 ff 80 40"
  hex "00 00 00 00 00 0e 00 10 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 10 00 00 00 00 00 0e 00 10 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff"
  hex "ff ff 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 30 60 c0 00 30"
  hex "60 c0 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 ff"
}
resource 'PICT' 21 "selection drawing: inside" {
  hex "03 f0 00 00 00 00 00 0e 00 10 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 10 00 00 00 00 00 9a 00 00 00 ff 80 40"
  hex "00 00 00 00 00 0e 00 10 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 10 00 00 00 00 00 0e 00 10 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00"
  hex "00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00"
  hex "00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 ff"
}
resource 'PICT' 22 "selection drawing: outside" {
  hex "03 f0 00 00 00 00 00 0e 00 10 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 10 00 00 00 00 00 9a 00 00 00 ff 80 40"
  hex "00 00 00 00 00 0e 00 10 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 10 00 00 00 00 00 0e 00 10 00 00 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 00"
  hex "00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00 00 00 00 d4 d0 c8 00 00"
  hex "00 00 00 d4 d0 c8 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30"
  hex "60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 30 60 c0 00 ff"
}
resource 'PICT' 199 "navigator" {
  hex "03 f0 00 00 00 00 00 0e 00 10 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 10 00 00 00 00 00 9a 00 00 00 ff 80 40"
  hex "00 00 00 00 00 0e 00 10 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 10 00 00 00 00 00 0e 00 10 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 00 00 00 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 00 00 00 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0"
  hex "c0 f0 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 ff"
}
resource 'PICT' 26 "zoom" {
  hex "03 f0 00 00 00 00 00 0e 00 10 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 10 00 00 00 00 00 9a 00 00 00 ff 80 40"
  hex "00 00 00 00 00 0e 00 10 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 10 00 00 00 00 00 0e 00 10 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00"
  hex "00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 ff"
}
resource 'PICT' 27 "tracing paper" {
  hex "03 80 00 00 00 00 00 0e 00 0e 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 0e 00 00 00 00 00 9a 00 00 00 ff 80 38"
  hex "00 00 00 00 00 0e 00 0e 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 0e 00 00 00 00 00 0e 00 0e 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff"
  hex "ff ff 00 ff ff ff 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 00 00 00 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 00"
  hex "00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 00 00 00 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0"
  hex "c0 f0 00 a0 c0 f0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 00 00 00 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0"
  hex "c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 00 00 00 00 a0 c0 f0 00 a0"
  hex "c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 00 00 00 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 a0 c0 f0 00 00"
  hex "00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 ff"
}
resource 'PICT' 31 "lighting off" {
  hex "03 80 00 00 00 00 00 0e 00 0e 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 0e 00 00 00 00 00 9a 00 00 00 ff 80 38"
  hex "00 00 00 00 00 0e 00 0e 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 0e 00 00 00 00 00 0e 00 0e 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00"
  hex "00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 00"
  hex "00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff ff ff 00 ff ff ff 00 ff ff ff 00 ff"
  hex "ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 ff"
  hex "ff ff 00 ff ff ff 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 80 80 80 00 80 80 80 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 ff"
}
resource 'PICT' 32 "lighting on" {
  hex "03 80 00 00 00 00 00 0e 00 0e 00 11 02 ff 0c 00 ff fe 00 00 00 48 00 00 00 48 00 00 00 00 00 00 00 0e 00 0e 00 00 00 00 00 9a 00 00 00 ff 80 38"
  hex "00 00 00 00 00 0e 00 0e 00 00 00 01 00 00 00 00 00 48 00 00 00 48 00 00 00 10 00 20 00 03 00 08 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
  hex "00 0e 00 0e 00 00 00 00 00 0e 00 0e 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00"
  hex "00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00"
  hex "00 00 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 00 00 00 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 00 00 00 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 00"
  hex "00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 f8 e0 40 00 f8 e0 40 00 f8 e0 40 00 f8"
  hex "e0 40 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 f8"
  hex "e0 40 00 f8 e0 40 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 80 80 80 00 80 80 80 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 00 00 00 00 00 00 00 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4"
  hex "d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 d4 d0 c8 00 ff"
}

# The cursors of the brush tools, one for each brush cursor choice of the preferences.
cursor 128 "brush: small cross" {
  hot 7 7
  row "................"
  row "................"
  row "................"
  row "......ooo......."
  row "......o#o......."
  row "......o#o......."
  row "...oooo#oooo...."
  row "...o#######o...."
  row "...oooo#oooo...."
  row "......o#o......."
  row "......o#o......."
  row "......ooo......."
  row "................"
  row "................"
  row "................"
  row "................"
}
cursor 213 "brush: crosshair" {
  hot 7 7
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "oooooooooooooooo"
  row "######o.o######o"
  row "oooooooooooooooo"
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......ooo......."
}
cursor 132 "brush: dot" {
  hot 7 7
  row "................"
  row "................"
  row "................"
  row "................"
  row "................"
  row "................"
  row "......ooo......."
  row "......o#o......."
  row "......ooo......."
  row "................"
  row "................"
  row "................"
  row "................"
  row "................"
  row "................"
  row "................"
}
cursor 130 "brush: circle" {
  hot 7 7
  row "................"
  row "....ooooooo....."
  row "..ooo#####ooo..."
  row "..o###ooo###o..."
  row ".oo#ooo.ooo#oo.."
  row ".o##o.....o##o.."
  row ".o#oo.....oo#o.."
  row ".o#o.......o#o.."
  row ".o#oo.....oo#o.."
  row ".o##o.....o##o.."
  row ".oo#ooo.ooo#oo.."
  row "..o###ooo###o..."
  row "..ooo#####ooo..."
  row "....ooooooo....."
  row "................"
  row "................"
}
cursor 135 "brush: arrow" {
  hot 1 1
  row "ooo............."
  row "o#oo............"
  row "o##oo..........."
  row "o###oo.........."
  row "o####oo........."
  row "o#####oo........"
  row "o######oo......."
  row "o#####o#oo......"
  row "o####ooo#o......"
  row "o###oo.ooo......"
  row "o##oo..........."
  row "o#oo............"
  row "o#o............."
  row "ooo............."
  row "................"
  row "................"
}
cursor 129 "brush: brush" {
  hot 14 1
  row "................"
  row "................"
  row "................"
  row "..........ooo..."
  row ".........oo#o..."
  row "........oo##o..."
  row ".......oo##oo..."
  row "......oo##oo...."
  row ".....oo##oo....."
  row "....oo##oo......"
  row "...oo##oo......."
  row "..oo##oo........"
  row ".oo##oo........."
  row "oo#ooo.........."
  row "o#oo............"
  row "ooo............."
}
cursor 134 "brush: large cross" {
  hot 7 7
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "ooooooo#oooooooo"
  row "###############o"
  row "ooooooo#oooooooo"
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......o#o......."
  row "......ooo......."
}
cursor 131 "brush: square" {
  hot 7 7
  row "................"
  row "................"
  row "..ooooooooooo..."
  row "..o#########o..."
  row "..o#ooooooo#o..."
  row "..o#o.....o#o..."
  row "..o#o.ooo.o#o..."
  row "..o#o.o#o.o#o..."
  row "..o#o.ooo.o#o..."
  row "..o#o.....o#o..."
  row "..o#ooooooo#o..."
  row "..o#########o..."
  row "..ooooooooooo..."
  row "................"
  row "................"
  row "................"
}
cursor 133 "brush: diamond" {
  hot 7 7
  row "................"
  row "................"
  row ".....ooooo......"
  row "....oo#o#oo....."
  row "...oo#ooo#oo...."
  row "..oo#oo.oo#oo..."
  row ".oo#ooooooo#oo.."
  row ".o#oo.o#o.oo#o.."
  row ".oo#ooooooo#oo.."
  row "..oo#oo.oo#oo..."
  row "...oo#ooo#oo...."
  row "....oo#o#oo....."
  row ".....ooooo......"
  row "................"
  row "................"
  row "................"
}

# Context menus of the tools (a right click in a document window) and of the Layers list.
# The tracing paper button's opacities: item n leaves the tracing source at 1 - n / 10.
menu 201 "Tracing Opacity" {
  item "90%"
  item "80%"
  item "70%"
  item "60%"
  item "50%"
  item "40%"
  item "30%"
  item "20%"
  item "10%"
  item "0%"
}

menu 1500 "Magnifier" {
  item "Zoom In"
  item "Zoom Out"
  item "Center Image"
  item "Zoom to Fit"
  item "Actual Size"
}

menu 1501 "Grabber" {
  item "Center Image"
  item "Zoom to Fit"
  item "Actual Size"
}

menu 1502 "Rotate" {
  item "Reset Rotation"
  item "Rotate Back a Quarter Turn"
  item "Rotate On a Quarter Turn"
}

menu 1503 "Crop" {
  item "Crop"
  item "Crop Here"
}

# The brush's variants follow the last item; the rubber stamp and the eraser drop the last three.
menu 1504 "Brush" {
  item "Size Up"
  item "Size Down"
  item "-"
  item "Restore Default Variant"
  item "-"
}

menu 1505 "Paint Bucket" {
  item "Fill With Current Color"
  item "Fill With Gradient"
  item "Fill With Clone Source"
}

menu 1506 "Dropper" {
  item "Center Image"
  item "Zoom to Fit"
  item "Actual Size"
}

menu 1509 "Selection" {
  item "Select All"
}

menu 1510 "Selection" {
  item "Deselect"
  item "Invert Selection"
  item "Drag a Copy of the Selection"
  item "Drag the Selection"
}

# Filled with the names of the layers under the click, then the canvas.
menu 1511 "Layers" {
}

menu 1513 "Layers List" {
  item "Layer Attributes..."
  item "-"
  item "Drag a Copy of the Layers"
  item "Clear Layer"
}

# Layer attributes: name, top and left position (canvas pixels) and note. The labels put the focus into
# their fields.
dialog 128 "Layer Attributes" {
  bounds 120 200 360 640
  title "Layer Attributes"
  button "OK" 200 340 224 420
  button "Cancel" 200 250 224 330
  edit "" 16 80 32 420
  edit "" 48 80 64 150
  edit "" 48 250 64 320
  edit "" 96 80 176 420
  text "from the top left of the canvas" 70 80 86 340 disabled
  text "pixels" 48 155 64 205 disabled
  text "pixels" 48 325 64 375 disabled
  text "at most 255 characters" 180 80 196 300 disabled
  text "Name:" 16 16 32 76
  text "Top:" 48 16 64 76
  text "Left:" 48 200 64 246
  text "Note:" 96 16 112 76
}

dialog 543 "Watercolor Layer Attributes" {
  bounds 120 200 360 640
  title "Watercolor Layer Attributes"
  button "OK" 200 340 224 420
  button "Cancel" 200 250 224 330
  edit "" 16 80 32 420
  edit "" 48 80 64 150
  edit "" 48 250 64 320
  edit "" 96 80 176 420
  text "Name:" 16 16 32 76
  text "Top:" 48 16 64 76
  text "Left:" 48 200 64 246
  text "Note:" 96 16 112 76
}

# Labels of the settings the tool property bar shows, by item code (an empty item: no label).
strings 9877 "Property Bar Labels" {
  1: "Resat:"
  2: "Bleed:"
  3: "Jitter:"
  4: "Grain:"
  5: "Grain:"
  6: "Opacity:"
  7: "Opacity:"
  8: "Size:"
  9: "Feature:"
  10: "Flow:"
  11: "Spread:"
  12: "Smoothness:"
  13: "Volume:"
  14: "Diffusion:"
  15: "Fringe:"
  16: "Load:"
  17: "Viscosity:"
  18: "Blend:"
  19: "Bristling:"
  20: "Clumpiness:"
  21: "Trail-off:"
  22: "Wetness:"
  23: "Dirty Mode"
}

# The name a layer is stored under in the image portfolio.
dialog 126 "Portfolio Name" {
  bounds 160 200 270 560
  title "Save to Image Portfolio"
  button "OK" 74 270 98 350
  button "Cancel" 74 180 98 260
  edit "" 40 16 56 350
  text "Name of the portfolio item:" 12 16 30 350 disabled
}

# The list definition through which drop-down selectors draw their cells; a selector, when made, registers
# its drawing procedure and writes the procedure's reference into the resource's data.
resource 'LDEF' 1011 { zeros 6 }

# The image browser (File > Open, Browse): Open and Cancel, moved to the bottom right corner when the
# program sizes the dialog to the monitor, and the frame of the grid of cells (item 3), which the list
# definition 1004 draws.
dialog 61 "Image Browser" {
  bounds 60 40 400 600
  title "Browse"
  button "Open" 310 470 334 550
  button "Cancel" 310 380 334 460
  user 1 1 300 559
}
resource 'LDEF' 1004 { zeros 6 }

# Brush definition files: entry 1 says where a read went wrong (^0 the file, ^1 the line, ^2 the column);
# entry n says what error n is.
strings 502 "Brush Definition Errors" {
  1: "The brush definition \"^0\" could not be read (line ^1, column ^2)."
  2: "The brush definition could not be read."
  3: "The brush definition could not be read."
  4: "The brush definition is incomplete or damaged."
  5: "A true or false setting holds something else."
  6: "An unknown setting was found among the format settings."
  7: "An unknown setting was found among the brush type settings."
  8: "An unknown setting was found among the physical brush settings."
  9: "An unknown setting was found among the dab application settings."
  10: "An unknown setting was found among the stroke path settings."
  11: "An unknown setting was found among the colour settings."
  12: "An unknown setting was found among the cloning settings."
  13: "An unknown setting was found among the well settings."
  14: "An unknown setting was found among the expression settings."
  15: "An unknown setting was found among the plug-in settings."
  16: "An unknown setting was found among the interface settings."
  17: "The dab type is not known."
  18: "A dab flag is not known."
  19: "The dab flags are not separated by a bar."
  20: "The brush source is not known."
  21: "The plug-in stroke number is not a number."
  22: "The stroke type is out of range."
  23: "The stroke type is not known."
  24: "The plug-in method number is not a number."
  25: "The method is out of range."
  26: "The method is not known."
  27: "The liquid ink type is not known."
  28: "A behaviour flag is not known."
  29: "The behaviour flags are not separated by a bar."
  30: "A pen control flag is not known."
  31: "The pen control flags are not separated by a bar."
  32: "The profile is not known."
  33: "The impasto draw method is not known."
  34: "An impasto draw-to flag is not known."
  35: "The impasto draw-to flags are not separated by a bar."
  36: "The colour variability type is not known."
  37: "The expression source is not known."
  38: "The clone type is not known."
  39: "A clone flag is not known."
  40: "The clone flags are not separated by a bar."
  41: "Plug-in data holds a wrong character or too few digits."
  42: "Plug-in data is too long."
  43: "A four-character code is too short or holds a wrong character."
  44: "A four-character code is too long."
  45: "A brush control flag is not known."
  46: "The brush control flags are not separated by a bar."
  47: "A brush control flag is not known."
  48: "The brush control flags are not separated by a bar."
  49: "A colour is not written as (red,green,blue)."
  50: "A number is too large."
  51: "A number is not written correctly."
  52: "A whole number is out of range."
  53: "A whole number is not written correctly."
}

# Category data files: entry 1 says where a read went wrong, as in list 502; entry n says what error n is.
strings 503 "Category Data Errors" {
  1: "The category data \"^0\" could not be read (line ^1, column ^2)."
  2: "The category data is incomplete or damaged."
  3: "An unknown setting was found in the category data."
  4: "A number in the category data is not written correctly."
}

# What the XML parser says, by its error code.
strings 504 "XML Parser Errors" {
  1: "Out of memory."
  2: "Syntax error."
  3: "No element found."
  4: "Not well-formed (invalid token)."
  5: "Unclosed token."
  6: "Partial character."
  7: "Mismatched tag."
  8: "Duplicate attribute."
  9: "Junk after the document element."
  10: "Illegal parameter entity reference."
  11: "Undefined entity."
  12: "Recursive entity reference."
  13: "Asynchronous entity."
  14: "Reference to an invalid character number."
  15: "Reference to a binary entity."
  16: "Reference to an external entity in an attribute."
  17: "XML or text declaration not at the start of an entity."
  18: "Unknown encoding."
  19: "The encoding named in the XML declaration is incorrect."
  20: "Unclosed CDATA section."
  21: "Error in processing an external entity reference."
  22: "The document is not standalone."
  23: "Unexpected parser state."
  24: "Entity declared in a parameter entity."
  25: "Document type declarations are not supported."
  26: "The parser cannot change this setting once parsing has begun."
  27: "Unbound prefix."
  28: "A prefix must not be undeclared."
  29: "Incomplete markup in a parameter entity."
  30: "The XML declaration is not well-formed."
  31: "The text declaration is not well-formed."
  32: "Illegal character in a public id."
  33: "The parser was suspended."
  34: "The parser was not suspended."
  35: "Document type and entity declarations are not accepted."
  36: "Parsing had already finished."
  37: "Cannot suspend in an external parameter entity."
}

alert 540 "Brush File Error" {
  kind stop
  button "OK"
  text "^0 ^1"
}

# The brush categories and variants the program starts with and switches to for its tools, all in the
# default brush library: 1 and 2 the first category and variant, 3 to 5 the rubber stamp's category and its
# two variants, 6 to 8 the eraser's category and its two variants.
strings 1004 "Tool Brushes" {
  1: "Pens"
  2: "Round Pen"
  3: "Cloners"
  4: "Soft Cloner"
  5: "Rubber Stamp"
  6: "Erasers"
  7: "Eraser"
  8: "Soft Eraser"
}

# Asked before layers that are not plain pixels are turned into pixels: item 4 stops the question.
dialog 158 "Paths to Shapes" {
  bounds 160 200 290 620
  title "Paths to Shapes"
  button "Convert" 90 330 114 410
  button "Keep Paths" 90 230 114 320
  button "Cancel" 90 140 114 220
  text "The document holds selection paths. Shall they become shape layers?" 14 16 62 410 disabled
}

# Opening a Photoshop document whose layers use features the reader passes over: ^0 is message 642.
alert 2271 "Layer Features" {
  kind caution
  button "Open"
  button "Cancel"
  text "^0"
}

# Opening a Photoshop document whose layers carry layer masks: OK opens it, Cancel does not.
dialog 2270 "Layer Masks" {
  bounds 160 200 290 620
  title "Layer Masks"
  button "OK" 90 330 114 410
  button "Cancel" 90 240 114 320
  text "Layers of this Photoshop document have layer masks, which open as the layers' masks. Open the document?" 14 16 78 410 disabled
}

# Before a pixel operation on a layer that is not plain pixels: ^0 names the layer's kind.
dialog 155 "Commit Layer" {
  bounds 160 200 300 620
  title "Commit Layer"
  button "Commit" 100 330 124 410
  button "Cancel" 100 240 124 320
  text "This layer^0 must first become an image layer, and can then no longer be edited as before." 14 16 62 410 disabled
  checkbox "Do not ask again" 70 16 88 250
}

dialog 205 "Convert to Pixels" {
  bounds 160 200 300 620
  title "Convert to Pixels"
  button "Convert" 100 330 124 410
  button "Cancel" 100 240 124 320
  text "The layers will be turned into pixels and can no longer be edited as before." 14 16 62 410 disabled
  checkbox "Do not ask again" 70 16 88 250
}

# Canvas > Canvas Size: the picture's size, then the rows or columns added (negative: cut) at each side. The
# labels and units select their side's field; items 21 and 23 are the groups' titled rules, their titles the
# hidden 22 and 24.
# File > Place: the scale of the placed picture (^0 names it) in percent, both scales alike while
# constrained, and whether its mask gives the layer's coverage; item 13 is the group's titled rule, titled
# by the hidden 14.
dialog 65 "Place" {
  bounds 100 140 330 520
  title "Place"
  button "OK" 192 288 214 360
  button "Cancel" 192 204 214 276
  text "Scale Horizontal:" 60 24 76 140
  edit "100.0" 60 146 76 210
  text "%" 60 216 76 240
  text "Scale Vertical:" 86 24 102 140
  edit "100.0" 86 146 102 210
  text "%" 86 216 102 240
  checkbox "Constrain Proportions" 112 24 128 360
  checkbox "Retain Mask" 134 24 150 360
  checkbox "Pyramid" 156 24 172 360
  text "^0" 16 24 32 360 disabled
  user 46 12 48 368 disabled
  text "Placement" 0 0 0 0 disabled
}

dialog 163 "Canvas Size" {
  bounds 100 140 350 440
  title "Canvas Size"
  button "OK" 212 208 234 280
  button "Cancel" 212 124 234 196
  text "" 34 104 50 170 disabled
  text "" 56 104 72 170 disabled
  edit "0" 106 104 122 170
  edit "0" 130 104 146 170
  edit "0" 154 104 170 170
  edit "0" 178 104 194 170
  text "Width:" 34 24 50 100 disabled
  text "pixels" 34 178 50 240 disabled
  text "Height:" 56 24 72 100 disabled
  text "pixels" 56 178 72 240 disabled
  text "Add Top:" 106 24 122 100
  text "pixels" 106 178 122 240
  text "Add Left:" 130 24 146 100
  text "pixels" 130 178 146 240
  text "Add Bottom:" 154 24 170 100
  text "pixels" 154 178 170 240
  text "Add Right:" 178 24 194 100
  text "pixels" 178 178 194 240
  user 24 12 26 288 disabled
  text "Current Size" 0 0 0 0 disabled
  user 94 12 96 288 disabled
  text "Adjust Size" 0 0 0 0 disabled
}

# Canvas > Resize: the new width, height and resolution in units of choice over the current ones; items 13
# and 15 are the groups' titled rules, titled by the hidden 14 and 16 with the memory each size takes.
menu 57 "Width Units" {
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
  item "columns"
  item "percent"
}

menu 58 "Height Units" {
  item "pixels"
  item "inches"
  item "cm"
  item "points"
  item "picas"
  item "columns"
  item "percent"
}

dialog 42 "Rotate" {
  bounds 120 160 230 440
  title "Rotate"
  button "OK" 70 188 94 268
  button "Cancel" 70 96 94 176
  edit "" 24 110 40 190
  text "Angle:" 24 16 40 104 disabled
  text "degrees" 24 196 40 270 disabled
}

dialog 62 "Resize" {
  bounds 80 120 360 500
  title "Resize"
  button "OK" 244 292 266 368
  button "Cancel" 244 204 266 280
  edit "" 124 104 140 184
  popup 57 122 192 142 320
  edit "" 150 104 166 184
  popup 58 148 192 168 320
  edit "" 176 104 192 184
  popup 54 174 192 194 320
  checkbox "Constrain File Size" 206 24 222 300
  text "Width:" 124 24 140 100
  text "Height:" 150 24 166 100
  text "Resolution:" 176 24 192 100
  user 24 12 26 368 disabled
  text "" 0 0 0 0 disabled
  user 110 12 112 368 disabled
  text "" 0 0 0 0 disabled
  text "Width:" 34 24 50 100 disabled
  text "" 34 104 50 184 disabled
  text "" 34 192 50 320 disabled
  text "Height:" 54 24 70 100 disabled
  text "" 54 104 70 184 disabled
  text "" 54 192 70 320 disabled
  text "Resolution:" 74 24 90 100 disabled
  text "" 74 104 90 184 disabled
  text "" 74 192 90 320 disabled
}

# Effects > Orientation > Scale: the horizontal and vertical percentages, whether they move together and
# whether a handle drag of the preview box on the document also moves the opposite side; each label
# selects its field.
dialog 96 "Scale" {
  bounds 100 160 260 440
  title "Scale"
  button "OK" 120 196 142 268
  button "Cancel" 120 112 142 184
  edit "" 16 112 32 184
  edit "" 44 112 60 184
  checkbox "Constrain Aspect Ratio" 72 24 88 268
  checkbox "Scale From Center" 94 24 110 268
  text "Horizontal:" 16 24 32 108
  text "Vertical:" 44 24 60 108
  text "%" 16 188 32 208
  text "%" 44 188 60 208
}

# The text tool's font selector: item 3 the family list (drawn by its handler, with its scroll bar inside
# the item's right side), item 4 the pop-up of the family's styles (menu 3002, made by the handler), item 5
# its title.
dialog 3002 "Font" {
  bounds 120 200 420 540
  title "Font"
  button "OK" 260 250 284 330
  button "Cancel" 260 160 284 240
  user 16 16 240 200
  user 40 220 60 330
  text "Style:" 16 220 34 330
}

# The family list's cells are drawn by the selector's list definition, put here when the dialog opens.
resource 'LDEF' 3002 { zeros 6 }

# The text tool's font menu: its entry opening the font selector, and fonts it never takes by default.
strings 3002 "Font Menu" {
  1: "More Fonts..."
}

strings 3006 "Fonts Never Default" {
  1: "Symbol"
  2: "Dingbats"
}

# Auto Brushwork's stroke positions: i16 the count, then per position u32 x and u32 y as fractions of 2^32
# of one tile of the dab grid, and a word not read. A jittered 4 x 4 grid, visited in a scattered order.
resource 'PST2' 1 "Auto Brushwork" {
    i16 16
    u32 0x1F20AE00 u32 0x26656CB8 u32 0
    u32 0xAAC9BDD5 u32 0xA21E79A6 u32 0
    u32 0x4B5839CA u32 0x62D992B1 u32 0
    u32 0xE4D2ABFD u32 0xD5D05C9E u32 0
    u32 0x90A3131F u32 0x187864C0 u32 0
    u32 0x355F6DBB u32 0xA9B80E10 u32 0
    u32 0xDB0EE431 u32 0x612ADC75 u32 0
    u32 0x5D8B7A5B u32 0xDA9E3CF2 u32 0
    u32 0x693CB93D u32 0x1A50AD43 u32 0
    u32 0xEB00139D u32 0x9F63E809 u32 0
    u32 0x337B9C36 u32 0x6BEC3393 u32 0
    u32 0xB23CEFC7 u32 0xE0CE24A9 u32 0
    u32 0xD5079925 u32 0x312CC941 u32 0
    u32 0x50DEDE73 u32 0xA75828C8 u32 0
    u32 0xB27ECE6B u32 0x4AC518B0 u32 0
    u32 0x3473D193 u32 0xD141D99C u32 0
}

# PostScript pages: the page items that are formatted with the page's numbers (in printer dots, from the
# top left of the page) and together define "height", "fact" and the procedures the image rows, marks and
# plate bar use. EPS file sets: the comments of every file (72 to 93), and each image section (11 to 34,
# 69, 71, 89) drawing iw x ih samples over the bounding box, the data following "drawimage" at once (raw
# or hexadecimal rows); a colour composite's CMYK values come black first and are turned round (flip4).
strings 5 "PostScript" {
  1: "%f %f qm %f %f ql\r"
  2: "stroke newpath %f %f qy %f 0 360 arc closepath\r"
  3: "/bw %f def\r"
  4: "/bh %f def\r"
  5: "/patch { qy bh sub bw bh rectfill } bind def\r"
  6: "/Helvetica findfont bh 0.45 mul scalefont setfont\r"
  7: "%f setgray %f %f patch\r"
  8: "newpath 0 setgray 1 setlinewidth\r"
  9: "stroke 0 setgray\r"
  10: "gsave fill grestore stroke 1 setgray\r"
  11: "/epssave save def\r"
  12: "/iw %f def /ih %f def /kx %f def\r"
  14: "/rowstr iw ncomp mul cvi string def\r"
  15: "/colour true def\r"
  16: "/colour false def\r"
  17: "/readrow { currentfile rowstr readhexstring pop } bind def\r"
  18: "/readrow { currentfile rowstr readstring pop } bind def /drawimage { iw ih 8 [iw 0 0 ih neg 0 ih] { readrow flip4 } false 4 colorimage } bind def\r"
  19: "/readrow { currentfile rowstr readstring pop } bind def /drawimage { iw ih 8 [iw 0 0 ih neg 0 ih] /readrow load image } bind def\r"
  20: "gsave\r"
  21: "/xpos %f def /ypos %f def xpos height ypos sub ih kx mul sub translate\r"
  22: "iw kx mul ih kx mul scale drawimage\r"
  23: "gsave /annotation_height %f def %f %f pop pop\r"
  24: "grestore\r"
  25: "gsave /qy { height exch sub } bind def /qm { qy moveto } bind def /ql { qy lineto } bind def\r"
  26: "/iw %.0f def\r"
  27: "/ih %.0f def\r"
  28: "/bw %.0f def\r"
  29: "/bh %.0f def\r"
  30: "/rowstr %.0f string def\r"
  31: "%%%% image section\r"
  32: "0 %.0f translate %f %f neg scale %.0f %.0f translate\r"
  33: "%.0f %.0f translate %f %f neg scale 0 %.0f translate\r"
  34: "bw bh scale /readrow { currentfile rowstr readhexstring pop } bind def\r"
  37: "%f %f /spot load setscreen\r"
  38: "1 %f sub setgray %f %f patch\r"
  39: "%f %f %f pop pop pop\r"
  40: "/spot "
  41: " bind def\r"
  42: "/ncomp %f cvi def\r"
  43: "0 setgray\r"
  44: "0.5 setlinewidth\r"
  45: "0 setgray %f %f qy bh sub bw 6 mul bh rectstroke\r"
  47: "0 setgray %f %f qm (Steps) show\r"
  48: "newpath\r"
  49: "newpath\r"
  50: "newpath\r"
  51: "newpath\r"
  52: "Cyan"
  53: "Magenta"
  54: "Yellow"
  55: "Black"
  56: "0 setgray %f %f qm (50) show\r"
  57: "0 setgray %f %f qm (50) show\r"
  58: "0 setgray %f %f qm (45) show\r"
  59: "0 setgray %f %f qm (50) show\r"
  60: "0 setgray %f %f qm\r"
  63: "(%s   %s %s   %s) show\r"
  64: "/height %f def /fact { height ypos 2 mul sub height div } def\r"
  65: "/drawimage { iw ih 8 [iw 0 0 ih neg 0 ih] /readrow load image } bind def\r"
  66: "/drawimage { iw ih 8 [iw 0 0 ih neg 0 ih] { readrow flip4 } false 4 colorimage } bind def\r"
  67: "/drawimage { iw ih 8 [iw 0 0 ih neg 0 ih] /readrow load false 3 colorimage } bind def\r"
  69: "/flip4 { 0 4 2 index length 1 sub { /fi exch def dup fi get 1 index fi 3 add get 2 index fi 3 -1 roll put 1 index fi 3 add 3 -1 roll put dup fi 1 add get 1 index fi 2 add get 2 index fi 1 add 3 -1 roll put 1 index fi 2 add 3 -1 roll put } for } bind def\r"
  71: "epssave restore\r"
  72: "%%!PS-Adobe-3.0 EPSF-3.0\r"
  74: "%%%%Title: %s\r"
  75: "%%%%CreationDate: %s %s\r"
  76: "%%%%BoundingBox: 0 0 %.0f %.0f\r"
  77: "%%%%LanguageLevel: 2\r"
  78: "%%%%ColorSeparation: main file\r"
  79: "%%%%PlateColor: Black\r"
  80: "%%%%PlateColor: Yellow\r"
  81: "%%%%PlateColor: Magenta\r"
  82: "%%%%PlateColor: Cyan\r"
  83: "%%%%BlackPlate: %s\r"
  84: "%%%%YellowPlate: %s\r"
  85: "%%%%MagentaPlate: %s\r"
  86: "%%%%CyanPlate: %s\r"
  87: "%%%%EndComments\r"
  88: "%%%% no composite image: the plate files hold the picture\r"
  89: "drawimage"
  90: "%%%%DocumentProcessColors: Cyan Magenta Yellow Black\r"
  91: "%%%%DocumentData: Clean7Bit\r"
  92: "%%%%DocumentData: Binary\r"
  93: "%%%%Creator: Gessary Sparlite\r"
}

# The procedures of shape paths: begin and end a shape, move, curve, close, stroke (cap, join, width),
# and the fill colours.
resource 'TEXT' 1001 "Shape Procedures" {
  bytes "/bs { newpath } bind def\r/es { newpath } bind def\r/m { moveto } bind def\r/c { curveto } bind def\r/cp { closepath } bind def\r/s { setlinewidth 2 min setlinejoin 2 min setlinecap stroke } bind def\r/cmyk { setcmykcolor } bind def\r/rgb { setrgbcolor } bind def\r"
}

# The spot function of the round halftone dots every plate is screened with.
resource 'SCRE' -1 "Round Dot" {
  bytes "{ 180 mul cos exch 180 mul cos add 2 div }"
}
