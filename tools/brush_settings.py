#!/usr/bin/env python3
"""Writes the brush controls' slider table, the sliders' named command cases, the brush lab's parameter rows,
the attributes of the brush definition files and the settings variants are compared by from one data file.

Reads tools/brush_settings.txt (a row per brush setting) and the field types of the variant record from
Source/Brushes/brush_variant.h, checks them against each other, and writes:

  Source/BrushControls/brush_sliders.h            the slider enum, in the order of the data file
  Source/BrushControls/brush_slider_rows.h        each slider's row: element, slot, flags, command, script
                                                  command and its place in the script vocabulary
  Source/BrushControls/brush_slider_cases.cpp     the named command cases of the sliders, in id order
  Source/BrushLab/variant_parameter_rows.cpp      the brush lab's rows, in their places
  Source/Brushes/brush_attribute_rows.h           the brush definition files' attributes, in writing order
  Source/Brushes/variant_compare_rows.h           the settings two variants are compared by

Run from the root of the tree: python3 tools/brush_settings.py (with --check it writes nothing and fails
when a written file differs from what the data gives).
"""
import os
import re
import shlex
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tools", "brush_settings.txt")
RECORD = os.path.join(ROOT, "Source", "Brushes", "brush_variant.h")
NOTE = "// Written by tools/brush_settings.py from tools/brush_settings.txt: change the data file and run the\n" \
       "// script, never this file.\n"

# The slider flags the data file may name, with their bits.
FLAGS = ["commit_sends", "commit_builds", "setter_preview", "setter_commits", "rounded_short", "whole_number",
         "updates_transform", "commit_preview", "notifies_dab", "setter_store_levels", "commit_store_levels"]
UNITS = {"percent": "value_unit_percent", "degrees": "value_unit_degrees", "real": "value_unit_real",
         "integer": "value_unit_whole"}
