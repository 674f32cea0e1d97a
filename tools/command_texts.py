#!/usr/bin/env python3
"""Writes the GUID names, the command text table, its string lists and the menus' command groups from one
data file.

Reads tools/command_menus.txt (menus, their items, the display texts of the commands and the names of all
GUIDs) and the names of the GUID command table's rows from Source/Commands/catalogue_*.cpp, checks them
against each other, gives every text its place in the string lists 128 to 169, and writes:

  Source/Base/command_guids.h             every GUID of the data as a named constant
  Source/Commands/command_text_rows.cpp   the command text table, in list and index order
  Resources/command_texts.r               string lists 128 to 169
  Resources/command_bars.xml              the menu groups, between the lines that mark them

and, from the element name table (Source/Controls/element_names.cpp, written once in ID order):

  Source/Controls/element_ids.h           every element ID by the name of its first table entry

Run from the root of the tree: python3 tools/command_texts.py
"""
import glob
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "command_menus.txt")

HEADER = os.path.join("Source", "Base", "command_guids.h")
ELEMENT_TABLE = os.path.join("Source", "Controls", "element_names.cpp")
ELEMENT_HEADER = os.path.join("Source", "Controls", "element_ids.h")
SEPARATOR = "kGuidSeparator"
SEPARATOR_PLACE = (128, 17)
SEPARATOR_TEXT = "(-"
# Entries per string list, and the indexes left unused.
COUNTS = {128: 44, 129: 10, 130: 11, 131: 18, 132: 4, 133: 3, 134: 4, 135: 2, 136: 3, 137: 43, 138: 16,
          139: 12, 140: 5, 141: 11, 142: 5, 143: 9, 144: 10, 145: 13, 146: 9, 147: 12, 148: 3, 149: 28,
          150: 16, 151: 4, 152: 5, 153: 6, 154: 4, 155: 11, 156: 11, 157: 10, 158: 11, 159: 4, 160: 6,
          161: 5, 162: 8, 163: 13, 164: 2, 165: 5, 166: 61, 167: 57, 169: 7}
HOLES = {(128, 16), (166, 56), (167, 11)}
# Menus built from the groups: the program's bar, the submenus kept aside, the brush lab's bar.
BARS = [
    ("kGuidMenuBar", "The menu bar.",
     ["file", "edit", "canvas", "layers", "brushes", "select", "shapes", "effects", "movie", "color", "view",
      "tools", "window"]),
    ("kGuidAsideMenuBar", "Menus kept aside: the palettes' menus.",
     ["pal1", "pal2", "pal3", "pal8", "pal10", "pal11", "pal12", "pal15", "pal16"]),
    ("kGuidBrushLabMenuBar", "The brush lab's menu bar.",
     ["labfile", "labbrushes", "labcanvas", "labwindow"]),
]
# Commands that the program puts in menus while it runs (recent documents, the Window menu's documents):
# the shortcut manager knows them too, so that their items carry them.
RUN_TIME_COMMANDS = ["kGuidOpenRecent", "kGuidSetCurrentImage"]
BEGIN_MARK = "  <!-- Menus: written by tools/command_texts.py from tools/command_menus.txt. -->"
END_MARK = "  <!-- End of the menus. -->"
GUID = re.compile(r"^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$")
NAME = re.compile(r"^kGuid[A-Za-z0-9]+$")
# A row of a catalogue: {position, {name, ...
# A declared effect's GUID (a designated field, or the first argument of a declaration helper), and the
# rows of the effects not declared yet.
EFFECT_GUID = re.compile(r"(?:\.guid\s*=\s*|_declaration\(\s*)(kGuid[A-Za-z0-9]+)")
UNDECLARED_ROW = re.compile(r"\{\s*\d+\s*,\s*(kGuid[A-Za-z0-9]+)\s*,")
CATALOGUE_HEADER = os.path.join(ROOT, "Source", "Commands", "guid_catalogue.h")
CATALOGUE_ROW = re.compile(r"\{\s*-?\d+\s*,\s*\{\s*([A-Za-z_]\w*|\"[^\"]*\")\s*,")


def fail(message):
    sys.exit("command_texts.py: " + message)


