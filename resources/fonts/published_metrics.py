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


def symbol_glyphs(afm_path, font="Symbol"):
    """The glyphs of Symbol or ZapfDingbats after .notdef, in the order of their codes. The boxes come from the
    metrics of a font of the same design."""
    afm, widths = AFM(afm_path), pdfmetrics.getTypeFace(font).glyphWidths
    names = pdfmetrics.getEncoding(f"{font}Encoding").vector
    return [SymbolGlyph(code, name, widths[name], afm[name][2]) for code, name in enumerate(names) if name]


def latin_widths(font_name):
    """The advances in master order. .notdef is as wide as a space."""
    widths = pdfmetrics.getTypeFace(font_name).glyphWidths
    return [widths["space" if name == ".notdef" else name] for name in MASTER_GLYPHS]


def encoding(name):
    """256 glyph names, None where a code has no glyph."""
    return list(pdfmetrics.getEncoding(name).vector)
