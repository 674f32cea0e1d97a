#!/usr/bin/env python3
"""Writes the command text table, its string lists and the menus' command groups from one data file.

Reads tools/command_menus.txt (menus, their items and the display texts of the commands) and the GUIDs of
the GUID command table from Source/Commands/catalogue_*.cpp, checks them against each other, gives every
text its place in the string lists 128 to 169, and writes:

  Source/Commands/command_text_rows.cpp   the command text table, in list and index order
  Resources/command_texts.r               string lists 128 to 169
  Resources/command_bars.xml              the menu groups, between the lines that mark them

Run from the root of the tree: python3 tools/command_texts.py
"""
import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "command_menus.txt")

SEPARATOR = "674CBA2A-9144-466F-A2F0-5569F2C59B02"
SEPARATOR_PLACE = (128, 17)
SEPARATOR_TEXT = "(-"
# Entries per string list, and the indexes left unused.
COUNTS = {128: 44, 129: 10, 130: 11, 131: 18, 132: 4, 133: 3, 134: 4, 135: 2, 136: 3, 137: 43, 138: 16,
          139: 12, 140: 5, 141: 11, 142: 5, 143: 9, 144: 10, 145: 13, 146: 9, 147: 12, 148: 3, 149: 28,
          150: 16, 151: 4, 152: 5, 153: 6, 154: 4, 155: 11, 156: 11, 157: 9, 158: 11, 159: 4, 160: 6,
          161: 5, 162: 8, 163: 13, 164: 2, 165: 5, 166: 60, 167: 57, 169: 7}
HOLES = {(128, 16), (166, 56), (167, 11)}
# Menus built from the groups: the program's bar, the submenus kept aside, the brush lab's bar.
BARS = [
    ("3BC99309-677C-49D1-8B4C-096E89A6CCCC", "The menu bar.",
     ["file", "edit", "canvas", "layers", "brushes", "select", "shapes", "effects", "movie", "color", "view",
      "tools", "window"]),
    ("88E1D17F-FB79-4A34-B8AE-11021CE5D72C", "Menus kept aside: the palettes' menus.",
     ["pal1", "pal2", "pal3", "pal8", "pal10", "pal11", "pal12", "pal15", "pal16"]),
    ("EDAE7C10-ADF0-4CB0-AC48-FD9C1F91EC7B", "The brush lab's menu bar.",
     ["labfile", "labbrushes", "labcanvas", "labwindow"]),
]
# Commands that the program puts in menus while it runs (recent documents, the Window menu's documents):
# the shortcut manager knows them too, so that their items carry them.
RUN_TIME_COMMANDS = ["7297CF69-9FFB-40D4-9E3B-5D5BC66B98C6", "547EED92-2BB8-4D13-9AD3-CDBBCC2B6DD3"]
BEGIN_MARK = "  <!-- Menus: written by tools/command_texts.py from tools/command_menus.txt. -->"
END_MARK = "  <!-- End of the menus. -->"
GUID = re.compile(r"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$")


def fail(message):
    sys.exit("command_texts.py: " + message)


def read_data():
    """Menus in file order {key: (guid, title, place, items)}, texts {guid: text}, fixed places, order."""
    menus, texts, places, order = {}, {}, {}, []
    current = None

    def place_of(token):
        m = re.match(r"^@(\d+)/(\d+)$", token)
        if not m:
            fail("bad place " + token)
        return int(m.group(1)), int(m.group(2))

    def add_text(guid, text, place):
        if not GUID.match(guid):
            fail("bad GUID " + guid)
        if guid in texts and texts[guid] != text:
            fail("two texts for " + guid)
        if guid not in texts:
            order.append(guid)
        texts[guid] = text
        if place:
            places[guid] = place

    for number, raw in enumerate(open(DATA, encoding="ascii"), 1):
        line = raw.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        if line.startswith("menu "):
            _, key, at, guid, title = line.split(" ", 4)
            place = place_of(at)
            add_text(guid, title, place)
            current = menus[key] = (guid, title, place, [])
            continue
        if line == "texts":
            current = None
            continue
        item = line.strip()
        if item == "-":
            current[3].append(("-", None))
            continue
        if item.startswith("> "):
            current[3].append((">", item[2:]))
            continue
        place = None
        if item.startswith("@"):
            at, item = item.split(" ", 1)
            place = place_of(at)
        guid, text = item.split(" ", 1)
        add_text(guid, text, place)
        if current is not None:
            current[3].append(("item", guid))
        elif number and guid in [g for g, *_ in menus.values()]:
            fail("menu GUID in the texts block: " + guid)
    return menus, texts, places, order


