"""Packs the text of a CMap into the bit stream that src/pdf/cmap/packed_cmap.cpp reads."""

import re
from dataclasses import dataclass

END, LITERAL, KEYWORD, BLOCK = range(4)
NO_GROUP, SOURCE, DESTINATION, RANGE = range(4)
RESTART, SET_SIZE, CLEAR_WIDTH, GROW_WIDTH = range(4)
NUMBER_SIZES = (1, 2, 4)
MAX_COUNT = 255
LOOK_AHEAD = 6  # A field keeps its width while one of the next few entries needs most of it.
SLACK_BITS = 3

KEYWORDS = """beginbfchar beginbfrange begincidchar begincidrange endbfchar endbfrange endcidchar endcidrange
    begin begincmap begincodespacerange beginnotdefrange currentdict def defineresource dict dup end endcmap
    endcodespacerange endnotdefrange findresource pop usecmap""".split()
KEYWORD_NUMBERS = {word: number for number, word in enumerate(KEYWORDS)} | {"/WMode": 50}

STATEMENT = re.compile(
    r"(?P<base>/\S+)\s+usecmap|/WMode\s+(?P<mode>\d)\s+def"
    r"|begin(?P<kind>\w+(?:char|range))(?P<body>.*?)end(?P=kind)",
    re.DOTALL,
)


@dataclass(frozen=True)
class Entry:
    low: int
    high: int
    code_size: int
    destination: int
    destination_size: int


class BitWriter:
    def __init__(self):
        self._fields = []

    def put(self, value, width):
        assert 0 <= value < 1 << width
        if width:
            self._fields.append(format(value, f"0{width}b"))

    def to_bytes(self):
        bits = "".join(self._fields)
        bits += "0" * (-len(bits) % 8)
        return int(bits, 2).to_bytes(len(bits) // 8, "big")


def _put_words(out, words):
    for word in words:
        if word in KEYWORD_NUMBERS:
            out.put(KEYWORD, 2)
            out.put(KEYWORD_NUMBERS[word], 6)
            continue
        text = f" {word}".encode()
        out.put(LITERAL, 2)
        out.put(len(text), 8)
        out.put(int.from_bytes(text, "big"), 8 * len(text))


def _entry(words):
    low, high, destination = words[0].strip("<>"), words[-2].strip("<>"), words[-1]
    digits = destination.strip("<>")
    value, size = (int(digits), 2) if digits == destination else (int(digits, 16), len(digits) // 2)
    assert size != 3, "a destination of three bytes has no packed form"
    return Entry(int(low, 16), int(high, 16), len(low) // 2, value, size)


def _deltas(entries):
    """Yields for each entry whether its code starts again from 0, and its three numbers by group."""
    code = value = 0
    for entry in entries:
        restart, span = entry.low < code, entry.high - entry.low
        step = entry.destination - value if entry.destination_size in NUMBER_SIZES else 0
        yield restart, {SOURCE: entry.low - (0 if restart else code), DESTINATION: step, RANGE: span}
        code, value = entry.high + 1, value + step + span


def _width_changes(width, needs):
    """The operations that fit a field to the bits that the coming entries need, and its width after them."""
    operations = []
    if width > max(needs) + SLACK_BITS:
        operations, width = [CLEAR_WIDTH], 0
    while width < needs[0]:
        power = min((needs[0] - width - 1).bit_length(), 4)
        operations.append(GROW_WIDTH + power)
        width = min(width + (1 << power), 32)
    return operations, width


def _size_fields(group, size):
    if group == SOURCE:
        return [(size - 1, 2)]
    return [(NUMBER_SIZES.index(size), 2)] if size in NUMBER_SIZES else [(3, 2), (size, 5)]


def _put_entries(out, entries):
    deltas = list(_deltas(entries))
    widths = {SOURCE: 0, DESTINATION: 0, RANGE: 0}
    needs = {group: [abs(numbers[group]).bit_length() for _, numbers in deltas] for group in widths}
    sizes = {SOURCE: 0, DESTINATION: 0}
    for index, (entry, (restart, numbers)) in enumerate(zip(entries, deltas)):
        changes = [(SOURCE, 2), (RESTART, 3)] if restart else []
        for group, size in ((SOURCE, entry.code_size), (DESTINATION, entry.destination_size)):
            if sizes[group] != size:
                sizes[group] = size
                changes += [(group, 2), (SET_SIZE, 3), *_size_fields(group, size)]
        for group in widths:
            coming = needs[group][index : index + LOOK_AHEAD]
            operations, widths[group] = _width_changes(widths[group], coming)
            for operation in operations:
                changes += [(group, 2), (operation, 3)]
        for field in [(1, 1), *changes, (NO_GROUP, 2)] if changes else [(0, 1)]:
            out.put(*field)

        out.put(numbers[SOURCE], widths[SOURCE])
        if entry.destination_size in NUMBER_SIZES:
            out.put(abs(numbers[DESTINATION]), widths[DESTINATION])
            out.put(int(numbers[DESTINATION] < 0), 1)
        else:
            out.put(entry.destination, 8 * entry.destination_size)
        out.put(numbers[RANGE], widths[RANGE])


def _put_block(out, kind, words):
    arity = 2 if kind.endswith("char") or kind == "codespacerange" else 3
    count = len(words) // arity
    assert count <= MAX_COUNT
    _put_words(out, [str(count), f"begin{kind}"])
    if kind.startswith(("bf", "cid")):
        out.put(BLOCK, 2)
        out.put(int(kind.startswith("bf")), 1)
        out.put(int(arity == 3), 1)
        out.put(count, 8)
        _put_entries(out, [_entry(words[i : i + arity]) for i in range(0, len(words), arity)])
    else:
        _put_words(out, words)
    _put_words(out, [f"end{kind}"])


def pack(text):
    """Keeps what a reader acts on, in its order: `usecmap`, WMode and the blocks."""
    out = BitWriter()
    for statement in STATEMENT.finditer(re.sub("%.*", "", text)):
        if statement["base"]:
            _put_words(out, [statement["base"], "usecmap"])
        elif statement["mode"]:
            _put_words(out, ["/WMode", statement["mode"], "def"])
        else:
            _put_block(out, statement["kind"], re.findall(r"<\w+>|\S+", statement["body"]))
    out.put(END, 2)
    return out.to_bytes()
