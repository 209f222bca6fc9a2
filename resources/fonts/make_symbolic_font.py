"""Makes a symbolic standard font: make_symbolic_font.py Symbol|ZapfDingbats METRICS.afm SOURCE.ttf...

Each glyph comes from the first source that has its character, and is fitted into its published box.
"""

import sys
import unicodedata
from dataclasses import replace
from pathlib import Path

import numpy as np

import cff
from glyph_sets import code_point, dingbat_character
from outline import SourceFont, blank
from published_metrics import symbol_glyphs

CAP_HEIGHT = 673

# Glyphs that the glyph list puts in the private use area or takes for another character.
CHARACTERS = {
    "Delta": "Δ", "Omega": "Ω", "mu": "μ", "phi": "ϕ", "phi1": "φ", "angleleft": "⟨", "angleright": "⟩",
    "radicalex": "‾", "arrowvertex": "|", "arrowhorizex": "−", "integralex": "⎮", "braceex": "⎪",
    "registerserif": "®", "copyrightserif": "©", "trademarkserif": "™",
    "registersans": "®", "copyrightsans": "©", "trademarksans": "™",
    "parenlefttp": "⎛", "parenleftex": "⎜", "parenleftbt": "⎝",
    "parenrighttp": "⎞", "parenrightex": "⎟", "parenrightbt": "⎠",
    "bracketlefttp": "⎡", "bracketleftex": "⎢", "bracketleftbt": "⎣",
    "bracketrighttp": "⎤", "bracketrightex": "⎥", "bracketrightbt": "⎦",
    "bracelefttp": "⎧", "braceleftmid": "⎨", "braceleftbt": "⎩",
    "bracerighttp": "⎫", "bracerightmid": "⎬", "bracerightbt": "⎭",
}  # fmt: skip


def character_of(font, glyph):
    if font == "ZapfDingbats":
        return chr(dingbat_character(glyph.code))
    return CHARACTERS.get(glyph.name) or chr(code_point(glyph.name))


def draw(character, glyph, sources):
    candidates = sources[::-1] if glyph.name.endswith("sans") else sources
    source = next(source for source in candidates if ord(character) in source)
    outline = source.outline(ord(character))
    if not outline.contours:
        return outline

    low, high = outline.box()
    target_low, target_high = np.array(glyph.box, float).reshape(2, 2)
    if unicodedata.category(character) in ("Lu", "Ll", "Nd"):
        # Letters and digits share their heights, whatever their boxes say.
        scale = CAP_HEIGHT / source.outline(ord("H")).box()[1][1]
        target_low[1], target_high[1] = low[1] * scale, high[1] * scale
    stretch = (target_high - target_low) / (high - low)
    return replace(outline, points=target_low + (outline.points - low) * stretch)


def main(font, afm_path, *source_paths):
    glyphs, sources = symbol_glyphs(afm_path, font), [SourceFont(path) for path in source_paths]
    outlines = [blank(0)] + [draw(character_of(font, glyph), glyph, sources) for glyph in glyphs]
    charstrings = [cff.charstring([outline]) for outline in outlines]
    names, codes = [glyph.name for glyph in glyphs], [glyph.code for glyph in glyphs]
    Path(f"{font.lower()}.cff").write_bytes(cff.font(font, charstrings, names, codes))


if __name__ == "__main__":
    main(*sys.argv[1:])
