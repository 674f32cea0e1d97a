# The colour formula language: its dialogs, messages, palette titles and hints (string list 12). A message names
# the token it was found at with item 36 ("^0" is the token's number, from 1).
strings 12 "Formula Messages" {
  4: "Too many values are waiting in one part of the formula."
  5: "An assignment needs something on each side."
  6: "Adding, subtracting, multiplying and dividing need a value on each side."
  7: "A compound assignment needs something on each side."
  9: "Too many operators are waiting in one part of the formula."
  10: "This function takes a different number of arguments."
  11: "A function's result has nowhere to go."
  12: "Parentheses and arguments must hold exactly one value."
  13: "The formula uses the picture beneath the layer, but there is none."
  14: "A user variable is used before it was given a value."
  15: "Variables"
  16: "Operators"
  17: "Functions and Values"
  18: "Numbers"
  19: "Formula"
  20: "User Variables"
  21: "A closing parenthesis needs an operator before an opening one."
  22: "Add what to the parenthesis?"
  23: "Multiply by what?"
  24: "Divide by what?"
  25: "Assign what?"
  26: "Add and assign what?"
  27: "Subtract and assign what?"
  28: "Multiply and assign what?"
  29: "Divide and assign what?"
  30: "A formula cannot start with an opening parenthesis here."
  32: "A formula cannot start with an argument separator."
  33: "The formula is too long: it needs more than 64 steps."
  34: "Parentheses and functions are nested too deeply (at most 31)."
  35: "The formula needs more than 256 working rows."
  36: "(at token ^0)"
}

# Saving a formula: its name in item 3, preset with item 6 of string list 1 and selected.
dialog 187 "Save Formula" {
  bounds 160 200 270 520
  title "Save Formula"
  button "OK" 74 230 98 310
  button "Cancel" 74 140 98 220
  edit "" 40 16 56 310
  text "Name of the formula:" 12 16 30 310 disabled
}

alert 188 "Replace Formula" {
  kind caution
  default 2
  button "Replace"
  button "Cancel"
  text "A formula of this name already exists. Replace it?"
}

# Loading a formula: the stored names in the list of user item 4 (sorted); Load (1) and Close (3) wait
# for a name to be selected.
dialog 189 "Load Formula" {
  bounds 120 200 400 480
  title "Load Formula"
  button "Load" 244 190 268 270
  button "Cancel" 244 100 268 180
  button "Close" 244 10 268 90
  user 32 12 232 268
  text "Stored formulas:" 10 12 28 268 disabled
}

# The load dialog's list definition: the program's procedure draws each stored name.
resource 'LDEF' 189 { zeros 6 }

# The formula dialog: OK, Cancel, Help, Save, Load and Apply (1-6), the formula line (7, its lower part the
# message line), the five palettes (8, 11, 14, 17, 20) each with its scroll bar in the next item and its
# title in the one after (items 15 to 18 and 20 of string list 12), the formula line's title (24, item 19),
# the preview (25) and Preview (28). Items 23, 26 and 27 show nothing.
dialog 185 "Color Formula" {
  bounds 60 40 530 700
  title "Color Formula"
  button "OK" 432 568 456 648
  button "Cancel" 432 480 456 560
  button "Help" 432 12 456 84
  button "Save..." 432 92 456 164
  button "Load..." 432 172 456 244
  button "Apply" 432 392 456 472
  user 22 12 58 648
  user 84 12 264 132
  user 84 132 264 147
  user 66 12 82 147
  user 84 156 264 236
  user 84 236 264 251
  user 66 156 82 251
  user 84 260 264 380
  user 84 380 264 395
  user 66 260 82 395
  user 84 404 264 464
  user 84 464 264 479
  user 66 404 82 479
  user 84 488 264 568
  user 84 568 264 583
  user 66 488 82 583
  user 0 0 0 0
  user 4 12 20 200
  user 272 12 422 300
  user 0 0 0 0
  user 0 0 0 0
  button "Preview" 432 304 456 384
}

