# The Network palette (Window > Network): the session's commands (connect, set up, disconnect, ask for
# and give back the right to paint, send a file), the three lights of who may paint (green: this user,
# yellow: asked for, red: another user), the chat square (the lines said, and below them the line being
# typed: a click starts it, Return sends it) and the list of the users in the session with its scroll bar.
palette 141 "Network" {
    id 45  title "Network"  size 300 224
    object 1 12 bounds 8 8 28 98 flags 0x8000A00 name "Connect..." command "Network Connect" help "Host or join a session"
    object 2 12 bounds 8 102 28 192 flags 0x8000A00 name "Setup..." command "Network Setup" help "Your name and the session's port"
    object 3 12 bounds 8 196 28 292 flags 0x8000A00 name "Disconnect" command "Network Disconnect" help "Leave the session"
    object 4 12 bounds 32 8 52 98 flags 0x8000A00 name "Start Painting" command "Start Net Painting" help "Ask for the right to paint"
    object 5 12 bounds 32 102 52 192 flags 0x8000A00 name "Stop Painting" command "Stop Net Painting" help "Give the right to paint back"
    object 6 12 bounds 32 196 52 292 flags 0x8000A00 name "Send File..." command "Send File on Net" help "Send a file to the others' session folders"
    object 7 20 bounds 60 8 76 24 flags 0xA00 name "Green" element "Network Green Light" help "You may paint"
    object 8 20 bounds 60 28 76 44 flags 0xA00 name "Yellow" element "Network Yellow Light" help "You asked to paint"
    object 9 20 bounds 60 48 76 64 flags 0xA00 name "Red" element "Network Red Light" help "Another user paints"
    object 10 11 bounds 60 72 76 292 flags 0xA00 name "Chat and users"
    object 11 20 bounds 84 8 216 204 flags 0x8000A00 name "Chat" element "Chat Square" help "Click to type a line; Return sends it"
    object 12 20 bounds 84 208 216 281 flags 0x8000A00 name "Users" element "Net User List" help "The users in the session"
    object 13 21 bounds 84 281 216 292 flags 0x8000A00 element "Net User List"
}
