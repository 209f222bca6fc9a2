"""Writes the document fuzzer's seeds into seeds/: small, uncompressed files with one theme each.

Usage: make_seeds.py TEST_DATA_FOLDER, in a folder that holds the font fuzzer's seeds.
"""

import io
import sys
import zlib
from pathlib import Path

from fontTools.ttLib import TTFont
from PIL import Image

DATA = Path(sys.argv[1])
RAMP = "<< /FunctionType 2 /Domain [0 1] /N 1 /C0 [1 0 0] /C1 [0 0 1] >>"
AXIAL = f"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 60 70] /Function {RAMP} /Extend [true false] >>"
HELVETICA = "/Font << /F << /Subtype /Type1 /BaseFont /Helvetica >> >>"
SHOW_TEXT = """BT /F 12 Tf 14 TL 5 85 Td {0} Tj 1 Tc 2 Tw 90 Tz T* [{0} -300 {0}] TJ 2 Tr 3 Ts {0} '
0 Tr /F 2 Tf 1 2 {0} " /F 60 Tf 0.8 0.6 -0.6 0.8 20 5 Tm {0} Tj 7 Tr {0} Tj ET 0 0 50 50 re f"""


class Document:
    """Objects 1 and 2 are the catalog and the root of the page tree."""

    def __init__(self):
        self.objects, self.pages, self.catalog = [None, None], [], ""

    def next(self, ahead=0):
        """The reference that an object still to be added will have."""
        return f"{len(self.objects) + 1 + ahead} 0 R"

    def add(self, source):
        self.objects.append(source)
        return self.next(-1)

    def stream(self, entries, data):
        text = data if isinstance(data, str) else data.decode("latin-1")
        return self.add(f"<< {entries} /Length {len(text)} >>\nstream\n{text}\nendstream")

    def file(self, entries, path):
        return self.stream(entries, Path(path).read_bytes())

    def image(self, entries, data, width=4, height=4):
        return self.stream(f"/Subtype /Image /Width {width} /Height {height} {entries}", data)

    def form(self, content, entries=""):
        return self.stream(f"/Subtype /Form /BBox [0 0 50 50] {entries}", content)

    def page(self, content, resources="", entries=""):
        contents = self.stream("", content)
        self.pages.append(
            self.add(f"<< /Type /Page /Parent 2 0 R /Contents {contents} /Resources << {resources} >> {entries} >>"))

    def text_page(self, font, string="(Ae e g)"):
        self.page(SHOW_TEXT.format(string), f"/Font << /F << /Type /Font {font} >> >>")

    def image_page(self, images, inline=""):
        places = ["20 0 0 20 {} 70", "0 -30 15 0 {} 60", "20 9 -7 20 {} 5", "2 0 0 2 {} 95"]
        content = "".join(f"q {places[i % 4].format(12 * i)} cm /I{i} Do Q\n" for i in range(len(images)))
        self.page("0 0.5 0 rg " + content + inline, named("XObject", "I", images))

    def build(self):
        self.objects[0] = f"<< /Type /Catalog /Pages 2 0 R {self.catalog} >>"
        self.objects[1] = (f"<< /Type /Pages /MediaBox [0 0 100 100] /Count {len(self.pages)} "
                           f"/Kids [{' '.join(self.pages)}] >>")
        size = len(self.objects) + 1
        body, table = "%PDF-1.5\n", f"xref\n0 {size}\n0000000000 65535 f \n"
        for number, source in enumerate(self.objects, 1):
            table += f"{len(body):010} 00000 n \n"
            body += f"{number} 0 obj\n{source}\nendobj\n"
        return f"{body}{table}trailer\n<< /Size 99 /Root 1 0 R >>\nstartxref\n{len(body)}\n%%EOF\n".encode("latin-1")


def named(category, prefix, values):
    return f"/{category} << " + " ".join(f"/{prefix}{i} {value}" for i, value in enumerate(values)) + " >> "


def samples(count):
    return bytes(37 * i % 256 for i in range(count))


def jpeg(mode, **options):
    file = io.BytesIO()
    Image.linear_gradient("L").resize((24, 16)).convert(mode).save(file, "JPEG", optimize=True, **options)
    return file.getvalue()


