"""Turns strings/NN-language.txt into the rows of the string table, strings.inc.

Line "K text" of file NN becomes string 1000 * NN + K; "\\n" breaks a line. File 01 is English, and every other
must have the same numbers, each with the same format marks. Numbers from 201 on are the window layer's texts.
"""

import re
import sys
from pathlib import Path

FORMAT_MARK = re.compile(r"%(?:d|\d(?:!s!)?)")


def read_block(path):
    lines = filter(None, path.read_text(encoding="utf-8").splitlines())
    return {int(number): text for number, text in (line.split(" ", 1) for line in lines)}


def format_marks(block):
    return {number: FORMAT_MARK.findall(text) for number, text in block.items()}


def main():
    paths = sorted((Path(__file__).parent / "strings").glob("*.txt"))
    english = format_marks(read_block(paths[0]))
    with open("strings.inc", "w", encoding="utf-8") as table:
        for path in paths:
            block = read_block(path)
            if format_marks(block) != english:
                sys.exit(f"{path}: the numbers or the format marks differ from the English ones")
            for number, text in block.items():
                literal = text.replace('"', '\\"')
                table.write(f'{{{1000 * int(path.name[:2]) + number}, u"{literal}"}},\n')


if __name__ == "__main__":
    main()
