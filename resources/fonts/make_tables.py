"""Makes the tables of glyph names, encodings and widths: make_tables.py SYMBOL_METRICS.afm"""

import sys

from fontTools import agl

import cpp
from glyph_sets import MASTER_GLYPHS, capital_form, code_point
from published_metrics import encoding, latin_widths, symbol_glyphs

LATIN_FONTS = ["Courier", "Helvetica", "Helvetica-Bold", "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"]
MAC_ROMAN_SECOND_SPACE = 0xCA


def glyph_list():
    """The names run together, and for each its place there and its character, in the order of the names."""
    names = sorted(name for name, characters in agl.LEGACY_AGL2UV.items() if len(characters) == 1)
    records, offset = [], 0
    for name in names:
        records.append([offset, len(name), code_point(name)])
        offset += len(name)
    return "".join(names), records


def characters(encoding_name):
    return [code_point(name) if name else 0 for name in encoding(encoding_name)]


def main(afm_path):
    tables = {
        "PerMasterGlyph<std::string_view> kMasterGlyphNames": [MASTER_GLYPHS],
        "PerMasterGlyph<uint8_t> kCapitalForms": [[MASTER_GLYPHS.index(capital_form(n)) for n in MASTER_GLYPHS]],
    }
    for font in LATIN_FONTS:
        tables[f"GlyphWidths k{font.replace('-', '')}Widths"] = [latin_widths(font)]
    symbol_widths = [glyph.width for glyph in symbol_glyphs(afm_path)]
    tables["GlyphWidths kSymbolWidths"] = [symbol_widths[:1] + symbol_widths]

    for name in ("Standard", "MacRoman", "MacExpert", "WinAnsi"):
        tables[f"CodeNames k{name}Names"] = [[glyph or "" for glyph in encoding(f"{name}Encoding")]]
    for name in ("Standard", "MacRoman", "WinAnsi"):
        tables[f"CodeCharacters k{name}Characters"] = [characters(f"{name}Encoding")]
    tables["CodeCharacters kMacRomanCharacters"][0][MAC_ROMAN_SECOND_SPACE] = 0

    names, records = glyph_list()
    tables["char kGlyphListNames[]"] = names
    tables["GlyphListRecord kGlyphListRecords[]"] = records
    tables["size_t kGlyphListSize"] = len(records)
    cpp.write("font_tables.cpp", "fonts/built_in_data.h", tables)


if __name__ == "__main__":
    main(*sys.argv[1:])