def catalogue_guids():
    guids = set()
    for path in glob.glob(os.path.join(ROOT, "Source", "Commands", "catalogue_*.cpp")):
        for m in re.finditer(r'"([0-9A-Fa-f]{8}-[0-9A-Fa-f-]{27})"', open(path, encoding="utf-8").read()):
            guids.add(m.group(1))
    return guids


def assign(menus, texts, places, order):
    """Each GUID's (list, index): fixed places first, then each titled list takes its own menu's texts."""
    places = dict(places)
    places[SEPARATOR] = SEPARATOR_PLACE
    texts = dict(texts)
    texts[SEPARATOR] = SEPARATOR_TEXT
    shared = {}
    for guid, place in places.items():
        if place in shared and shared[place] != texts[guid]:
            fail("GUIDs sharing %d/%d have different texts" % place)
        shared[place] = texts[guid]
    taken = {}
    for guid, (lst, index) in places.items():
        taken.setdefault(lst, set()).add(index)
    free = {}
    for lst, count in COUNTS.items():
        entries = sum(1 for p in places.values() if p[0] == lst)
        slots, index = [], 1
        while len(slots) < count - entries:
            if index not in taken.get(lst, set()) and (lst, index) not in HOLES:
                slots.append(index)
            index += 1
        free[lst] = slots
    # The list a menu's texts belong in: the list of its title.
    home = {}
    for guid, title, place, items in menus.values():
        for kind, value in items:
            if kind == "item" and value not in home:
                home[value] = place[0]
    pending = [g for g in order if g not in places]
    for lst in sorted(COUNTS):
        for index in list(free[lst]):
            mine = next((g for g in pending if home.get(g) == lst), None)
            if mine is None:
                break
            pending.remove(mine)
            places[mine] = (lst, index)
            free[lst].remove(index)
    for lst in sorted(COUNTS):
        for index in list(free[lst]):
            if not pending:
                break
            places[pending.pop(0)] = (lst, index)
            free[lst].remove(index)
    if pending:
        fail("%d texts have no place left" % len(pending))
    left = [(lst, i) for lst in free for i in free[lst]]
    if left:
        fail("%d places have no text: %s" % (len(left), left[:5]))
    return places, texts


def write_rows(places):
    path = os.path.join(ROOT, "Source", "Commands", "command_text_rows.cpp")
    ordered = sorted(places.items(), key=lambda kv: (kv[1][0], kv[1][1], kv[0].upper()))
    with open(path, "w", encoding="ascii") as out:
        out.write("// The command text table: where the display text of each command, menu and submenu GUID lies in\n")
        out.write("// the string lists 128 to 169. Written by tools/command_texts.py from tools/command_menus.txt.\n")
        out.write('#include "Commands/guid_commands.h"\n\nnamespace {\n\n')
        out.write("// clang-format off\nconstexpr command_text_row kRows[] = {\n")
        for guid, (lst, index) in ordered:
            out.write('    {"%s", %d, %d},\n' % (guid, lst, index))
        out.write("};\n// clang-format on\n\n} // namespace\n\n")
        out.write("std::span<const command_text_row> command_text_rows() {\n    return kRows;\n}\n")


