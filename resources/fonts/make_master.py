"""Makes a master font and its metrics: make_master.py Sans|Serif SOURCE.ttf

Every master is the source outline plus two displacements, one times a change of width and one times a
change of weight. The four masters are therefore compatible, and every blend of them is the source at another
width and weight, the source itself among them.
"""

import os
import sys
from dataclasses import dataclass, replace
from pathlib import Path

os.environ["OPENBLAS_NUM_THREADS"] = "1"  # The systems are too small to gain from threads.

import numpy as np

import cff
import cpp
from glyph_sets import MASTER_GLYPHS, capital_form, code_point
from outline import SourceFont
from strokes import Strokes


@dataclass(frozen=True)
class Family:
    stems: tuple  # Thin narrow, bold narrow, thin wide, bold wide.
    x_height: int
    default_stem: int
    hairline: float  # Strokes up to this part of the stem are hairlines.
    level_gain: float  # How much of the stems' change of weight the hairlines and level strokes share.
    extensible: bool  # Whether glyphs may be blended beyond the wide masters.


FAMILIES = {
    "Sans": Family((20, 205, 20, 280), 532, 88, hairline=0.5, level_gain=0.8, extensible=False),
    "Serif": Family((37, 244, 37, 244), 480, 95, hairline=0.6, level_gain=0.12, extensible=True),
}
CAP_HEIGHT = 709
NARROW, WIDE = -0.5, 0.6  # The masters' changes of width.
# An advance that every glyph can reach, so that it stands in the middle of a typewriter's cell.
FIXED_PITCH = 700
AXIS_UNITS = 1024
OVERSHOOT = 25
LEAST_EXTENDER = 100  # How far an ascender or a descender reaches beyond the body.
THICKEST_STROKE = 1.3  # In stems; anything thicker is a junction.
# A glyph that is no wider than so many stems, or so many times as tall as wide, widens by its bearings alone.
SLENDER_GLYPH, TALL_GLYPH = 2.2, 3.2
CLEARANCE_SHARE = 0.3  # Of the white before an edge, what it may take when the weight doubles.
LEAST_ADVANCE_GAIN = 16  # The solver finds the weight from the advance, which must therefore depend on it.
LOWERCASE_WITHOUT_CAPITAL = {"fi", "fl", "dotlessi", "germandbls", "mu"}