def descriptor(flags, entries=""):
    return f"/FontDescriptor << /Flags {flags} /StemV 80 /ItalicAngle -9 /XHeight 500 /MissingWidth 400 {entries} >>"


def composite(encoding, ordering, entries):
    return (f"/Subtype /Type0 /BaseFont /Any /Encoding {encoding} /DescendantFonts [<< /BaseFont /Any {entries} "
            f"/CIDSystemInfo << /Registry (Test) /Ordering ({ordering}) /Supplement 2 >> /DW 900 "
            "/W [1 [500 600] 3 9 700] /DW2 [880 -1000] /W2 [1 [-900 250 800] 2 4 -800 300 700] >>]")


def simple_truetype(pdf):
    program = pdf.file("", "seed.ttf")
    pdf.text_page("/Subtype /TrueType /BaseFont /Any /Encoding /WinAnsiEncoding /FirstChar 65 /LastChar 66 "
                  f"/Widths [600 500] {descriptor(32, f'/FontFile2 {program}')}")


def simple_cff(pdf):
    program = pdf.file("/Subtype /Type1C", "seed.cff")
    unicode = pdf.file("", DATA / "cmap_seeds/to_unicode")
    pdf.text_page("/Subtype /Type1 /BaseFont /Any /Encoding << /Differences [101 /A /g] >> /FirstChar 65 "
                  f"/LastChar 66 /Widths [600 500] /ToUnicode {unicode} {descriptor(4, f'/FontFile3 {program}')}")


def cid_truetype(pdf):
    program, glyphs = pdf.file("", "seed.ttf"), pdf.stream("", b"\0\0\0\2\0\1\0\3")
    unicode = pdf.stream("", "1 begincodespacerange <0000> <FFFF> endcodespacerange "
                             "1 beginbfrange <0001> <0009> <0064> endbfrange")
    entries = f"/Subtype /CIDFontType2 /CIDToGIDMap {glyphs} {descriptor(4, f'/FontFile2 {program}')}"
    pdf.text_page(composite("/Identity-H", "Identity", entries) + f" /ToUnicode {unicode}", "<000100020003>")


def cid_cff(pdf):
    program = pdf.stream("/Subtype /CIDFontType0C", TTFont("seed.otf").getTableData("CFF "))
    cmap = pdf.file("", DATA / "cmap_seeds/encoding")
    entries = f"/Subtype /CIDFontType0 {descriptor(4, f'/FontFile3 {program}')}"
    pdf.text_page(composite(cmap, "Identity", entries), "<202122 81308131 05>")
    pdf.text_page(composite("/Identity-H", "Identity", entries), "<000100020003>")


def system_fonts(pdf):
    pdf.text_page(composite("/V", "Japan1", f"/Subtype /CIDFontType2 {descriptor(6)}"), "<3021 2422>")


def substitutes(pdf):
    pdf.text_page("/Subtype /Type1 /BaseFont /Times-Italic /Encoding /MacRomanEncoding")
    pdf.text_page("/Subtype /Type1 /BaseFont /Symbol")
    pdf.text_page("/Subtype /MMType1 /BaseFont /Any /FirstChar 101 /LastChar 103 /Widths [500 300 900] /Encoding "
                  f"<< /BaseEncoding /WinAnsiEncoding /Differences [65 /fi] >> {descriptor(34)}")


def type3(pdf):
    bitmap = pdf.stream("", "9 0 0 0 8 8 d1 8 0 0 8 0 0 cm BI /W 8 /H 2 /IM true ID Z< EI")
    for second in ("9 0 0 0 8 8 d1 0 0 m 8 0 l 4 8 l f", "9 0 d0 1 0 0 rg 0 0 5 5 re B BT /F 5 Tf (e) Tj ET"):
        pdf.text_page("/Subtype /Type3 /FontMatrix [0.1 0 0 0.1 0 0] /FontBBox [0 0 9 9] /FirstChar 100 /LastChar 101 "
                      f"/Widths [9 9] /Encoding << /Differences [100 /d /e] >> /Resources << {HELVETICA} >> "
                      f"/CharProcs << /d {bitmap} /e {pdf.stream('', second)} >>", "(de e)")


