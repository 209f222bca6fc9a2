"""Writes name-keyed CFF fonts, whose charstrings may blend several masters."""

import struct

import numpy as np
from fontTools.cffLib import cffStandardStringMapping

RLINETO, RRCURVETO, ENDCHAR, BLEND, RMOVETO = 5, 8, 14, 16, 21
CHARSET, ENCODING, CHARSTRINGS, PRIVATE, DEFAULT_WIDTH = 15, 16, 17, 18, 20
HEADER = bytes([1, 0, 4, 4])


def _number(value):
    if abs(value) <= 107:
        return bytes([value + 139])
    if abs(value) <= 1131:
        high, low = divmod(abs(value) - 108, 256)
        return bytes([high + (247 if value > 0 else 251), low])
    return struct.pack(">Bh", 28, value)


def _operation(operator, operands):
    """`operands` has a row for each master. The blend takes the first row, then each column's differences."""
    differences = (operands[1:] - operands[0]).T
    code = b"".join(map(_number, operands[0].tolist()))
    if differences.any():
        code += b"".join(map(_number, differences.ravel().tolist() + [operands.shape[1]])) + bytes([BLEND])
    return code + bytes([operator])


def charstring(masters):
    """The charstring of one outline, or of several that differ only in where their points are."""
    code, pen = b"", np.zeros((len(masters), 1, 2), int)

    def draw(operator, points):
        nonlocal code, pen
        points = np.rint(points).astype(int)
        code += _operation(operator, np.diff(points, axis=1, prepend=pen).reshape(len(masters), -1))
        pen = points[:, -1:]

    for paths in zip(*(master.paths() for master in masters)):
        draw(RMOVETO, [[start] for start, _ in paths])
        segments = list(zip(*(segments for _, segments in paths)))
        if len(segments[-1][0]) == 1:
            segments.pop()  # A contour closes itself with a line.
        for segment in segments:
            draw(RLINETO if len(segment[0]) == 1 else RRCURVETO, segment)
    return code + bytes([ENDCHAR])


def _index(items):
    if not items:
        return bytes(2)
    offsets = np.cumsum([1] + [len(item) for item in items])
    return struct.pack(f">HB{len(offsets)}I", len(items), 4, *offsets) + b"".join(items)


def _entry(operator, *operands):
    """Operands of one size, so that the Top DICT is as long whatever positions it holds."""
    return b"".join(struct.pack(">Bi", 29, operand) for operand in operands) + bytes([operator])


def font(name, charstrings, glyph_names=None, codes=None):
    """`glyph_names` and `codes` leave out glyph 0. Without them the predefined charset and encoding apply."""
    strings, tables = [], {}
    if glyph_names:
        strings = [glyph for glyph in glyph_names if glyph not in cffStandardStringMapping]
        ids = cffStandardStringMapping | {s: len(cffStandardStringMapping) + i for i, s in enumerate(strings)}
        tables[CHARSET] = struct.pack(f">B{len(glyph_names)}H", 0, *(ids[glyph] for glyph in glyph_names))
        tables[ENCODING] = bytes([0, len(codes), *codes])
    tables[CHARSTRINGS] = _index(charstrings)
    tables[PRIVATE] = _entry(DEFAULT_WIDTH, 0)

    def head(position):
        top = b""
        for operator, table in tables.items():
            operands = (len(table), position) if operator == PRIVATE else (position,)
            top += _entry(operator, *operands)
            position += len(table)
        indexes = [[name.encode()], [top], [string.encode() for string in strings], []]
        return HEADER + b"".join(map(_index, indexes))

    return head(len(head(0))) + b"".join(tables.values())