# Help on a formula token: its name (item 2), what it does (3) and more (4), items n of string lists 13 to
# 15; Previous (5) and Next (6) step through the tokens, Done (1) closes.
dialog 186 "Formula Help" {
  bounds 120 160 380 560
  title "Formula Help"
  button "Done" 224 312 248 392
  text "" 12 12 30 388 disabled
  text "" 38 12 130 388 disabled
  text "" 136 12 214 388 disabled
  button "Previous" 224 12 248 92
  button "Next" 224 100 248 180
}

# Help on the formula tokens (dialog 186, item 3): what the token of name index n (string list 13) does.
strings 14 "Formula Token Help" {
  1: "The red channel of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  2: "The green channel of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  3: "The blue channel of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  4: "The alpha channel of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  5: "The hue of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  6: "The saturation of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  7: "The lightness of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  8: "The cyan printing separation of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  9: "The magenta printing separation of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  10: "The yellow printing separation of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  11: "The black printing separation of each pixel of the picture (the current layer), from 0 (none) to 1 (full)."
  12: "The red channel of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  13: "The green channel of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  14: "The blue channel of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  15: "The alpha channel of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  16: "The hue of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  17: "The saturation of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  18: "The lightness of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  19: "The cyan printing separation of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  20: "The magenta printing separation of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  21: "The yellow printing separation of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  22: "The black printing separation of each pixel of the canvas beneath the current layer, from 0 (none) to 1 (full)."
  23: "The red of the current (primary) color, from 0 to 1, the same in every pixel."
  24: "The green of the current (primary) color, from 0 to 1, the same in every pixel."
  25: "The blue of the current (primary) color, from 0 to 1, the same in every pixel."
  26: "The alpha of the current (primary) color, from 0 to 1, the same in every pixel."
  27: "The hue of the current (primary) color, from 0 to 1, the same in every pixel."
  28: "The saturation of the current (primary) color, from 0 to 1, the same in every pixel."
  29: "The lightness of the current (primary) color, from 0 to 1, the same in every pixel."
  30: "The red of the background (secondary) color, from 0 to 1, the same in every pixel."
  31: "The green of the background (secondary) color, from 0 to 1, the same in every pixel."
  32: "The blue of the background (secondary) color, from 0 to 1, the same in every pixel."
  33: "The alpha of the background (secondary) color, from 0 to 1, the same in every pixel."
  34: "The hue of the background (secondary) color, from 0 to 1, the same in every pixel."
  35: "The saturation of the background (secondary) color, from 0 to 1, the same in every pixel."
  36: "The lightness of the background (secondary) color, from 0 to 1, the same in every pixel."
  38: "Assigns: the value on the right is given to the channel or variable on the left."
  39: "Adds the values on each side."
  40: "Subtracts the value on the right from the value on the left."
  41: "Multiplies the values on each side."
  42: "Divides the value on the left by the value on the right."
  43: "Adds the value on the right to the channel or variable on the left."
  44: "Subtracts the value on the right from the channel or variable on the left."
  45: "Multiplies the channel or variable on the left by the value on the right."
  46: "Divides the channel or variable on the left by the value on the right."
  47: "Ends one statement; the next one starts after it."
  48: "Separates the arguments of a function."
  49: "Opens a group that is worked out first, or the arguments of a function."
  50: "Closes the group or the function's arguments."
  51: "The column position: 0 at the left edge of the area, nearly 1 at its right edge."
  52: "The row position: 0 at the top of the area, nearly 1 at its bottom."
  53: "A new random value from 0 to 1 for every pixel."
  54: "A random value from 0 to 1 for every column, the same in every row."
  55: "A random value from 0 to 1 for every row, the same across the row."
  56: "Min ( a , b ): the smaller of two values."
  57: "Max ( a , b ): the larger of two values."
  58: "Power ( a , b ): a raised to the power b."
  59: "Log ( a ): the natural logarithm of a."
  60: "Exp ( a ): e raised to the power a."
  61: "Sin ( a ): the sine of a, with a in radians."
  62: "Cos ( a ): the cosine of a, with a in radians."
  63: "Mix ( a , b , t ): a blend of a and b: t = 1 gives a, t = 0 gives b."
  64: "Swap ( a , b ): exchanges two channels."
  65: "Sqrt ( a ): the square root of a."
  66: "Sine Wave ( a ): a wave from 0 to 1 with one period for each step of 1 in a."
  67: "Cosine Wave ( a ): as Sine Wave, starting at its top."
  68: "Step ( a , b ): 0 where a is less than b, else 1."
  69: "Atan ( a , b ): the angle, in radians from -pi to pi, of the point with x b and y a."
  70: "Clamp ( a ): a held within 0 to 1."
  71: "Turn ( a , b ): the angle of the point with x b and y a as part of a turn, from 0 to 1."
  72: "Row Remap ( values , positions ): for each column, the mean of the values over the part of the row that the positions cover."
  73: "Abs ( a ): a without its sign."
  74: "The number 0."
  75: "The number 1."
  76: "The number 1/2."
  77: "The number 1/3."
  78: "The number 2/3."
  79: "The number 1/4."
  80: "The number 3/4."
  81: "The number 0.1."
  82: "The number 0.2."
  83: "The number 0.3."
  84: "The number 0.4."
  85: "The number 0.6."
  86: "The number 0.7."
  87: "The number 0.8."
  88: "The number 0.9."
  89: "The paper grain under each pixel, from 0 to 1."
  90: "The distance from the middle of the picture: 1 at half of its larger side."
  91: "The angle around the middle of the picture: 0 to the right, 1/4 below, as part of a turn."
  92: "The number 2."
  93: "The number 3."
  94: "The number 4."
  95: "User variable 1: a value of your own, kept for each pixel while the formula runs."
  96: "User variable 2: a value of your own, kept for each pixel while the formula runs."
  97: "User variable 3: a value of your own, kept for each pixel while the formula runs."
  98: "User variable 4: a value of your own, kept for each pixel while the formula runs."
  99: "User variable 5: a value of your own, kept for each pixel while the formula runs."
  100: "User variable 6: a value of your own, kept for each pixel while the formula runs."
  101: "User variable 7: a value of your own, kept for each pixel while the formula runs."
  102: "User variable 8: a value of your own, kept for each pixel while the formula runs."
  103: "User variable 9: a value of your own, kept for each pixel while the formula runs."
  104: "Fraction ( a ): the part of a after the whole number."
}