# Names a script range may use, in 16.16.
RANGE_NAMES = {"kOne": 0x10000, "kTenth": 0x10000 // 10, "kPi": 205888, "kThousand": 1000 * 0x10000}
# The brush definition files: the attribute forms and what an absent attribute does.
FORMS = ["int16", "version", "text", "value_set", "flags", "real", "degrees", "boolean", "colour", "four_cc", "hex44",
         "hash", "accentuation"]
ABSENT = ["required", "real", "degrees", "boolean", "profile", "oil_subtractive", "keep"]
# The tables of compared members, by the type of the field.
COMPARED = {"int32_t": "kComparedLongs", "uint32_t": "kComparedUnsignedLongs", "int16_t": "kComparedShorts",
            "uint8_t": "kComparedBytes", "float": "kComparedFloats"}
FAMILIES = ["any", "grain", "bristle", "airbrush", "multi", "rake", "water", "liquid_ink", "oil"]
# The lab's kinds by the type of the field, and the row member that points to it.
LAB_KINDS = {"int16_t": ("short_value", "s"), "int32_t": ("long_value", "l"), "uint32_t": ("long_value", "u"),
             "float": ("float_value", "f"), "uint8_t": ("bool_value", "b")}
KEYS = {"member", "compare", "xml", "attribute", "format", "values", "absent", "written", "slider", "flags", "divisor", "initial", "own", "command", "name", "script", "lab", "lab_name",
        "family", "lab_range", "lab_flags", "vocabulary", "loaded"}
# The panel loads that read a slider's shown value from its member (load_<panel>_values).
LOADS = ["liquid_ink", "oil", "water", "spread_flow", "impasto", "plain"]


def fail(message):
    sys.exit("brush_settings.py: " + message)


def record_fields():
    """The variant record's fields {name: type}."""
    text = open(RECORD, encoding="ascii").read()
    body = text[text.index("struct BrushVariant {"):text.index("BrushVariant();")]
    return {m.group(2): m.group(1) + ("[]" if m.group(3) else "")
            for m in re.finditer(r"^\s+(\w+)\s+(\w+)(\[\d+\])?;", body, re.M)}


def read_data():
    """The settings in file order, each a dict of its fields with "key"."""
    rows = []
    for number, raw in enumerate(open(DATA, encoding="ascii"), 1):
        line = raw.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        tokens = shlex.split(line)
        if not line[0].isspace():
            if not re.match(r"^[a-z][a-z0-9_]*$", tokens[0]):
                fail("line %d: bad key %s" % (number, tokens[0]))
            rows.append({"key": tokens[0], "line": number})
            tokens = tokens[1:]
        elif not rows:
            fail("line %d: a continued line before the first row" % number)
        for token in tokens:
            key, equals, value = token.partition("=")
            if not equals or key not in KEYS:
                fail("line %d: bad field %s" % (number, token))
            if key in rows[-1]:
                fail("line %d: %s given twice" % (number, key))
            rows[-1][key] = value
    return rows


def range_value(text, where):
    """A 16.16 script bound written as a number or a product or quotient of the named ones."""
    expression = text
    for name, value in RANGE_NAMES.items():
        expression = re.sub(r"\b%s\b" % name, str(value), expression)
    if not re.match(r"^[0-9a-fA-Fx*/+ ]+$", expression):
        fail("%s: bad range %s" % (where, text))
    # Integer arithmetic, as the 16.16 constants are.
    return int(eval(expression.replace("/", "//"), {"__builtins__": {}}))  # digits and operators only


def lab_bound(text, where):
    """A lab bound: a number, pi, a dab type name of the record, or their product."""
    if not re.match(r"^[a-z0-9_.]+(\*[a-z0-9_.]+)*$", text):
        fail("%s: bad lab range %s" % (where, text))
    return " * ".join("kLabPi" if t == "pi" else t for t in text.split("*"))


def check(rows, fields):
    keys, slots, elements, commands, names, labs, attributes = set(), {}, {}, {}, {}, {}, set()
    vocabulary = {}
    for r in rows:
        where = "line %d (%s)" % (r["line"], r["key"])
        if r["key"] in keys:
            fail(where + ": key given twice")
        keys.add(r["key"])
        member = r.get("member")
        if member and member not in fields:
            fail(where + ": the variant has no field " + member)
        if "slider" in r:
            element, slot = (int(x) for x in r["slider"].split(","))
            r["element"], r["slot"] = element, slot
            for table, value, what in ((slots, slot, "slot"), (elements, element, "element")):
                if value in table:
                    fail("%s: %s %d is also %s's" % (where, what, value, table[value]))
                table[value] = r["key"]
            r["flag_list"] = [f for f in r.get("flags", "").split(",") if f]
            for f in r["flag_list"]:
                if f != "float_copy" and f not in FLAGS:
                    fail(where + ": unknown flag " + f)
            if "float_copy" in r["flag_list"] and fields.get(member) != "float":
                fail(where + ": a float copy needs a float member")
            r["own_list"] = [o for o in r.get("own", "").split(",") if o]
            if any(o not in ("set", "commit") for o in r["own_list"]):
                fail(where + ": own= takes set and commit")
            if "command" not in r or "name" not in r or "script" not in r:
                fail(where + ": a slider needs command=, name= and script=")
            command = int(r["command"])
            if command in commands or r["name"] in names:
                fail(where + ": command given twice")
            commands[command] = names[r["name"]] = r["key"]
            script = r["script"].split(",")
            if len(script) not in (6, 7) or script[1] not in UNITS:
                fail(where + ": bad script " + r["script"])
            r["script_fields"] = script
            if not re.match(r"^[0-9]+$", r.get("vocabulary", "")):
                fail(where + ": a slider needs vocabulary=, its place in the script vocabulary")
            if int(r["vocabulary"]) in vocabulary:
                fail("%s: vocabulary place %s is also %s's" % (where, r["vocabulary"], vocabulary[int(r["vocabulary"])]))
            vocabulary[int(r["vocabulary"])] = r["key"]
            if "loaded" in r and (r["loaded"] not in LOADS or "float_copy" not in r["flag_list"]):
                fail(where + ": loaded= takes a panel load of " + ", ".join(LOADS) + " and a float copy")
        elif any(k in r for k in ("flags", "divisor", "initial", "own", "command", "name", "script", "vocabulary", "loaded")):
            fail(where + ": slider fields without slider=")
        if r.get("compare", "yes") not in ("yes", "no"):
            fail(where + ": compare= takes yes or no")
        if member and r.get("compare") != "no" and fields[member] not in COMPARED:
            fail(where + ": a compared member must be a number (compare=no for " + fields[member] + ")")
        if "xml" in r:
            group, index, form = r["xml"].split(",")
            if form not in FORMS or "attribute" not in r:
                fail(where + ": bad xml= or no attribute=")
            if r["attribute"] in attributes:
                fail(where + ": attribute given twice")
            attributes.add(r["attribute"])
            r["xml_fields"] = (int(group), int(index), form)
            absent = r.get("absent", "required,0").split(",")
            if len(absent) != 2 or absent[0] not in ABSENT:
                fail(where + ": bad absent=")
            r["absent_fields"] = absent
            if r.get("written", "yes") not in ("yes", "no"):
                fail(where + ": written= takes yes or no")
        elif any(k in r for k in ("attribute", "format", "values", "absent", "written")):
            fail(where + ": attribute fields without xml=")
        if "lab" in r:
            place = int(r["lab"])
            if place in labs:
                fail("%s: lab place %d is also %s's" % (where, place, labs[place]["key"]))
            labs[place] = r
            if not member or fields[member] not in LAB_KINDS:
                fail(where + ": a lab row needs a member of a lab kind")
            if r.get("family") not in FAMILIES:
                fail(where + ": bad family")
            if fields[member] != "uint8_t" and "lab_range" not in r:
                fail(where + ": a lab row needs lab_range=")
    if sorted(labs) != list(range(len(labs))):
        fail("the lab places are not 0 to %d" % (len(labs) - 1))
    return [labs[p] for p in sorted(labs)]


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_enum(sliders):
    out = ["#pragma once", NOTE.rstrip("\n"),
           "// The brush controls' sliders, by which their setter and commit are asked for.",
           "#include <cstdint>", "", "enum BrushSlider : int16_t {"]
    out += ["    slider_%s," % r["key"] for r in sliders]
    out += ["    brush_slider_count", "};", ""]
    return "\n".join(out)


def write_rows(sliders, fields):
    own = [r for r in sliders if r["own_list"]]
    out = ["#pragma once", NOTE.rstrip("\n"),
           "// Each brush controls slider's row, in the order of the slider enum: the element that shows it, its",
           "// script value slot, what its setter and commit do, its named command and its script command. Read by",
           "// the sliders' setter and commit and by the brush controls' script commands.",
           "#include <cstdint>", "",
           '#include "BrushControls/brush_sliders.h"',
           '#include "Brushes/brush_variant.h"',
           '#include "Scripts/script_text_args.h"', "",
           "enum BrushSliderFlag : uint16_t {"]
    out += ["    slider_%s = 0x%x," % (f, 1 << i) for i, f in enumerate(FLAGS)]
    out += ["};", "",
            "// The sliders' own setters and commits, which stand in for the generic ones (brush_setting_commands.cpp)."]
    for r in own:
        if "set" in r["own_list"]:
            out.append("void set_%s(int32_t value);" % r["key"])
        if "commit" in r["own_list"]:
            out.append("void commit_%s();" % r["key"])
    out += ["",
            "struct brush_slider_row {",
            "    int16_t element;",
            "    uint16_t slot;",
            "    float BrushVariant::*field; // takes value / 65536 / divisor; null: no float copy",
            "    uint16_t flags;",
            "    float divisor;",
            "    int32_t initial; // the shown value at start",
            "    void (*own_setter)(int32_t); // null: the generic setter",
            "    void (*own_commit)();        // null: the generic commit",
            "    int16_t command_id;",
            "    const char* command_name;",
            "    // The script command: its name, text unit, label of string list 24, range, display code, and how a",
            "    // size played into a selection follows its scale (1: the value, 2: the radius of its logarithm).",
            "    const char* script_name;",
            "    int16_t unit;",
            "    int16_t label;",
            "    int32_t minimum, maximum;",
            "    int16_t display;",
            "    int8_t playback_scale;",
            "    // Its place in the brush controls' script vocabulary (brush_control_commands.cpp).",
            "    int16_t vocabulary;",
            "};", "",
            "inline constexpr brush_slider_row kBrushSliderRows[brush_slider_count] = {"]
    for r in sliders:
        where = "line %d (%s)" % (r["line"], r["key"])
        flags = [f for f in r["flag_list"] if f != "float_copy"]
        field = "&BrushVariant::" + r["member"] if "float_copy" in r["flag_list"] else "nullptr"
        script = r["script_fields"]
        divisor = r.get("divisor", "1")
        if not re.match(r"^[0-9]+(\.[0-9]+)?$", divisor):
            fail(where + ": bad divisor")
        if "." not in divisor:
            divisor += ".0"
        initial = range_value(r.get("initial", "0"), where)
        out.append("    {%d, %d, %s, %s, %sf, %s, %s, %s, %s, %s, %s, %s, %s, %d, %d, %s, %s, %s}," % (
            r["element"], r["slot"], field,
            " | ".join("slider_" + f for f in flags) if flags else "0",
            divisor, "0x%X" % initial if initial else "0",
            "set_" + r["key"] if "set" in r["own_list"] else "nullptr",
            "commit_" + r["key"] if "commit" in r["own_list"] else "nullptr",
            r["command"], c_string(r["name"]), c_string(script[0]), UNITS[script[1]], int(script[2]),
            range_value(script[3], where), range_value(script[4], where), script[5],
            script[6] if len(script) == 7 else "0", r["vocabulary"]))
    out += ["};", "",
            "// The sliders whose shown value each panel's load reads from their member (load_<panel>_values in",
            "// brush_setting_commands.cpp), in the order of the data file."]
    for load in LOADS:
        name = "kLoaded" + "".join(w.capitalize() for w in load.split("_")) + "Sliders"
        out.append("inline constexpr BrushSlider %s[] = {" % name)
        out += ["    slider_%s," % r["key"] for r in sliders if r.get("loaded") == load]
        out += ["};"]
    out += [""]
    return "\n".join(out)


def write_cases(sliders):
    out = [NOTE.rstrip("\n"),
           "// Cases of the named command switch for the brush controls' sliders: the control's 16.16 value to the",
           "// slider's setter, then its commit; while the slider is still dragged, to its drag form alone, so that",
           "// a drag records once, when it is let go.",
           '#include "BrushControls/brush_setting_commands.h"',
           '#include "CommandRegistry/named_command_shapes.h"',
           '#include "Controls/element_binders.h"', "",
           "namespace {", "",
           "void brush_slider_case(const named_command_call& call, BrushSlider slider) {",
           "    int32_t value;",
           "    if (!control_value32(call.control, &value)) return;",
           "    if (is_slider_drag_control(call.control)) {",
           "        track_brush_slider(slider, value);",
           "        return;",
           "    }",
           "    set_brush_slider(slider, value);",
           "    commit_brush_slider(slider);",
           "}", "",
           "const named_case_row kBrushSliderCases[] = {"]
    for r in sorted(sliders, key=lambda r: int(r["command"])):
        out.append("    {%s, [](const named_command_call& c) { brush_slider_case(c, slider_%s); }}," %
                   (r["command"], r["key"]))
    out += ["};", "", "} // namespace", "",
            "std::span<const named_case_row> named_cases_brush_sliders() {",
            "    return kBrushSliderCases;", "}", ""]
    return "\n".join(out)


def write_lab(labs, fields):
    out = [NOTE.rstrip("\n"),
           "// The brush lab's rows, in the order of the brush controls' panels: the dab, size, angle, bristles,",
           "// spacing, spread and flow, colour variability, well, rake, water, liquid ink and artists' oils.",
           '#include "BrushLab/variant_parameter_rows.h"', "",
           '#include "Brushes/brush_variant.h"', "",
           "namespace {",
           "constexpr double kLabPi = 3.14159265358979;",
           "} // namespace", "",
           "const variant_parameter_row kVariantParameterRows[kVariantParameterCount] = {"]
    for r in labs:
        where = "line %d (%s)" % (r["line"], r["key"])
        kind, pointer = LAB_KINDS[fields[r["member"]]]
        flags = [f for f in r.get("lab_flags", "").split(",") if f]
        if any(f not in ("random", "rebuilds") for f in flags):
            fail(where + ": bad lab_flags")
        low, high = ("0", "1") if kind == "bool_value" else (lab_bound(b, where) for b in r["lab_range"].split(","))
        members = ", ".join("&BrushVariant::" + r["member"] if p == pointer else "nullptr" for p in "slufb")
        out.append("    {%s, parameter_kind::%s, parameter_family::%s, %s, %s, %s, %s, %s}," % (
            c_string(r["lab_name"]), kind, r["family"], low, high, "true" if "random" in flags else "false",
            "true" if "rebuilds" in flags else "false", members))
    out += ["};", ""]
    return "\n".join(out)


def write_attributes(rows):
    out = ["#pragma once", NOTE.rstrip("\n"),
           "// The attributes of the brush definition files in writing order, as rows for the reader and writer of",
           "// brush_definition.cpp: ROW(group, name, index, form, field, format, value set, flag set, absent, value,",
           "// written) for an attribute kept in a field of the variant, NO_FIELD(the same without the field) for one",
           "// that is not.", "",
           "#define BRUSH_DEFINITION_ATTRIBUTES(ROW, NO_FIELD) \\"]
    lines = []
    for r in rows:
        if "xml" not in r:
            continue
        group, index, form = r["xml_fields"]
        absent, value = r["absent_fields"]
        if re.match(r"^-?[0-9]+\.[0-9]+$", value):
            value += "f"
        elif not re.match(r"^(-?[0-9]+|k[A-Za-z]+)$", value):
            fail("line %d (%s): bad absent value %s" % (r["line"], r["key"], value))
        values = r.get("values")
        value_set = "&" + values if values and form == "value_set" else "nullptr"
        flag_set = "&" + values if values and form == "flags" else "nullptr"
        if values and form not in ("value_set", "flags"):
            fail("line %d (%s): values= for a form without them" % (r["line"], r["key"]))
        common = (c_string(r["format"]) if "format" in r else "nullptr", value_set, flag_set, absent, value,
                  "false" if r.get("written") == "no" else "true")
        if r.get("member"):
            lines.append("    ROW(%d, %s, %d, %s, %s, %s, %s, %s, %s, %s, %s)" % (
                (group, c_string(r["attribute"]), index, form, r["member"]) + common))
        else:
            lines.append("    NO_FIELD(%d, %s, %d, %s, %s, %s, %s, %s, %s, %s)" % (
                (group, c_string(r["attribute"]), index, form) + common))
    out += [l + " \\" for l in lines[:-1]] + lines[-1:] + [""]
    return "\n".join(out)


def write_compared(rows, fields):
    out = ["#pragma once", NOTE.rstrip("\n"),
           "// The settings two variants are compared by, in the order of the data file, by the type of their field",
           "// (variant_compare.cpp: the variant name is compared on its own).",
           "#include <cstdint>", "",
           '#include "Brushes/brush_variant.h"', ""]
    for type_name, table in COMPARED.items():
        members = [r["member"] for r in rows if r.get("member") and r.get("compare") != "no"
                   and fields[r["member"]] == type_name]
        out.append("inline constexpr %s BrushVariant::*const %s[] = {" % (type_name, table))
        out += ["    &BrushVariant::%s," % m for m in members]
        out += ["};", ""]
    return "\n".join(out)


def main():
    checking = sys.argv[1:] == ["--check"]
    fields = record_fields()
    rows = read_data()
    labs = check(rows, fields)
    sliders = [r for r in rows if "slider" in r]
    outputs = {
        "Source/BrushControls/brush_sliders.h": write_enum(sliders),
        "Source/BrushControls/brush_slider_rows.h": write_rows(sliders, fields),
        "Source/BrushControls/brush_slider_cases.cpp": write_cases(sliders),
        "Source/BrushLab/variant_parameter_rows.cpp": write_lab(labs, fields),
        "Source/Brushes/brush_attribute_rows.h": write_attributes(rows),
        "Source/Brushes/variant_compare_rows.h": write_compared(rows, fields),
    }
    stale = []
    for path, text in outputs.items():
        full = os.path.join(ROOT, path)
        old = open(full, encoding="ascii").read() if os.path.exists(full) else None
        if old == text:
            continue
        if checking:
            stale.append(path)
        else:
            with open(full, "w", encoding="ascii") as f:
                f.write(text)
    if stale:
        fail("not written from the data: " + ", ".join(stale))


if __name__ == "__main__":
    main()
