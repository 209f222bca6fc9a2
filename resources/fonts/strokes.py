"""Finds the strokes of an outline, and how its points must move to make them thicker."""

import numpy as np

SAMPLE_SPACING = 12
# A point belongs to a disc this many radii away: a square stroke end is then as thick as its stroke.
DISC_REACH = 1.5
LARGEST_RADIUS = 400
# How much an edge resists being stretched and being turned, against reaching its offset.
STRETCH_STIFFNESS = 400
TURN_STIFFNESS = 5000
AXIS_STIFFNESS = 1e6
# How much the tip of a sharp corner resists moving at all.
ANCHOR_STIFFNESS = 15
PLACES_ON_EDGE = np.linspace(0.1, 0.9, 5)


def _outward(directions):
    return directions[:, ::-1] * (-1, 1) / np.maximum(np.hypot(*directions.T), 1e-9)[:, None]


def _samples(outline):
    """Points close together along the contours, and the outward normal at each."""
    points, tangents = [], []
    for pen, segments in outline.paths():
        for segment in segments:
            end = segment[-1]
            control = (3 * segment[0] - pen) / 2 if len(segment) == 3 else (pen + end) / 2
            count = int(np.hypot(*(end - pen)) / SAMPLE_SPACING) + 1
            t = (np.arange(count)[:, None] + 0.5) / count
            points.append((1 - t) ** 2 * pen + 2 * t * (1 - t) * control + t**2 * end)
            tangents.append((1 - t) * (control - pen) + t * (end - control))
            pen = end
    return np.concatenate(points), _outward(np.concatenate(tangents))


def _squared_distances(these, those):
    return (these**2).sum(axis=1)[:, None] + (those**2).sum(axis=1) - 2 * these @ those.T


def _breadth(places, samples, directions):
    """The diameter of the largest disc near each place that fits on the side where `directions` point."""
    ahead = directions @ samples.T - (directions * samples).sum(axis=1)[:, None]
    touching = np.where(ahead > 1, _squared_distances(samples, samples) / (2 * np.maximum(ahead, 1)), np.inf)
    radii = np.minimum(touching.min(axis=1), LARGEST_RADIUS)
    centres = samples + directions * radii[:, None]
    near = _squared_distances(places, centres) <= (DISC_REACH * radii) ** 2
    return 2 * (near * radii).max(axis=1)


class Strokes:
    """Describes the edges of the control polygon; edge i leads from point i to the next of its contour."""

    def __init__(self, outline):
        self._next = np.concatenate([np.roll(rows, -1) for rows in outline.contours])
        edges = outline.points[self._next] - outline.points
        self.lengths = np.hypot(*edges.T)
        self.normals = _outward(edges)

        samples, normals = _samples(outline)
        places = (outline.points[:, None] + edges[:, None] * PLACES_ON_EDGE[:, None]).reshape(-1, 2)
        nearest = _squared_distances(places, samples).argmin(axis=1)

        def along_edges(directions):
            return np.median(_breadth(samples[nearest], samples, directions).reshape(len(edges), -1), axis=1)

        self.thickness = along_edges(-normals)  # Of the ink behind each edge.
        self.clearance = along_edges(normals)  # Of the white before it.

    def offset(self, distances):
        """The displacement of each point that moves each edge outwards by its distance.

        Intersecting the moved edges would grow spikes at sharp corners and knots in short edges. The outline
        is bent like a wire instead, by least squares.
        """
        count = len(distances)
        each = np.arange(count)

        def along(directions, points):
            rows = np.zeros((count, count, 2))
            rows[each, points] = directions
            return rows.reshape(count, -1)

        tangents = self.normals[:, ::-1] * (1, -1)
        start, end = along(self.normals, each), along(self.normals, self._next)
        stretch = along(tangents, self._next) - along(tangents, each)
        on_axis = np.abs(self.normals).min(axis=1) < 1e-6
        turn_weights = np.where(on_axis, AXIS_STIFFNESS, TURN_STIFFNESS / self.lengths)

        rows = np.vstack([start, end, end - start, stretch])
        weights = np.concatenate([self.lengths, self.lengths, turn_weights, STRETCH_STIFFNESS / self.lengths])
        targets = np.concatenate([distances, distances, np.zeros(2 * count)])
        weighted = rows.T * weights
        anchors = np.diag(np.repeat(ANCHOR_STIFFNESS * self._sharpness(), 2))
        return np.linalg.solve(weighted @ rows + anchors, weighted @ targets).reshape(count, 2)

    def _sharpness(self):
        """For each point, from 0 at a right angle or a blunter one to 1 where the outline doubles back."""
        sharpness = np.zeros(len(self._next))
        sharpness[self._next] = np.maximum(-(self.normals * self.normals[self._next]).sum(axis=1), 0) ** 4
        return sharpness
