"""Glyph outlines of an installed TrueType font, in thousandths of the em."""

from dataclasses import dataclass, replace

import numpy as np
from fontTools.ttLib import TTFont

EM = 1000


@dataclass(frozen=True)
class Outline:
    """Quadratic contours that run clockwise around the ink."""

    points: np.ndarray  # One row of x and y for each point.
    on_curve: np.ndarray
    contours: list  # For each contour, the array of its rows.
    advance: float

    def scaled(self, factor):
        return replace(self, points=self.points * factor, advance=self.advance * factor)

    def box(self):
        """The lower left and the upper right corner of the points."""
        return self.points.min(axis=0), self.points.max(axis=0)

    def paths(self):
        """Yields each contour's start and segments: one point for a line, three for a cubic curve."""
        for rows in self.contours:
            nodes = []
            for row, following in zip(rows, np.roll(rows, -1)):
                nodes.append((self.points[row], self.on_curve[row]))
                if not self.on_curve[row] and not self.on_curve[following]:
                    nodes.append(((self.points[row] + self.points[following]) / 2, True))
            first = next(i for i, (_, on_curve) in enumerate(nodes) if on_curve)
            start = pen = nodes[first][0]
            segments, control = [], None
            for point, on_curve in nodes[first + 1 :] + nodes[: first + 1]:
                if not on_curve:
                    control = point
                    continue
                if control is None:
                    segments.append([point])
                else:
                    segments.append([(pen + 2 * control) / 3, (point + 2 * control) / 3, point])
                pen, control = point, None
            yield start, segments


def blank(advance):
    return Outline(np.zeros((0, 2)), np.zeros(0, bool), [], advance)


class SourceFont:
    def __init__(self, path):
        self._font = TTFont(path, lazy=True)
        self._glyphs = self._font.getBestCmap()

    def __contains__(self, code_point):
        return code_point in self._glyphs

    def outline(self, code_point):
        name, table = self._glyphs[code_point], self._font["glyf"]
        coordinates, ends, flags = table[name].getCoordinates(table)
        points = np.array(coordinates, float).reshape(-1, 2)
        kept, contours = [], []
        for first, last in zip([0] + [end + 1 for end in ends], ends):
            # Lone points are anchors for hints, and a repeated point has no direction.
            rows = np.arange(first, last + 1)
            rows = rows[(points[rows] != points[np.roll(rows, 1)]).any(axis=1)].tolist()
            if len(rows) >= 3:
                contours.append(np.arange(len(kept), len(kept) + len(rows)))
                kept += rows
        on_curve = np.array([bool(flags[row] & 1) for row in kept], bool)
        outline = Outline(points[kept], on_curve, contours, self._font["hmtx"][name][0])
        return outline.scaled(EM / self._font["head"].unitsPerEm)
