"""Writes the built-in ICC profiles into the current folder."""

from pathlib import Path

import cmyk_profile
import icc


def display_profile(name, illuminant, white, colorants, gamma):
    return icc.profile(b"mntr", b"RGB ", b"XYZ ", b"none", illuminant, {
        b"cprt": icc.text(icc.COPYRIGHT),
        b"desc": icc.description(name),
        b"wtpt": icc.xyz(white),
        **dict(zip((b"rXYZ", b"gXYZ", b"bXYZ"), map(icc.xyz, colorants))),
        **dict.fromkeys((b"rTRC", b"gTRC", b"bTRC"), icc.gamma_curve(gamma)),
    })


def panel_profile():
    return display_profile(
        "Pavlen 4410",
        illuminant=(0xF6D6, 0x10000, 0xD32C),
        white=(0xF38E, 0x10000, 0x12F76),
        colorants=((0x6BEE, 0x3DAE, 0x089E), (0x63BB, 0x9207, 0x2032), (0x272D, 0x304B, 0xAA5C)),
        gamma=0x021A / 256)


def desktop_profile():
    """The illuminant, the colorants and the gamma are those of DeviceRGB, which thus passes unchanged."""
    return display_profile(
        "Desktop monitor",
        illuminant=(63189, 65536, 54061),
        white=(0xF351, 0x10000, 0x116CC),
        colorants=((28578, 14581, 912), (25241, 46980, 6362), (9376, 3972, 46799)),
        gamma=2.2)


if __name__ == "__main__":
    Path("panel.icc").write_bytes(panel_profile())
    Path("desktop.icc").write_bytes(desktop_profile())
    Path("cmyk.icc").write_bytes(cmyk_profile.build())
