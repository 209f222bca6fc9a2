"""Renders the drawings in pictures/ into the shell's bitmaps (bitmaps.inc), its splash picture and the icons of
the desktop entry: icons/N.png for each size N that the arguments give."""

import io
import struct
import sys
import zlib
from pathlib import Path

import cairosvg
from PIL import Image

DRAWINGS = Path(__file__).parent / "pictures"
TRANSPARENT_GREEN = (0, 255, 0)
SPLASH_SIZE = (191, 220)

# Pictures that are stretched to the screen come at several densities: identifier -> (drawing, nominal size).
SCALABLE = {
    128: ("icon", (32, 32)),
    152: ("toolbar", (1, 20)),
    153: ("toolbar", (1, 40)),
    158: ("previous_page", (16, 16)),
    159: ("zoom_out", (16, 16)),
    161: ("next_page", (16, 16)),
    164: ("zoom_in", (16, 16)),
    178: ("fit_width", (16, 16)),
    179: ("fit_screen", (16, 16)),
    180: ("last_page", (16, 16)),
    181: ("first_page", (16, 16)),
    182: ("find", (16, 16)),
    194: ("pane_strip", (1, 12)),
    195: ("pane_grip", (11, 12)),
}
DENSITIES = (1, 2, 4)

# The strips of image lists have no alpha; green stands for what is transparent.
STRIPS = {
    177: ("bookmark", (13, 16)),
    200: ("bookmark", (26, 32)),
    196: ("browser_items", (3 * 16, 15)),
    197: ("browser_items", (3 * 32, 30)),
}


def render(drawing, size):
    png = cairosvg.svg2png(url=str(DRAWINGS / f"{drawing}.svg"), output_width=size[0], output_height=size[1])
    return Image.open(io.BytesIO(png)).convert("RGBA")


def with_colour_key(image):
    faintest_edge = 24
    on_white = Image.alpha_composite(Image.new("RGBA", image.size, "white"), image).convert("RGB")
    drawn = image.getchannel("A").point(lambda alpha: 255 * (alpha >= faintest_edge))
    return Image.composite(on_white, Image.new("RGB", image.size, TRANSPARENT_GREEN), drawn)


def png_literal(image):
    png = io.BytesIO()
    image.save(png, "PNG", optimize=True)
    return 'Bytes("' + "".join(f"\\x{byte:02x}" for byte in png.getvalue()) + '")'


def bitmap_row(identifier, size, renditions):
    return f"{{{identifier}, {{{size[0]}, {size[1]}}}, {{{', '.join(map(png_literal, renditions))}}}}},\n"


def write_bitmaps():
    with open("bitmaps.inc", "w") as table:
        for identifier, (drawing, (width, height)) in SCALABLE.items():
            renditions = [render(drawing, (width * density, height * density)) for density in DENSITIES]
            table.write(bitmap_row(identifier, (width, height), renditions))
        for identifier, (drawing, size) in STRIPS.items():
            table.write(bitmap_row(identifier, size, [with_colour_key(render(drawing, size))]))


def write_splash():
    """Two zlib streams: a bitmap header with its palette, and padded rows of palette indices, bottom first."""
    width, height = SPLASH_SIZE
    picture = render("splash", SPLASH_SIZE).convert("RGB").quantize(256)
    stride = (width + 3) // 4 * 4
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, stride * height, 0, 0, 256, 0)
    colours = bytes(picture.getpalette()).ljust(3 * 256, b"\0")
    palette = b"".join(colours[i : i + 3][::-1] + b"\0" for i in range(0, len(colours), 3))
    Path("splash_header.zz").write_bytes(zlib.compress(header + palette, 9))
    Path("splash_pixels.zz").write_bytes(zlib.compress(picture.tobytes("raw", "P", stride, -1), 9))


def write_icons(sizes):
    Path("icons").mkdir(exist_ok=True)
    for size in sizes:
        render("icon", (size, size)).save(f"icons/{size}.png", optimize=True)


if __name__ == "__main__":
    write_bitmaps()
    write_splash()
    write_icons(map(int, sys.argv[1:]))