def images(pdf):
    pdf.image_page([
        pdf.image("/ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate true", samples(48)),
        pdf.image("/ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]", samples(128), 32, 32),
        pdf.image("/ColorSpace [/Indexed /DeviceRGB 2 <FF000000FF000000FF>] /BitsPerComponent 2", samples(4)),
        pdf.image("/ColorSpace /DeviceCMYK /BitsPerComponent 4", samples(128), 8, 8),
        pdf.image("/ColorSpace /DeviceGray /BitsPerComponent 16", samples(32)),
    ], "9 0 0 9 50 50 cm BI /W 2 /H 2 /BPC 8 /CS [/I /G 1 <00FF>] /F /AHx ID 00010100> EI")


def masks(pdf):
    rgb = "/ColorSpace /DeviceRGB /BitsPerComponent 8"
    stencil = pdf.image("/ImageMask true /Decode [1 0]", samples(32), 16, 16)
    soft = pdf.image("/ColorSpace /DeviceGray /BitsPerComponent 8 /Matte [0 0 0]", samples(30), 6, 5)
    pdf.image_page([stencil] + [pdf.image(f"{rgb} {mask}", samples(48))
                                for mask in (f"/Mask {stencil}", f"/SMask {soft}", "/Mask [0 99 0 255 9 200]")])


def filters(pdf):
    grey, dct = "/ColorSpace /DeviceGray /BitsPerComponent 8", "/BitsPerComponent 8 /Filter /DCTDecode"
    pdf.image_page([
        pdf.image(f"/ColorSpace /DeviceRGB {dct}", jpeg("RGB"), 24, 16),
        pdf.image("/ImageMask true /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 8 /Rows 4 /BlackIs1 true >>",
                  b"\x2e\xff\xfe\x00\x20\x02", 8, 4),
        pdf.image(f"{grey} /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 /Colors 1 >>",
                  zlib.compress(b"\1abcd\2abcd\3abcd\4abcd", 0)),
        pdf.image(f"/ColorSpace /DeviceCMYK {dct}", jpeg("CMYK", progressive=True), 24, 16),
        pdf.image(f"{grey} /Filter [/ASCIIHexDecode /LZWDecode]", "800B6050220C0C8501>", 5, 2),
        pdf.image(f"{grey} /Filter /ASCII85Decode", "z87cURD]i,\"Ebo80~>"),
        pdf.image(f"{grey} /Filter /RunLengthDecode", b"\xf3a\1bc\x80"),
    ])


def colors(pdf):
    white = "/WhitePoint [0.95 1 1.09]"
    tint = pdf.stream("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1 0 1]", "{ 2 copy mul 0.5 }")
    profile = pdf.file("/N 1 /Alternate /DeviceGray /Range [0 1]", DATA / "profile_seeds/gray.icc")
    spaces = [(f"[/CalGray << {white} /Gamma 2.2 /BlackPoint [0 0 0] >>]", 1),
              (f"[/CalRGB << {white} /Gamma [1 2 2] /Matrix [0.4 0.2 0 0.4 0.7 0.1 0.2 0.1 0.9] >>]", 3),
              (f"[/Lab << {white} /Range [-99 99 -99 99] >>]", 3), (f"[/ICCBased {profile}]", 1),
              (f"[/Separation /Ink /DeviceRGB {RAMP}]", 1), (f"[/DeviceN [/Cyan /None] /DeviceCMYK {tint}]", 2)]
    content = "".join(f"/C{i} cs {'0.5 ' * count}scn {9 * i} 0 9 9 re f q 9 0 0 9 {9 * i} 50 cm "
                      f"BI /W 2 /H 1 /BPC 8 /CS /C{i} ID {'az' * count} EI Q\n" for i, (_, count) in enumerate(spaces))
    pdf.page("/Saturation ri " + content, named("ColorSpace", "C", [space for space, _ in spaces]))


