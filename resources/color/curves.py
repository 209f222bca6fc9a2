"""Smooth tone curves through a few samples, on the scale of bytes."""

import bisect


class MonotoneCurve:
    """The cubic Hermite spline of Fritsch and Butland, which never overshoots its (x, y) samples."""

    def __init__(self, *samples):
        self._xs, self._ys = zip(*samples)
        secants = [(y1 - y0) / (x1 - x0) for (x0, y0), (x1, y1) in zip(samples, samples[1:])]
        inner = [2 * a * b / (a + b) if a * b > 0 else 0 for a, b in zip(secants, secants[1:])]
        self._slopes = [secants[0], *inner, secants[-1]]

    def __call__(self, x):
        i = min(bisect.bisect_right(self._xs, x), len(self._xs) - 1) - 1
        width = self._xs[i + 1] - self._xs[i]
        t = (x - self._xs[i]) / width
        rise = (self._ys[i + 1] - self._ys[i]) * t * t * (3 - 2 * t)
        bend = width * t * (1 - t) * (self._slopes[i] * (1 - t) - self._slopes[i + 1] * t)
        return self._ys[i] + rise + bend

    def table(self):
        return [round(self(x)) for x in range(256)]

    def inverse(self, y):
        """The x at which the curve comes closest to y; on a flat stretch, the one nearest the middle."""
        return min(range(256), key=lambda x: (abs(self(x) - y), abs(x - 128)))


def through_quarters(*ys):
    return MonotoneCurve(*zip((0, 64, 128, 192, 255), ys))


IDENTITY = MonotoneCurve((0, 0), (255, 255))
