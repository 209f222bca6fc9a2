"""The published metrics and encodings of the standard fonts."""

from dataclasses import dataclass

from fontTools.afmLib import AFM
from reportlab.pdfbase import pdfmetrics

from glyph_sets import MASTER_GLYPHS


@dataclass(frozen=True)
class SymbolGlyph:
    code: int
    name: str
    width: int
    box: tuple


def symbol_glyphs(afm_path):
    """The glyphs of the Symbol font after .notdef, in the order of their codes."""
    afm, widths = AFM(afm_path), pdfmetrics.getTypeFace("Symbol").glyphWidths
    names = pdfmetrics.getEncoding("SymbolEncoding").vector
    return [SymbolGlyph(code, name, widths[name], afm[name][2]) for code, name in enumerate(names) if name]


def latin_widths(font_name):
    """The advances in master order. .notdef is as wide as a space."""
    widths = pdfmetrics.getTypeFace(font_name).glyphWidths
    return [widths["space" if name == ".notdef" else name] for name in MASTER_GLYPHS]


def encoding(name):
    """256 glyph names, None where a code has no glyph."""
    return list(pdfmetrics.getEncoding(name).vector)