class Data:
    """The data file: menus in file order {key: (guid, title, place, items)}, texts {guid: text}, fixed
    places, the order of the texts, the name of every GUID {guid: name} in file order with a note each,
    the commands without text and the GUIDs that are no command."""

    def __init__(self):
        self.menus, self.texts, self.places, self.order = {}, {}, {}, []
        self.names, self.notes, self.untitled, self.ids = {}, {}, [], []

    def guid_of(self, name):
        for guid, n in self.names.items():
            if n == name:
                return guid
        fail("no GUID named " + name)


def read_data():
    data = Data()
    menus, texts, places, order, names = data.menus, data.texts, data.places, data.order, data.names
    current = None
    block = "menu"
    by_name = {}

    def name_guid(guid, name, note):
        if not GUID.match(guid):
            fail("bad GUID " + guid)
        if not NAME.match(name):
            fail("bad name %s for %s" % (name, guid))
        if names.get(guid, name) != name:
            fail("two names for " + guid)
        if by_name.get(name, guid) != guid:
            fail("two GUIDs named " + name)
        if guid not in names:
            names[guid] = name
            data.notes[guid] = note
        by_name[name] = guid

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
            _, key, at, guid, name, title = line.split(" ", 5)
            place = place_of(at)
            name_guid(guid, name, "the menu " + title)
            add_text(guid, title, place)
            current = menus[key] = (guid, title, place, [])
            block = "menu"
            continue
        if line in ("texts", "commands", "ids"):
            current = None
            block = line
            continue
        item = line.strip()
        if block in ("commands", "ids"):
            guid, name, *note = item.split(" ", 2)
            name_guid(guid, name, note[0] if note else "no text")
            (data.untitled if block == "commands" else data.ids).append(guid)
            continue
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
        guid, name, text = item.split(" ", 2)
        name_guid(guid, name, (current[1] + " > " + text) if current is not None else text)
        add_text(guid, text, place)
        if current is not None:
            current[3].append(("item", guid))
        elif number and guid in [g for g, *_ in menus.values()]:
            fail("menu GUID in the texts block: " + guid)
    return data


def catalogue_names():
    """The names of the GUIDs that the rows of the GUID command table give: the catalogues' rows, and the
    declared effects, whose rows the effect catalogue makes from their declarations."""
    found = set()
    for path in glob.glob(os.path.join(ROOT, "Source", "Commands", "catalogue_*.cpp")):
        for m in CATALOGUE_ROW.finditer(open(path, encoding="utf-8").read()):
            if not NAME.match(m.group(1)):
                fail("%s: a row names its GUID by %s, not by its constant" % (os.path.basename(path), m.group(1)))
            found.add(m.group(1))
    for path in glob.glob(os.path.join(ROOT, "Source", "*", "*.cpp")):
        text = open(path, encoding="utf-8").read()
        found.update(EFFECT_GUID.findall(text))
        if os.path.basename(path) == "effect_catalogue.cpp":
            found.update(UNDECLARED_ROW.findall(text))
    return found


def guid_command_count():
    """The GUID command table's number of entries, as the catalogues declare it."""
    m = re.search(r"kGuidCommandCount\s*=\s*(\d+)", open(CATALOGUE_HEADER, encoding="utf-8").read())
    if not m:
        fail("no kGuidCommandCount in " + CATALOGUE_HEADER)
    return int(m.group(1))


def assign(menus, texts, places, order, separator):
    """Each GUID's (list, index): fixed places first, then each titled list takes its own menu's texts."""
    places = dict(places)
    places[separator] = SEPARATOR_PLACE
    texts = dict(texts)
    texts[separator] = SEPARATOR_TEXT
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


def write_header(data):
    path = os.path.join(ROOT, HEADER)
    with open(path, "w", encoding="ascii") as out:
        out.write("#pragma once\n")
        out.write("// The GUIDs of the commands, menus, command bars and key tables by name. Written by\n")
        out.write("// tools/command_texts.py from tools/command_menus.txt; change the data file, not this.\n\n")
        out.write("// clang-format off\n")
        for guid, name in data.names.items():
            out.write('inline constexpr char %s[] = "%s"; // %s\n' % (name, guid, data.notes[guid]))
        out.write("// clang-format on\n")


def element_words(text):
    return "".join(w[0].upper() + w[1:] for w in re.split(r"[^A-Za-z0-9]+", text) if w)