class Glyph:
    """An outline, and what a doubling of its width and of its weight adds to its points and its advance."""

    def __init__(self, outline, family, stem, height):
        self._outline = outline
        self._stem = stem
        self._widening = self._weighting = np.zeros_like(outline.points)
        self._advance_by_width, self._advance_by_weight = outline.advance, LEAST_ADVANCE_GAIN
        if outline.contours:
            strokes = Strokes(outline)
            self._find_widening(strokes)
            self._find_weighting(strokes, family, height)

    def _half_thickness(self, strokes):
        return np.minimum(strokes.thickness, THICKEST_STROKE * self._stem) / 2

    def _sides(self, displacement):
        """How far the leftmost and the rightmost point move."""
        x = self._outline.points[:, 0]
        return displacement[x.argmin(), 0], displacement[x.argmax(), 0]

    def _find_widening(self, strokes):
        (left, bottom), (right, top) = self._outline.box()
        bearings = max(left, 0), max(self._outline.advance - right, 0)
        if right - left > max(SLENDER_GLYPH * self._stem, (top - bottom) / TALL_GLYPH):
            # Stretching thickens the upright strokes; take that back.
            thickening = strokes.offset(strokes.normals[:, 0] ** 2 * self._half_thickness(strokes))
            self._widening = self._outline.points * (1, 0) - thickening
        else:
            bearings = (sum(bearings) / 2,) * 2
        moved_left, moved_right = self._sides(self._widening)
        self._widening = self._widening + (bearings[0] - moved_left, 0)
        self._advance_by_width = moved_right - moved_left + sum(bearings)

    def _find_weighting(self, strokes, family, height):
        gain = np.interp(strokes.thickness / self._stem, (family.hairline, 0.9), (family.level_gain, 1))
        upright = strokes.normals[:, 0] ** 2
        share = upright * gain + (1 - upright) * family.level_gain
        distances = np.minimum(share * self._half_thickness(strokes), CLEARANCE_SHARE * strokes.clearance)
        moves = strokes.offset(distances)
        moves[:, 1] -= self._drift(moves[:, 1], strokes, height)
        moved_left, moved_right = self._sides(moves)
        self._advance_by_weight = max(moved_right - moved_left, LEAST_ADVANCE_GAIN)
        self._weighting = moves + ((self._advance_by_weight - moved_left - moved_right) / 2, 0)

    def _drift(self, rises, strokes, height):
        """What to take from each point's rise so that baseline, height, ascender and descender stay."""
        y, facing = self._outline.points[:, 1], strokes.normals[:, 1]
        lines = [(0, -1), (height, 1)]
        if y.min() < -LEAST_EXTENDER:
            lines.insert(0, (y.min(), -1))
        if y.max() > height + LEAST_EXTENDER:
            lines.append((y.max(), 1))

        def rise_at(line, side):
            on_line = (np.abs(y - line) < OVERSHOOT) & (side * facing > 0.8)
            return np.median(rises[on_line]) if on_line.any() else 0

        drift = np.interp(y, [line for line, _ in lines], [rise_at(*line) for line in lines])
        for rows in self._outline.contours:
            if y[rows].min() > height + OVERSHOOT:
                drift[rows] = rises[rows].max() / 2  # An accent keeps its shape.
        return drift

    def width_for(self, advance, stem):
        return (advance - self.at(0, stem).advance) / self._advance_by_width

    def at(self, width, stem):
        weight = stem / self._stem - 1
        return replace(
            self._outline,
            points=self._outline.points + width * self._widening + weight * self._weighting,
            advance=self._outline.advance + width * self._advance_by_width + weight * self._advance_by_weight,
        )


def source_glyphs(source, family):
    """Yields the master glyphs, capitals and lowercase letters each brought to their own height."""
    cap_scale = CAP_HEIGHT / source.outline(ord("H")).box()[1][1]
    x_scale = family.x_height / source.outline(ord("x")).box()[1][1]
    ell = Strokes(source.outline(ord("l")).scaled(x_scale))
    stem = ell.thickness[ell.lengths.argmax()]
    for name in MASTER_GLYPHS:
        lowercase = capital_form(name) != name or name in LOWERCASE_WITHOUT_CAPITAL
        scale, height = (x_scale, family.x_height) if lowercase else (cap_scale, CAP_HEIGHT)
        outline = source.outline(code_point("space" if name == ".notdef" else name))
        yield Glyph(outline.scaled(scale), family, stem, height)


def main(name, source_path):
    family = FAMILIES[name]
    charstrings, records = [], []
    for glyph in source_glyphs(SourceFont(source_path), family):
        widest = max(WIDE, glyph.width_for(FIXED_PITCH, min(family.stems)))
        wide = WIDE if family.extensible else widest
        masters = [glyph.at(width, stem) for width, stem in zip((NARROW, NARROW, wide, wide), family.stems)]
        charstrings.append(cff.charstring(masters))
        advances = cpp.array(round(master.advance) for master in masters)
        beyond = round(AXIS_UNITS * (widest - wide) / (wide - NARROW))
        records.append([advances, cpp.array([0] * 6 + [beyond] * 2)])

    Path(f"{name.lower()}_master.cff").write_bytes(cff.font("", charstrings))
    metrics = [cpp.array(family.stems), CAP_HEIGHT, family.x_height, family.default_stem, cpp.array(records)]
    cpp.write(f"{name.lower()}_master.cpp", {f"MasterMetrics k{name}Metrics": metrics})


if __name__ == "__main__":
    main(*sys.argv[1:])
