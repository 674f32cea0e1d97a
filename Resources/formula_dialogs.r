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
