"""Makes the tables of glyph names, encodings and widths: make_tables.py SYMBOL.afm DINGBATS.afm"""

import sys

from fontTools import agl

import cpp
from glyph_sets import MASTER_GLYPHS, capital_form, code_point, dingbat_character
from published_metrics import encoding, latin_widths, symbol_glyphs

LATIN_FONTS = "Courier Helvetica Helvetica-Bold Times-Roman Times-Bold Times-Italic Times-BoldItalic".split()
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
    names = encoding(encoding_name)
    if encoding_name == "MacRomanEncoding":
        names[MAC_ROMAN_SECOND_SPACE] = None
    return [code_point(name) if name else 0 for name in names]


def main(symbol_afm, dingbats_afm):
    capital_forms = [MASTER_GLYPHS.index(capital_form(name)) for name in MASTER_GLYPHS]
    tables = {
        "PerMasterGlyph<std::string_view> kMasterGlyphNames": cpp.array(MASTER_GLYPHS),
        "PerMasterGlyph<uint8_t> kCapitalForms": cpp.array(capital_forms),
        "PerMasterGlyph<uint16_t> kMasterCharacters": cpp.array(
            code_point(name) if name != ".notdef" else 0 for name in MASTER_GLYPHS
        ),
    }
    for font in LATIN_FONTS:
        tables[f"GlyphWidths k{font.replace('-', '')}Widths"] = cpp.array(latin_widths(font))
    symbol_widths = [glyph.width for glyph in symbol_glyphs(symbol_afm)]
    tables["GlyphWidths kSymbolWidths"] = cpp.array(symbol_widths[:1] + symbol_widths)
    dingbats = symbol_glyphs(dingbats_afm, "ZapfDingbats")
    dingbat_widths = [glyph.width for glyph in dingbats]
    tables["GlyphWidths kZapfDingbatsWidths"] = cpp.array(dingbat_widths[:1] + dingbat_widths)
    dingbat_characters = [0] + [dingbat_character(glyph.code) for glyph in dingbats]
    tables["GlyphCharacters kDingbatCharacters"] = cpp.array(dingbat_characters)

    for name in ("Standard", "MacRoman", "MacExpert", "WinAnsi"):
        tables[f"CodeNames k{name}Names"] = cpp.array(glyph or "" for glyph in encoding(f"{name}Encoding"))
    for name in ("Standard", "MacRoman", "WinAnsi"):
        tables[f"CodeCharacters k{name}Characters"] = cpp.array(characters(f"{name}Encoding"))

    names, records = glyph_list()
    tables["char kGlyphListNames[]"] = names
    tables["GlyphListRecord kGlyphListRecords[]"] = records
    tables["size_t kGlyphListSize"] = len(records)
    cpp.write("font_tables.cpp", tables)


if __name__ == "__main__":
    main(*sys.argv[1:])
