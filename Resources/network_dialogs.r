# The networked session's dialogs and texts: its setup (the site last connected to, the port sessions are
# hosted on, the user's name as the others see it) and its connect dialog (host a session, or join the one
# at a site, with the session's password, which is never kept).

dialog 197 "Network Setup" {
  bounds 120 160 290 500
  title "Network Setup"
  button "OK" 132 252 156 328
  button "Cancel" 132 164 156 240
  edit "" 16 120 32 324
  edit "" 48 120 64 190
  edit "" 80 120 96 324
  text "Site:" 16 12 32 114 disabled
  text "Port:" 48 12 64 114 disabled
  text "Your name:" 80 12 96 114 disabled
}

dialog 198 "Network Connect" {
  bounds 120 160 320 500
  title "Network Connect"
  button "Connect" 162 252 186 328
  button "Cancel" 162 164 186 240
  radio "Host a session" 12 12 30 200
  radio "Join the session at the site" 36 12 54 300
  edit "" 72 120 88 324
  edit "" 104 120 120 324
  text "Site:" 72 12 88 114 disabled
  text "Password:" 104 12 120 114 disabled
  text "The password is never kept or sent." 132 12 148 324 disabled
}

resource 'STR ' 128 "Network Site" {
  pstring "127.0.0.1"
}
