"""Writes tables as C++ source."""

import json
from pathlib import Path


def array(values):
    """The value of a std::array, which takes a second pair of braces."""
    return [list(values)]


def initializer(value):
    if isinstance(value, (list, tuple)):
        return "{" + ", ".join(map(initializer, value)) + "}"
    return json.dumps(value)


def write(path, definitions):
    """`definitions` gives the value of each declaration; src/resources/font_data.h declares them."""
    lines = ['#include "resources/font_data.h"', "namespace qv::resources {"]
    lines += [f"constinit const {name} = {initializer(value)};" for name, value in definitions.items()]
    Path(path).write_text("\n".join(lines + ["}", ""]))