def r_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_lists(places, texts, menus):
    path = os.path.join(ROOT, "Resources", "command_texts.r")
    names = {}
    for guid, title, place, items in menus.values():
        if place[1] == 1:
            names.setdefault(place[0], title)
    by_place = {}
    for guid, place in places.items():
        by_place.setdefault(place, texts[guid])
    with open(path, "w", encoding="ascii") as out:
        out.write("# Display texts of the commands, menus and submenus named by GUID (string lists 128 to 169).\n")
        out.write("# Written by tools/command_texts.py from tools/command_menus.txt; change the data file, not this.\n")
        for lst in sorted(COUNTS):
            out.write('\nstrings %d "%s" {\n' % (lst, names.get(lst, "Command Texts")))
            for (l, index), text in sorted(by_place.items()):
                if l == lst:
                    out.write("  %d: %s\n" % (index, r_string(text)))
            out.write("}\n")


def xml_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def write_groups(menus, texts):
    path = os.path.join(ROOT, "Resources", "command_bars.xml")
    text = open(path, encoding="utf-8").read()
    begin, end = text.find(BEGIN_MARK), text.find(END_MARK)
    if begin < 0 or end < 0:
        fail("command_bars.xml has no lines marking the menus")
    # Commands the rest of the file describes (with their own flyouts) keep that one record.
    described = set(re.findall(r'<itemData guid="([^"]+)"', text[:begin] + text[end:]))
    lines = [BEGIN_MARK]
    for bar, note, keys in BARS:
        lines.append("  <!-- %s -->" % note)
        lines.append('  <commandBarData guid="%s">' % bar)
        for key in keys:
            lines.append('    <item guidRef="%s" customizable="false"/>' % menus[key][0])
        lines.append("  </commandBarData>")
    lines.append("  <!-- Each menu's group of items: a menu GUID names the group its flyout shows. -->")
    commands = []
    for key, (guid, title, place, items) in menus.items():
        group = guid
        lines.append('  <commandBarData guid="%s"> <!-- %s -->' % (group, xml_text(title)))
        for kind, value in items:
            if kind == "-":
                lines.append('    <item guidRef="%s"/>' % SEPARATOR)
            elif kind == ">":
                if value not in menus:
                    fail("no menu " + value)
                lines.append('    <item guidRef="%s"/> <!-- %s -->' % (menus[value][0], xml_text(menus[value][1])))
            else:
                lines.append('    <item guidRef="%s"/> <!-- %s -->' % (value, xml_text(texts[value])))
                if value not in commands:
                    commands.append(value)
        lines.append("  </commandBarData>")
    lines.append("  <!-- The menus and the commands in them, as the shortcut manager knows them. -->")
    for key, (guid, title, place, items) in menus.items():
        lines.append('  <itemData guid="%s" flyoutBarRef="%s"/>' % (guid, guid))
    for guid in commands + [g for g in RUN_TIME_COMMANDS if g not in commands]:
        if guid not in described:
            lines.append('  <itemData guid="%s"/>' % guid)
    lines.append(END_MARK)
    text = text[:begin] + "\n".join(lines) + text[end + len(END_MARK):]
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main():
    menus, texts, places, order = read_data()
    known = catalogue_guids()
    menu_guids = {m[0] for m in menus.values()}
    commands = set(texts) - menu_guids
    strangers = commands - known
    if strangers:
        fail("texts for GUIDs that are no command: %s" % sorted(strangers)[:5])
    if len(known) != 483:
        fail("the catalogue files hold %d commands, not 483" % len(known))
    places, all_texts = assign(menus, texts, places, order)
    if len(places) != 519:
        fail("%d text entries, not 519" % len(places))
    write_rows(places)
    write_lists(places, all_texts, menus)
    write_groups(menus, all_texts)
    print("%d text entries, %d commands without text" % (len(places), len(known - set(places))))


if __name__ == "__main__":
    main()