def patterns(pdf):
    tiling = "/PatternType 1 /TilingType 1 /BBox [0 0 8 8] /XStep 9 /YStep 7"
    shading = f"<< /PatternType 2 /Matrix [1 0 0 1 5 5] /Shading {AXIAL} >>"
    colored = pdf.stream(f"{tiling} /PaintType 1 /Resources << /Pattern << /P {shading} >> >>",
                         "/Pattern cs /P scn 0 0 6 6 re f")
    plain = pdf.stream(f"{tiling} /PaintType 2 /Matrix [0.8 0.6 -0.6 0.8 1 2] /Resources << >>", "0 0 m 8 8 l S")
    pdf.page("/Pattern cs /P0 scn 5 50 60 45 re f /C CS 1 0 0 /P1 SCN 9 w 5 5 m 90 60 l S /P2 scn "
             "BT /F 30 Tf 50 9 Td (e) Tj ET /P0 scn 30 0 0 30 9 9 cm BI /W 8 /H 2 /IM true ID Z< EI",
             named("Pattern", "P", [colored, plain, shading]) + "/ColorSpace << /C [/Pattern /DeviceRGB] >> " + HELVETICA)


def shadings(pdf):
    table = pdf.stream("/FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [3] /BitsPerSample 8", samples(9))
    program = pdf.stream("/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ dup 0.5 gt { sqrt } { 90 mul sin } ifelse }")
    stitched = f"<< /FunctionType 3 /Domain [0 1] /Bounds [0.5] /Encode [0 1 1 0] /Functions [{RAMP} {table}] >>"
    pdf.page("/S0 sh 9 9 m 90 20 l 40 95 l W n /S1 sh /S2 sh", named("Shading", "S", [
        AXIAL,
        f"<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [30 30 5 50 60 20] /Function {stitched} "
        "/Extend [true true] /BBox [0 0 80 80] /Background [0 1 0] >>",
        "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [50 50 0 50 50 9] /Domain [0 1] "
        f"/Function [{program} {program} {program}] >>"]))


def strokes(pdf):
    pdf.page("""4 w 1 J 1 j 5 5 m 30 90 60 -20 90 50 c 50 60 l S 2 J 0 j 3 M [6 3 0 2] 1 d 9 60 30 30 re
50 50 m 70 99 90 70 v 60 80 55 55 y b* 0 w [] 0 d 0 0 m 99 99 l S q 1 0.2 0 3 0 0 cm 2 j 0 J 9 w 9 9 m 20 9 l
9 12 l s Q 20 20 m 80 20 l 30 70 l 50 0 l W* n 10 10 60 60 re W n 0 0 0 0.5 k 0 0 99 40 re f""")


def forms(pdf):
    states = named("ExtGState", "G", ["<< /ca 0.5 /CA 0.3 /BM /Multiply /AIS true /TK false >>",
                                      "<< /BM [/Screen] /OP true /LW 3 /D [[2 1] 0] /RI /Perceptual >>"])
    inner = pdf.form("/G1 gs 0 1 0 rg 5 5 30 30 re B BT /F 9 Tf (e) Tj ET")
    outer = pdf.form("/X Do 1 0 0 1 9 9 cm /X Do", "/Matrix [1 0.2 0 1 9 9] /Group << /S /Transparency >> "
                     f"/Resources << /XObject << /X {inner} >> {states} {HELVETICA} >>")
    pdf.page("/X Do /G0 gs /T << /A 1 >> BDC 1 0 0 1 30 30 cm /X Do EMC BX odd EX",
             f"/XObject << /X {outer} >> {states}", "/Rotate 90 /CropBox [2 2 98 90]")


def annotations(pdf):
    look = pdf.form("1 0 0 rg 0 0 40 40 re f", "/Matrix [0 1 -1 0 0 0]")
    pdf.page("", "", f"""/Annots [
<< /Subtype /Link /Rect [5 80 40 95] /Border [0 0 2 [3 1]] /C [0 0 1] /Dest [0 /FitR 9 9 50 50] >>
<< /Subtype /Link /Rect [5 50 40 70] /BS << /W 2 /S /D /D [2] >> /A << /S /URI /URI (a) >> >>
<< /Subtype /Stamp /Rect [50 50 90 90] /F 24 /AP << /N {look} >> >>
<< /Subtype /Widget /Rect [9 9 30 30] /AS /On /AP << /N << /On {look} >> >> >>]""")


