"""Makes the Unicode tables of text extraction: make_unicode_tables.py FOLDER

The folder holds the published Unicode Character Database: UnicodeData.txt and extracted/DerivedBidiClass.txt.
Writes unicode_tables.cpp, which defines what src/resources/unicode_data.h declares.
"""

import sys
from pathlib import Path

# The compatibility forms that a search folds to what they present: the Latin and Hebrew ligatures and
# presentation forms, the Arabic presentation forms, and the full and half width forms.
FOLDED = [(0xFB00, 0xFB4F), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF), (0xFF00, 0xFFEF)]

# The classes that the line reordering tells apart; every other class reads as the one it is closest to.
CLASSES = {"L": "L", "R": "R", "AL": "AL", "EN": "EN", "ES": "ES", "ET": "ET", "AN": "AN", "CS": "CS",
           "NSM": "NSM", "BN": "BN", "B": "B", "S": "S", "WS": "WS", "ON": "ON",
           # Explicit embeddings and isolates are not followed: their marks read as neutrals.
           "LRE": "ON", "LRO": "ON", "RLE": "ON", "RLO": "ON", "PDF": "ON",
           "LRI": "ON", "RLI": "ON", "FSI": "ON", "PDI": "ON"}


# The long names of the "@missing" lines.
LONG_NAMES = {"Left_To_Right": "L", "Right_To_Left": "R", "Arabic_Letter": "AL", "European_Terminator": "ET",
              "Boundary_Neutral": "BN"}


def read_decompositions(folder):
    decompositions = {}
    for line in (folder / "UnicodeData.txt").read_text().splitlines():
        fields = line.split(";")
        mapping = fields[5].split()
        compatible = bool(mapping) and mapping[0].startswith("<")
        if compatible:
            mapping = mapping[1:]
        if mapping:
            decompositions[int(fields[0], 16)] = (compatible, [int(unit, 16) for unit in mapping])
    return decompositions


def is_folded(c):
    return any(first <= c <= last for first, last in FOLDED)


def fold(c, decompositions):
    """A form entirely; beyond the forms, only what is a compatibility form of another character, so that a
    letter with its mark stays one character (U+0622), and the long s of a ligature becomes an s."""
    compatible, mapping = decompositions.get(c, (False, [c]))
    if not (is_folded(c) or compatible):
        return [c]
    return [letter for part in mapping for letter in fold(part, decompositions)]


def read_bidi_classes(folder):
    """Ranges of the classes other than L. Unlisted characters take the defaults that the file gives in its
    "@missing" lines, as the blocks of right-to-left scripts do."""
    classes = ["L"] * 0x110000
    explicit = []
    for line in (folder / "extracted" / "DerivedBidiClass.txt").read_text().splitlines():
        missing = line.startswith("# @missing:")
        line = line[len("# @missing:"):] if missing else line.split("#")[0]
        if not line.strip():
            continue
        codes, name = (part.strip() for part in line.split(";"))
        first, _, last = codes.partition("..")
        entry = (int(first, 16), int(last or first, 16), CLASSES[LONG_NAMES.get(name, name)])
        if missing:
            classes[entry[0]:entry[1] + 1] = [entry[2]] * (entry[1] + 1 - entry[0])
        else:
            explicit.append(entry)
    for first, last, name in explicit:
        classes[first:last + 1] = [name] * (last + 1 - first)
    ranges = []
    for c, name in enumerate(classes):
        if ranges and ranges[-1][2] == name and ranges[-1][1] + 1 == c:
            ranges[-1][1] = c
        else:
            ranges.append([c, c, name])
    # Left to right is what the table does not list.
    return [entry for entry in ranges if entry[2] != "L"]


def main(root):
    folder = Path(root)
    decompositions = read_decompositions(folder)
    forms, letters = [], []
    for c in sorted(decompositions):
        if is_folded(c):
            folded = fold(c, decompositions)
            forms.append(f"{{0x{c:04X}, {len(letters)}, {len(folded)}}},")
            letters += [f"0x{letter:04X}," for letter in folded]
    bidi = [f"{{0x{first:04X}, 0x{last:04X}, BidiClass::{name}}}," for first, last, name in read_bidi_classes(folder)]

    lines = ['#include "resources/unicode_data.h"', "namespace qv::resources {",
             f"constinit const CompatibilityForm kCompatibilityForms[{len(forms)}] = {{", *forms, "};",
             f"constinit const char16_t kCompatibilityLetters[{len(letters)}] = {{", *letters, "};",
             f"constinit const BidiClassRange kBidiClassRanges[{len(bidi)}] = {{", *bidi, "};",
             f"const size_t kCompatibilityFormCount = {len(forms)};",
             f"const size_t kBidiClassRangeCount = {len(bidi)};",
             "}", ""]
    Path("unicode_tables.cpp").write_text("\n".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:])
