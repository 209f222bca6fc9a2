"""Makes, in the current folder, what the font tests and the font fuzzer need from installed fonts.

A reference file names a font on its first line. Each further line is a glyph: its key, its name, its area, the
number of its points and their coordinates, all in font units.
"""

import copy
import io
import os
import random
import sys

from fontTools import subset
from fontTools.cffLib import FDArrayIndex, FDSelect, FontDict
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.areaPen import AreaPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, TTFont
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._g_l_y_f import GlyphComponent, GlyphCoordinates

TRUETYPE = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
NAME_KEYED = "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf"
# Faces of the standard fonts' own designs, by their standard names.
STANDARD_TWINS = {
    "Courier": "NimbusMonoPS-Regular",
    "Courier-Bold": "NimbusMonoPS-Bold",
    "Courier-Oblique": "NimbusMonoPS-Italic",
    "Courier-BoldOblique": "NimbusMonoPS-BoldItalic",
    "Helvetica": "NimbusSans-Regular",
    "Helvetica-Bold": "NimbusSans-Bold",
    "Helvetica-Oblique": "NimbusSans-Italic",
    "Helvetica-BoldOblique": "NimbusSans-BoldItalic",
    "Times-Roman": "NimbusRoman-Regular",
    "Times-Bold": "NimbusRoman-Bold",
    "Times-Italic": "NimbusRoman-Italic",
    "Times-BoldItalic": "NimbusRoman-BoldItalic",
}
INKED_WORD = "Hamburgefonstiv"


def load_subset(path, text, names=False, desubroutinize=False):
    font = TTFont(path)
    options = subset.Options(glyph_names=True, legacy_cmap=True, layout_features=[], name_IDs=[1, 4, 6],
                             desubroutinize=desubroutinize)
    subsetter = subset.Subsetter(options)
    subsetter.options.drop_tables += ["FFTM", "MATH", "GDEF", "GPOS", "GSUB", "kern"] + ([] if names else ["name"])
    subsetter.populate(text=text)
    subsetter.subset(font)
    return font


def save_cid_keyed(font, path):
    """Gives glyph n the CID 3n, and every other run of glyphs a second font dictionary."""
    top = font["CFF "].cff.topDictIndex[0]
    charstrings = [top.CharStrings[name] for name in top.charset]
    top.charset = [".notdef"] + [f"cid{3 * n:05}" for n in range(1, len(charstrings))]
    top.CharStrings.charStrings = {name: n for n, name in enumerate(top.charset)}
    top.ROS = ("Velmora", "Identity", 0)
    top.FDArray = FDArrayIndex()
    for _ in range(2):
        dictionary = FontDict()
        dictionary.setCFF2(False)
        dictionary.Private = top.Private
        top.FDArray.append(dictionary)
    top.FDSelect = FDSelect(format=3)
    top.FDSelect.gidArray = [n // 3 % 2 for n in range(len(charstrings))]
    for key in ("Private", "Encoding"):
        top.rawDict.pop(key, None)
        top.__dict__.pop(key, None)
    font.recalcBBoxes = False
    font.save(path)


def write_reference(path, output):
    font = TTFont(path)
    glyphs = font.getGlyphSet()
    with open(output, "w") as out:
        print(os.path.abspath(path), file=out)
        for index, name in enumerate(font.getGlyphOrder()):
            outline = DecomposingRecordingPen(glyphs)
            glyphs[name].draw(outline)
            area = AreaPen()
            outline.replay(area)
            if "glyf" in font:
                points = font["glyf"][name].getCoordinates(font["glyf"])[0]
            else:
                points = [point for _, operands in outline.value for point in operands]
            key = int(name[3:]) if name.startswith("cid") else index
            print(key, name, area.value, len(points), *(value for point in points for value in point), file=out)


def write_standard_ink(output):
    """The ink of a word in each standard font's twin, in thousandths of the em squared."""
    with open(output, "w") as out:
        print(INKED_WORD, file=out)
        for standard, twin in STANDARD_TWINS.items():
            font = TTFont(f"/usr/share/fonts/opentype/urw-base35/{twin}.otf")
            glyphs, cmap = font.getGlyphSet(), font.getBestCmap()
            scale = 1000 / font["head"].unitsPerEm
            area = AreaPen(glyphs)
            for letter in INKED_WORD:
                glyphs[cmap[ord(letter)]].draw(area)
            print(standard, abs(area.value) * scale * scale, file=out)


def save_composites(path, output):
    """DejaVu Sans's a, dieresis and adieresis, which carries a program of its own, and four more a-dieresis
    whose components are placed each way the format has: by an offset rounded to the grid from a dieresis
    drawn lower and left unhinted, by matching points, and by offsets that the component's scale does and does
    not scale. The reference gives each the box of its dieresis in font units, as the format places it."""
    font = load_subset(SANS, "a\u00e4\u00a8", names=True)
    font["maxp"].maxComponentDepth = 1
    glyf = font["glyf"]
    low = copy.deepcopy(glyf["dieresis"])
    low.coordinates = GlyphCoordinates([(x, y - 600) for x, y in low.coordinates])
    # Its program would pull it back to the heights of the font's control values.
    low.program = ttProgram.Program()
    low.program.fromBytecode(b"")
    glyf["dieresis.low"] = low

    def component(name, flags, offset=(0, 0), points=None, scale=None):
        c = GlyphComponent()
        c.glyphName, c.flags = name, flags
        if points:
            c.firstPt, c.secondPt = points
        else:
            c.x, c.y = offset
        if scale:
            c.transform = [[scale, 0], [0, scale]]
        return c

    a = glyf["a"]
    top = max(range(len(a.coordinates)), key=lambda i: a.coordinates[i][1])
    round_to_grid, unscaled_offset, scaled_offset = 0x4, 0x1000, 0x800
    variants = {
        "adieresis.round": component("dieresis.low", round_to_grid | unscaled_offset, (82, 600)),
        "adieresis.matched": component("dieresis", 0, points=(top, 0)),
        "adieresis.scaled": component("dieresis.low", round_to_grid | scaled_offset, (82, 600), scale=0.75),
        "adieresis.unscaled": component("dieresis.low", round_to_grid | unscaled_offset, (82, 600), scale=0.75),
    }
    for name, accent in variants.items():
        glyph = copy.deepcopy(glyf["adieresis"])
        glyph.components = [glyph.components[0], accent]
        glyf[name] = glyph
    font.setGlyphOrder(glyf.glyphOrder)
    advance = font["hmtx"]["adieresis"][0]
    for name in ["dieresis.low", *variants]:
        glyf[name].recalcBounds(glyf)
        font["hmtx"][name] = (advance, glyf[name].xMin)
    font["post"].extraNames = []
    font.save(path)

    font = TTFont(path)
    glyf = font["glyf"]
    base_points = len(glyf["a"].coordinates)
    with open(output, "w") as out:
        for name in ["adieresis", *variants]:
            points = glyf[name].getCoordinates(glyf)[0][base_points:]
            xs, ys = [x for x, _ in points], [y for _, y in points]
            print(name, font.getGlyphID(name), glyf["a"].numberOfContours, min(xs), min(ys), max(xs), max(ys),
                  file=out)


def save_tangled(path):
    """Glyphs whose edges pass one another far more often than their number: 1 a square, 2 that square 2,500
    times over, and 3 a scribble of 10,000 random points."""
    def square(pen, copies):
        for _ in range(copies):
            pen.moveTo((100, 0))
            pen.lineTo((100, 600))
            pen.lineTo((700, 600))
            pen.lineTo((700, 0))
            pen.closePath()

    glyphs = {}
    for name, copies in ((".notdef", 0), ("square", 1), ("stack", 2500)):
        pen = TTGlyphPen(None)
        square(pen, copies)
        glyphs[name] = pen.glyph()
    pen = TTGlyphPen(None)
    scribble = random.Random(25)
    pen.moveTo((scribble.randint(0, 800), scribble.randint(0, 700)))
    for _ in range(9999):
        pen.lineTo((scribble.randint(0, 800), scribble.randint(0, 700)))
    pen.closePath()
    glyphs["scribble"] = pen.glyph()

    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCharacterMap({})
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (800, 0) for name in glyphs})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupMaxp()
    builder.setupPost()
    builder.save(path)


