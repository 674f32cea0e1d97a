# The Patterns palette (Window > Library Palettes > Patterns): the pattern library's selector, the current
# pattern tiled in it, and the pattern's name; a click lists the library's patterns, a choice makes one
# current (and what Fill fills with).
palette 139 "Patterns" {
    id 43  title "Patterns"  size 200 88
    object 1 20 bounds 8 8 72 72 flags 0x8000A00 name "Pattern" element "Current Pattern" help "The patterns of the library"
    object 2 11 bounds 32 80 48 192 flags 0xA00 name "" element "Pattern Name"
}

# The Weaves palette (Window > Library Palettes > Weaves): the weave library's selector, the current weave
# as a fill lays it out, and the weave's name; a click lists the library's weaves, a choice makes one
# current (and what Fill fills with).
palette 143 "Weaves" {
    id 47  title "Weaves"  size 200 88
    object 1 20 bounds 8 8 72 72 flags 0x8000A00 name "Weave" element "Current Weave" help "The weaves of the library"
    object 2 11 bounds 32 80 48 192 flags 0xA00 name "" element "Weave Name"
}

# The Images palette (Window > Library Palettes > Images): the image portfolio's selector with the chosen
# layer shown in it; a click lists the portfolio's layers by name and thumbnail, a choice makes one current.
palette 140 "Images" {
    id 44  title "Images"  size 200 88
    object 1 20 bounds 8 8 72 72 flags 0x8000A00 name "Image" element "Current Image" help "The layers of the image portfolio"
}
