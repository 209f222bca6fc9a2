"""Packs the built-in CMaps: pack_cmaps.py FOLDER

The folder holds a folder of published CMaps for each collection.
"""

import sys
from pathlib import Path

from packer import pack


def both_modes(*stems):
    return [f"{stem}-{mode}" for stem in stems for mode in "HV"]


CMAPS = {
    "Japan1": ["83pv-RKSJ-H", "90pv-RKSJ-H", "H", "V"]
    + both_modes("90ms-RKSJ", "90msp-RKSJ", "Add-RKSJ", "EUC", "Ext-RKSJ")
    + both_modes("UniJIS-UCS2", "UniJIS-UCS2-HW", "UniJIS-UTF16"),
    "GB1": both_modes("GB-EUC", "GBK-EUC", "GBK2K", "GBKp-EUC", "GBT-EUC", "GBpc-EUC")
    + both_modes("UniGB-UCS2", "UniGB-UTF16"),
    "CNS1": both_modes("B5pc", "CNS-EUC", "ETHK-B5", "ETen-B5", "ETenms-B5", "HKdla-B5", "HKdlb-B5")
    + both_modes("HKgccs-B5", "HKm314-B5", "HKm471-B5", "HKscs-B5", "UniCNS-UCS2", "UniCNS-UTF16"),
}


def only_match(folder, pattern):
    matches = list(folder.glob(pattern))
    if len(matches) != 1:
        sys.exit(f"{folder} should hold one {pattern}, but holds {len(matches)}")
    return matches[0]


def main(root):
    data, directory = b"", []
    for ordering, names in CMAPS.items():
        folder = only_match(Path(root), f"*-{ordering}")
        patterns = {name: name for name in names} | {f"Orvex-{ordering}-UCS2": f"*-{ordering}-UCS2"}
        for name, pattern in patterns.items():
            packed = pack(only_match(folder, pattern).read_text("latin-1"))
            directory.append(f'{{fonts::CIDCollection::{ordering}, "{name}", {len(data)}, {len(packed)}}},')
            data += packed

    Path("packed_cmaps.bin").write_bytes(data)
    lines = ['#include "resources/cmap_data.h"', "namespace qv::resources {"]
    lines += ["constinit const PackedCMapEntry kPackedCMapDirectory[] = {", *directory, "};", "}", ""]
    Path("cmap_directory.cpp").write_text("\n".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:])
