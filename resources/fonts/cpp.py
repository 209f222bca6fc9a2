"""Writes tables as C++ source."""

import json
from pathlib import Path


def initializer(value):
    if isinstance(value, (list, tuple)):
        return "{" + ", ".join(map(initializer, value)) + "}"
    return json.dumps(value)


def write(path, header, definitions):
    """`definitions` gives the value of each declaration; `header` declares them in qv::resources."""
    lines = [f'#include "{header}"', "namespace qv::resources {"]
    lines += [f"constinit const {name} = {initializer(value)};" for name, value in definitions.items()]
    Path(path).write_text("\n".join(lines + ["}", ""]))
