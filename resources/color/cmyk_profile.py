"""The output profile that stands for DeviceCMYK: process inks on coated paper.

Colours are Lab bytes (L * 255 / 100, a + 128, b + 128). The press is modelled by the sixteen solid overprints,
mixed in proportion to the area that each ink covers once it has spread.
"""

import itertools
import math

import icc
from curves import IDENTITY, MonotoneCurve, through_quarters

ILLUMINANT = (0xF6D6, 0x10000, 0xD32D)
PAPER_WHITE = (0xB55A, 0xBC67, 0x9230)

OVERPRINTS = {
    (0, 0, 0, 0): (255, 128, 128), (0, 0, 0, 1): (31, 130, 128),
    (0, 0, 1, 0): (242, 122, 224), (0, 0, 1, 1): (22, 123, 143),
    (0, 1, 0, 0): (133, 209, 121), (0, 1, 0, 1): (0, 138, 128),
    (0, 1, 1, 0): (132, 202, 182), (0, 1, 1, 1): (0, 139, 128),
    (1, 0, 0, 0): (159, 84, 78), (1, 0, 0, 1): (1, 125, 107),
    (1, 0, 1, 0): (146, 54, 158), (1, 0, 1, 1): (2, 125, 129),
    (1, 1, 0, 0): (65, 153, 73), (1, 1, 0, 1): (0, 128, 128),
    (1, 1, 1, 0): (58, 129, 126), (1, 1, 1, 1): (0, 128, 128),
}

# From an amount of C, M, Y or K to the area that it covers.
DOT_GAIN = (
    through_quarters(0, 76, 142, 202, 255),
    through_quarters(0, 66, 130, 191, 255),
    through_quarters(0, 65, 129, 194, 255),
    through_quarters(0, 62, 122, 181, 255),
)

# The table from Lab to inks. Its chroma axes are finest near neutral, and its C, M and Y have room at both
# ends, so that interpolation reaches bare paper and solid ink.
GRID_POINTS = 7
CHROMA_AXIS = through_quarters(0, 38, 129, 217, 255)
INK_OUTPUT = MonotoneCurve((0, 0), (14, 0), (64, 62), (128, 144), (192, 226), (224, 255), (255, 255))
LAB_AXES = (IDENTITY, CHROMA_AXIS, CHROMA_AXIS)
INK_OUTPUTS = (INK_OUTPUT, INK_OUTPUT, INK_OUTPUT, IDENTITY)

# Black, middle gray and white. The first decides the black point of every CMYK colour.
NEUTRAL_NODES = {(0, 3, 3): (165, 151, 149, 230), (3, 3, 3): (125, 108, 107, 29), (6, 3, 3): (14, 14, 14, 0)}

BLACK_BY_DARKNESS = MonotoneCurve((0, 0), (85, 0), (128, 29), (255, 230))
CHROMA_WITHOUT_BLACK = 128
DESCENT_ROUNDS = 30
GAMUT_TOLERANCE = 6


def printed_colour(areas):
    weights = [math.prod(area if solid else 1 - area for solid, area in zip(inks, areas)) for inks in OVERPRINTS]
    return [sum(weight * lab[i] for weight, lab in zip(weights, OVERPRINTS.values())) for i in range(3)]


def black_area(lab):
    neutrality = max(0, 1 - math.dist(lab[1:], (128, 128)) / CHROMA_WITHOUT_BLACK)
    return DOT_GAIN[3](BLACK_BY_DARKNESS(255 - lab[0]) * neutrality) / 255


def closest_areas(lab):
    """Coordinate descent over C, M and Y. The colour is linear in each, so every move is exact."""
    areas = [0.5, 0.5, 0.5, black_area(lab)]
    for _, ink in itertools.product(range(DESCENT_ROUNDS), range(3)):
        bare, solid = (printed_colour([*areas[:ink], area, *areas[ink + 1:]]) for area in (0, 1))
        along = sum((wanted - b) * (s - b) for wanted, b, s in zip(lab, bare, solid))
        areas[ink] = min(1, max(0, along / math.dist(bare, solid) ** 2))
    return areas


def separate(node):
    """The table entry for a node of the Lab grid, and whether the press can print the node's colour."""
    lab = [axis.inverse(255 * index / (GRID_POINTS - 1)) for axis, index in zip(LAB_AXES, node)]
    areas = closest_areas(lab)
    entry = [output.inverse(gain.inverse(255 * area)) for output, gain, area in zip(INK_OUTPUTS, DOT_GAIN, areas)]
    return NEUTRAL_NODES.get(node, entry), math.dist(lab, printed_colour(areas)) <= GAMUT_TOLERANCE


def tables(curves):
    return [curve.table() for curve in curves]


def build():
    entries, printable = zip(*map(separate, itertools.product(range(GRID_POINTS), repeat=3)))
    to_lab = icc.lut8(tables(DOT_GAIN), 2, OVERPRINTS.values(), tables([IDENTITY] * 3))
    to_inks = icc.lut8(tables(LAB_AXES), GRID_POINTS, entries, tables(INK_OUTPUTS))
    gamut = icc.lut16(
        [[257 * entry for entry in table] for table in tables(LAB_AXES)],
        GRID_POINTS, [[0 if inside else 0xFFFF] for inside in printable], [[0, 0xFFFF]])
    return icc.profile(b"prtr", b"CMYK", b"Lab ", icc.VENDOR, ILLUMINANT, {
        b"desc": icc.description("Quorvalinth CMYK"),
        b"cprt": icc.text(icc.COPYRIGHT),
        b"wtpt": icc.xyz(PAPER_WHITE),
        **dict.fromkeys((b"A2B0", b"A2B2", b"A2B1"), to_lab),
        **dict.fromkeys((b"B2A0", b"B2A1", b"B2A2"), to_inks),
        b"gamt": gamut,
    })