# More on the formula tokens (dialog 186, item 4): how the token of name index n is used.
strings 15 "Formula Token Notes" {
  1: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  2: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  3: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  4: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  5: "Read it in an expression, or put it left of = to set it. Hue goes round: values past 1 start again from 0."
  6: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  7: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  8: "Read it in an expression; setting it changes nothing."
  9: "Read it in an expression; setting it changes nothing."
  10: "Read it in an expression; setting it changes nothing."
  11: "Read it in an expression; setting it changes nothing."
  12: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  13: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  14: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  15: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  16: "Read it in an expression, or put it left of = to set it. Hue goes round: values past 1 start again from 0."
  17: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  18: "Read it in an expression, or put it left of = to set it. Values outside 0 to 1 are held to them."
  19: "Read it in an expression; setting it changes nothing."
  20: "Read it in an expression; setting it changes nothing."
  21: "Read it in an expression; setting it changes nothing."
  22: "Read it in an expression; setting it changes nothing."
  23: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  24: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  25: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  26: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  27: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  28: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  29: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  30: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  31: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  32: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  33: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  34: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  35: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  36: "A constant taken from the Colors palette when the formula runs; it cannot be set."
  38: "Red = Green copies green into red. A chain A = B = C gives B to A, then C to A."
  39: "Sums are held within -8 and just under 8."
  40: "Red - Green - Blue is (Red - Green) - Blue."
  41: "Multiplying goes before adding: Red + Green * 1/2 halves green only."
  42: "Dividing by 0 gives the largest value of its sign, just under 8 or -8."
  43: "Red += 0.1 makes every pixel's red a tenth brighter."
  44: "Blue -= Red takes red away from blue."
  45: "Lightness *= 1/2 halves the lightness."
  46: "Saturation /= 2 halves the saturation."
  47: "Red = Green ; Blue = Green sets both channels in one formula."
  48: "Min ( Red , Green ) takes the smaller of the two."
  49: "(Red + Green) * 1/2 averages red and green."
  50: "Every opening parenthesis needs one."
  51: "Red = x makes a ramp from left to right."
  52: "Blue = y makes a ramp from top to bottom."
  53: "Lightness += Pixel Noise * 0.1 adds fine grain."
  54: "Gives vertical streaks."
  55: "Gives horizontal streaks; it is drawn anew each time it is read."
  56: "Red = Min ( Red , 1/2 ) limits red to half."
  57: "Blue = Max ( Blue , Red ) raises blue to red where red is higher."
  58: "A negative a with a fractional b gives -8."
  59: "0 or a negative a gives 0."
  60: "Results above 8 are held just under 8."
  61: "The result runs from -1 to 1."
  62: "The result runs from -1 to 1."
  63: "Red = Mix ( Red , Green , x ) fades from green to red across the picture."
  64: "Swap ( Red , Blue ) exchanges red and blue. It gives no value to use in an expression."
  65: "A negative a gives 0."
  66: "Lightness = Sine Wave ( x * 4 ) makes four bands."
  67: "Cosine Wave ( 0 ) is 1."
  68: "Red = Step ( Lightness , 1/2 ) is a threshold."
  69: "Atan ( y - 1/2 , x - 1/2 ) is the angle around the middle."
  70: "Use it before Mix and Power to keep values in range."
  71: "Hue = Turn ( y - 1/2 , x - 1/2 ) makes a color wheel."
  72: "Red = Row Remap ( Red , x * 1/2 ) stretches the left half of each row across it."
  73: "Abs ( Red - Green ) is the difference of red and green either way."
  74: "Values run from -8 to just under 8; channels run from 0 to 1."
  75: "Values run from -8 to just under 8; channels run from 0 to 1."
  76: "Values run from -8 to just under 8; channels run from 0 to 1."
  77: "Values run from -8 to just under 8; channels run from 0 to 1."
  78: "Values run from -8 to just under 8; channels run from 0 to 1."
  79: "Values run from -8 to just under 8; channels run from 0 to 1."
  80: "Values run from -8 to just under 8; channels run from 0 to 1."
  81: "Values run from -8 to just under 8; channels run from 0 to 1."
  82: "Values run from -8 to just under 8; channels run from 0 to 1."
  83: "Values run from -8 to just under 8; channels run from 0 to 1."
  84: "Values run from -8 to just under 8; channels run from 0 to 1."
  85: "Values run from -8 to just under 8; channels run from 0 to 1."
  86: "Values run from -8 to just under 8; channels run from 0 to 1."
  87: "Values run from -8 to just under 8; channels run from 0 to 1."
  88: "Values run from -8 to just under 8; channels run from 0 to 1."
  89: "Lightness *= Paper Grain lets the paper show through."
  90: "Lightness = 1 - Distance darkens towards the edges."
  91: "Hue = Angle makes a color wheel."
  92: "Values run from -8 to just under 8; channels run from 0 to 1."
  93: "Values run from -8 to just under 8; channels run from 0 to 1."
  94: "Values run from -8 to just under 8; channels run from 0 to 1."
  95: "Give it a value with = before reading it; reading it first is an error."
  96: "Give it a value with = before reading it; reading it first is an error."
  97: "Give it a value with = before reading it; reading it first is an error."
  98: "Give it a value with = before reading it; reading it first is an error."
  99: "Give it a value with = before reading it; reading it first is an error."
  100: "Give it a value with = before reading it; reading it first is an error."
  101: "Give it a value with = before reading it; reading it first is an error."
  102: "Give it a value with = before reading it; reading it first is an error."
  103: "Give it a value with = before reading it; reading it first is an error."
  104: "Fraction ( -0.25 ) is 0.75; Fraction ( x * 4 ) repeats a ramp four times."
}
