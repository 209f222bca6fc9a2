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


# The codes of ZapfDingbats whose characters Unicode had placed elsewhere before its block of dingbats, where
# their places stay empty or hold later additions.
_DINGBATS_ELSEWHERE = {
    0x25: 0x260E, 0x2A: 0x261B, 0x2B: 0x261E, 0x48: 0x2605, 0x6C: 0x25CF, 0x6E: 0x25A0, 0x73: 0x25B2,
    0x74: 0x25BC, 0x75: 0x25C6, 0x77: 0x25D7, 0xA8: 0x2663, 0xA9: 0x2666, 0xAA: 0x2665, 0xAB: 0x2660,
    0xD5: 0x2192, 0xD6: 0x2194, 0xD7: 0x2195,
}  # fmt: skip


def dingbat_character(code):
    """The character of a code of ZapfDingbats. The block of dingbats follows the font's codes from U+2701."""
    if code in _DINGBATS_ELSEWHERE:
        return _DINGBATS_ELSEWHERE[code]
    if 0x80 <= code <= 0x8D:
        return 0x2768 + code - 0x80  # The ornamental brackets, added to the block later
    if 0xAC <= code <= 0xB5:
        return 0x2460 + code - 0xAC  # The circled digits
    return 0x2700 + code - (0x20 if code < 0x80 else 0x40) if code > 0x20 else code