def make_references():
    save_cid_keyed(TTFont(NAME_KEYED), "cid_keyed.otf")
    write_reference(TRUETYPE, "truetype.txt")
    write_reference(NAME_KEYED, "name_keyed.txt")
    write_reference("cid_keyed.otf", "cid_keyed.txt")
    save_tangled("tangled.ttf")
    write_standard_ink("standard_ink.txt")
    save_composites("composites.ttf", "composites.txt")


def drop_private(path):
    """Leaves out the Private DICT of every font dictionary, which glyphs without subroutines do not need."""
    with open(path, "rb") as data:
        font = TTFont(io.BytesIO(data.read()))
    font.recalcBBoxes = False
    top = font["CFF "].cff.topDictIndex[0]
    for name in top.charset:
        top.CharStrings[name].decompile()
    for dictionary in top.FDArray:
        dictionary.rawDict.pop("Private", None)
        dictionary.__dict__.pop("Private", None)
    font.save(path)


def save_unicode_platform_only(font, path):
    """Keeps only the subtables of the Unicode platform in the cmap, as some Apple tools write them."""
    font["cmap"].tables = [table for table in font["cmap"].tables if table.platformID == 0]
    font.save(path)


def make_seeds():
    text = "Aag%é½ "
    load_subset(TRUETYPE, text).save("seed.ttf")
    save_unicode_platform_only(load_subset(TRUETYPE, text), "seed_unicode.ttf")
    collection = TTCollection()
    collection.fonts = [load_subset(SANS, text, names=True), load_subset(TRUETYPE, text, names=True)]
    collection.save("seed.ttc")
    with open("seed.cff", "wb") as out:
        out.write(load_subset(NAME_KEYED, text).getTableData("CFF "))
    save_cid_keyed(load_subset(NAME_KEYED, text), "seed.otf")
    save_cid_keyed(load_subset(NAME_KEYED, text, desubroutinize=True), "seed_no_private.otf")
    drop_private("seed_no_private.otf")
    save_tangled("tangled.ttf")


if __name__ == "__main__":
    {"references": make_references, "seeds": make_seeds}[sys.argv[1]]()
