#!/usr/bin/env python3
"""Writes unicode_ranges.hpp, the code point ranges that quoted() escapes, from the Unicode
Character Database's DerivedGeneralCategory.txt (Debian: unicode-data).
Usage, from the project's root (clang-format lays the tables out):
  trace/unicode_ranges.py [DerivedGeneralCategory.txt] |
    clang-format --assume-filename=trace/unicode_ranges.hpp > trace/unicode_ranges.hpp"""
import re
import sys

source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/extracted/DerivedGeneralCategory.txt"
tables = {
    "formatOrSeparator": ({"Cf", "Zl", "Zp"}, "Format characters (Cf), line and paragraph separators (Zl, Zp)"),
    "combiningMark": ({"Mn", "Mc", "Me"}, "Combining marks: nonspacing, spacing and enclosing (Mn, Mc, Me)"),
}
version, points = None, {name: [] for name in tables}
with open(source, encoding="utf-8") as f:
    for line in f:
        if version is None:
            version = re.match(r"# DerivedGeneralCategory-([\d.]+)\.txt", line).group(1)
        fields = line.split("#")[0].split(";")
        if len(fields) != 2:
            continue
        first, _, last = fields[0].strip().partition("..")
        for name, (categories, _) in tables.items():
            if fields[1].strip() in categories:
                points[name].append((int(first, 16), int(last or first, 16)))

print(f"""// unicode_ranges.hpp - written by unicode_ranges.py from the Unicode Character Database
// {version} (DerivedGeneralCategory.txt): the characters that quoted() shows escaped.
#pragma once

namespace trace::unicode {{

struct Range {{
    char32_t first;
    char32_t last;
}};""")
for name, (_, words) in tables.items():
    merged = []
    for first, last in sorted(points[name]):
        if merged and first == merged[-1][1] + 1:
            merged[-1] = (merged[-1][0], last)
        else:
            merged.append((first, last))
    cells = [f"{{0x{a:04x}, 0x{b:04x}}}," for a, b in merged]
    print(f"\n// {words}: {len(merged)} ranges, in order.")
    print(f"inline constexpr Range {name}[] = {{")
    line = "   "
    for cell in cells:
        if len(line) + 1 + len(cell) > 100:
            print(line)
            line = "   "
        line += " " + cell
    print(line)
    print("};")
print("\n} // namespace trace::unicode")
