"""The glyphs of the built-in fonts."""

from fontTools import agl
from fontTools.cffLib import cffStandardStrings

MASTER_GLYPHS = cffStandardStrings[: cffStandardStrings.index("zcaron") + 1] + ["Euro"]


def code_point(name):
    return agl.LEGACY_AGL2UV[name][0]


def capital_form(name):
    """The master glyph of a lowercase letter's capital. Any other glyph is its own capital form."""
    capital = name.upper() if name in ("ae", "oe") else name[0].upper() + name[1:]
    return capital if capital in MASTER_GLYPHS else name
