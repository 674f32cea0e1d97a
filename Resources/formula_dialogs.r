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