def write_element_ids():
    """Each element ID named "kElement" and the words of its first name in the table."""
    table = open(os.path.join(ROOT, ELEMENT_TABLE), encoding="utf-8").read()
    first = {}
    for m in re.finditer(r'^\s*\{(\d+), "([^"]*)"\},', table, re.M):
        first.setdefault(int(m.group(1)), m.group(2))
    if len(first) != 427:
        fail("the element table names %d IDs, not 427" % len(first))
    names = {}
    for number, text in first.items():
        name = "kElement" + element_words(text)
        if name in names:
            fail("elements %d and %d would both be %s" % (names[name], number, name))
        names[name] = number
    with open(os.path.join(ROOT, ELEMENT_HEADER), "w", encoding="ascii") as out:
        out.write("#pragma once\n")
        out.write("// Element IDs by name: each the first name of its ID in the element name table\n")
        out.write("// (Controls/element_names.cpp). Written by tools/command_texts.py; change the table, not this.\n")
        out.write("#include <cstdint>\n\n// clang-format off\nenum ElementId : int16_t {\n")
        for name, number in sorted(names.items(), key=lambda kv: kv[1]):
            out.write('    %s = %d, // %s\n' % (name, number, first[number]))
        out.write("};\n// clang-format on\n")


def write_rows(places, names):
    path = os.path.join(ROOT, "Source", "Commands", "command_text_rows.cpp")
    ordered = sorted(places.items(), key=lambda kv: (kv[1][0], kv[1][1], kv[0].upper()))
    with open(path, "w", encoding="ascii") as out:
        out.write("// The command text table: where the display text of each command, menu and submenu GUID lies in\n")
        out.write("// the string lists 128 to 169. Written by tools/command_texts.py from tools/command_menus.txt.\n")
        out.write('#include "Base/command_guids.h"\n#include "CommandRegistry/guid_commands.h"\n\nnamespace {\n\n')
        out.write("// clang-format off\nconstexpr command_text_row kRows[] = {\n")
        for guid, (lst, index) in ordered:
            out.write("    {%s, %d, %d},\n" % (names[guid], lst, index))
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


def write_groups(menus, texts, data):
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
        lines.append('  <commandBarData guid="%s">' % data.guid_of(bar))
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
                lines.append('    <item guidRef="%s"/>' % data.guid_of(SEPARATOR))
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
    run_time = [data.guid_of(name) for name in RUN_TIME_COMMANDS]
    for guid in commands + [g for g in run_time if g not in commands]:
        if guid not in described:
            lines.append('  <itemData guid="%s"/>' % guid)
    lines.append(END_MARK)
    text = text[:begin] + "\n".join(lines) + text[end + len(END_MARK):]
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main():
    data = read_data()
    menus, texts = data.menus, data.texts
    menu_guids = {m[0] for m in menus.values()}
    commands = (set(texts) - menu_guids) | set(data.untitled)
    for guid in data.ids:
        if guid in texts:
            fail("a GUID that is no command has a text: " + guid)
    named = catalogue_names()
    command_names = {data.names[g] for g in commands}
    strangers = command_names - named
    if strangers:
        fail("commands of the data that the catalogues lack: %s" % sorted(strangers)[:5])
    unknown = named - command_names - {data.names[g] for g in menu_guids}
    if unknown:
        fail("catalogue rows whose GUID the data names as no command: %s" % sorted(unknown)[:5])
    both = set(data.untitled) & set(texts)
    if both:
        fail("commands both with and without text: %s" % sorted(both)[:5])
    # The table began with 483 commands and 519 texts; each command added since brings one text.
    count = guid_command_count()
    if len(named) != count:
        fail("the catalogues hold %d commands, not %d" % (len(named), count))
    places, all_texts = assign(menus, texts, data.places, data.order, data.guid_of(SEPARATOR))
    if len(places) != 519 + count - 483:
        fail("%d text entries, not %d" % (len(places), 519 + count - 483))
    write_header(data)
    write_rows(places, data.names)
    write_lists(places, all_texts, menus)
    write_groups(menus, all_texts, data)
    write_element_ids()
    print("%d GUIDs named, %d text entries, %d commands without text"
          % (len(data.names), len(places), len(data.untitled)))


if __name__ == "__main__":
    main()