def navigation(pdf):
    link = "/Annots [<< /Subtype /Link /Rect [0 0 99 99] /Dest /Old >>]"
    for entries in (link, "/MediaBox [0 0 200 50] " + link, "/Rotate 270"):
        pdf.page("BT /F 9 Tf 9 30 Td (one e) Tj ET", HELVETICA, entries)
    first, second, third = pdf.pages
    leaf = pdf.add(f"<< /Limits [(a) (b)] /Names [(a) [{second} /FitH 40] (b) << /D [{first} /XYZ 9 null 2] >>] >>")
    remote = "<< /S /GoToR /F (other.pdf) /D [0 /FitB] >>"
    item = pdf.add(f"<< /Title (One) /Dest (b) /First {pdf.next(1)} /Next {pdf.next(2)} >>")
    pdf.add(f"<< /Title <FEFF0416> /A {remote} >>")
    last = pdf.add(f"<< /Title (Two) /Dest [{third} /FitBV 5] >>")
    pdf.catalog = (f"/Outlines << /First {item} /Last {last} >> /Names << /Dests << /Kids [{leaf}] >> >> "
                   f"/Dests << /Old [{third} /Fit] >> /OpenAction << /S /GoTo /D (a) /Next [{remote}] >>")


def far_pages(pdf):
    """Pages as a browser prints one long canvas: their boxes, content, links and destinations far away, the last
    with a crop box beyond 16.16 both ways."""
    places = ((0, 52017), (-80017, -33617), (2147480000, -2147480000))
    for page, (x, y) in enumerate(places):
        target_x, target_y = places[(page + 1) % len(places)]
        link = (f"<< /Subtype /Link /Rect [{x + 5} {y + 5} {x + 40} {y + 30}] /C [0 0 1] "
                f"/Dest [{(page + 1) % len(places)} /XYZ {target_x + 20} {target_y + 90} 2] >>")
        box = f"/MediaBox [{x} {y} {x + 100} {y + 100}]"
        if page == len(places) - 1:
            box = f"/MediaBox [-2147483000 -2147483000 2147483000 2147483000] /CropBox [{x} {y} {x + 100} {y + 100}]"
        pdf.page(f"1 0 0 1 {x} {y} cm BT /F 9 Tf 9 60 Td (far e) Tj ET 0 0 1 rg 50 50 20 20 re f "
                 f"1 0 0 1 {-x} {-y} cm {x + 60} {y + 10} m {x + 90} {y + 40} l S",
                 HELVETICA, f"{box} /Annots [{link}]")
    x, y = places[1]
    pdf.catalog = f"/OpenAction [1 /FitR {x + 10} {y + 10} {x + 60} {y + 60}]"


def hostile(pdf):
    """Pages that end early, or would take long: forms that draw each other twice, saves nested deeper than the
    stacks hold, glyphs whose edges tangle, content that inflates far beyond its size, and an entry too deep."""
    form = pdf.form("0 0 5 5 re f")
    for _ in range(24):
        form = pdf.form("/X Do /X Do", f"/Resources << /XObject << /X {form} >> >>")
    pdf.page("/X Do", f"/XObject << /X {form} >>")
    pdf.page("0 0 9 9 re f " + "q " * 3000 + "9 9 9 9 re f")
    program = pdf.file("", "tangled.ttf")
    font = composite("/Identity-H", "Identity",
                     f"/Subtype /CIDFontType2 /CIDToGIDMap /Identity {descriptor(4, f'/FontFile2 {program}')}")
    pdf.page("BT /F 12 Tf 5 40 Td <000100020003> Tj /F 30 Tf <0002> Tj ET", f"/Font << /F << /Type /Font {font} >> >>")
    bomb = zlib.compress(zlib.compress(b"0 0 9 9 re f " + b" " * (8 << 20) + b"9 9 9 9 re f", 9), 9)
    pdf.page("", "", "/PieceInfo " + "[" * 5000 + "]" * 5000)
    contents = pdf.stream("/Filter [/FlateDecode /FlateDecode]", bomb)
    pdf.pages.append(pdf.add(f"<< /Type /Page /Parent 2 0 R /Contents {contents} >>"))


def main():
    Path("seeds").mkdir(exist_ok=True)
    for theme in (annotations, cid_cff, cid_truetype, colors, far_pages, filters, forms, hostile, images, masks,
                  navigation, patterns, shadings, simple_cff, simple_truetype, strokes, substitutes, system_fonts,
                  type3):
        pdf = Document()
        theme(pdf)
        Path(f"seeds/{theme.__name__}.pdf").write_bytes(pdf.build())


if __name__ == "__main__":
    main()
