"""Writes ICC profiles of version 2.1. Numbers called fixed are 16.16 integers."""

import struct

FIXED_ONE = 0x10000
HEADER_SIZE = 128
TAG_ENTRY_SIZE = 12
VERSION = 0x02100000
VENDOR = b"ORVX"
COPYRIGHT = "Part of Velmora; free to use."
IDENTITY_MATRIX = (FIXED_ONE, 0, 0, 0, FIXED_ONE, 0, 0, 0, FIXED_ONE)


def _typed(signature, body):
    return signature + bytes(4) + body


def xyz(fixed_xyz):
    return _typed(b"XYZ ", struct.pack(">3i", *fixed_xyz))


def gamma_curve(gamma):
    return _typed(b"curv", struct.pack(">IH", 1, round(gamma * 256)))


def text(string):
    return _typed(b"text", string.encode("ascii") + b"\0")


def description(string):
    ascii_text = string.encode("ascii") + b"\0"
    no_unicode, no_script_code = bytes(8), bytes(70)
    return _typed(b"desc", struct.pack(">I", len(ascii_text)) + ascii_text + no_unicode + no_script_code)


def _lut_header(inputs, outputs, grid_points):
    return struct.pack(">3Bx9i", inputs, outputs, grid_points, *IDENTITY_MATRIX)


def lut8(input_curves, grid_points, nodes, output_curves):
    """Each curve has 256 entries. The nodes are tuples of outputs, the last input varying fastest."""
    header = _lut_header(len(input_curves), len(output_curves), grid_points)
    return _typed(b"mft1", header + b"".join(map(bytes, (*input_curves, *nodes, *output_curves))))


def lut16(input_curves, grid_points, nodes, output_curves):
    header = _lut_header(len(input_curves), len(output_curves), grid_points)
    entries = [entry for table in (*input_curves, *nodes, *output_curves) for entry in table]
    sizes = (len(input_curves[0]), len(output_curves[0]))
    return _typed(b"mft2", header + struct.pack(f">{2 + len(entries)}H", *sizes, *entries))


def profile(device_class, data_space, connection_space, manufacturer, illuminant, tags):
    """`tags` maps signatures to their data. Tags with the same data share one copy."""
    start = HEADER_SIZE + 4 + TAG_ENTRY_SIZE * len(tags)
    table, body, offsets = struct.pack(">I", len(tags)), b"", {}
    for signature, data in tags.items():
        if data not in offsets:
            offsets[data] = start + len(body)
            body += data + bytes(-len(data) % 4)
        table += struct.pack(">4sII", signature, offsets[data], len(data))
    header = struct.pack(
        ">I4sI4s4s4s12x4s4s4x4s16x3i4s44x",
        start + len(body), VENDOR, VERSION, device_class, data_space, connection_space,
        b"acsp", b"APPL", manufacturer, *illuminant, VENDOR)
    return header + table + body
