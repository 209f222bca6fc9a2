"""Installs the program and runs it as a desktop would, on the X server that DISPLAY names:
install_test.py CMAKE BUILD_FOLDER."""

import configparser
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

from desktop_test import await_that, choose_from_menu, write_pages, xdotool

RED = (255, 0, 0)
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def installed_files(prefix):
    return {str(path.relative_to(prefix)) for path in prefix.rglob("*") if not path.is_dir()}


def check_layout(prefix):
    expected = {
        "bin/velmora",
        "lib/velmora/velmora",
        "lib/velmora/Resources/Help/VLMR0409.htm",
        "share/applications/velmora.desktop",
        "share/icons/hicolor/scalable/apps/velmora.svg",
        *(f"share/icons/hicolor/{size}x{size}/apps/velmora.png" for size in ICON_SIZES),
    }
    assert installed_files(prefix) == expected, installed_files(prefix) ^ expected
    assert (prefix / "bin/velmora").resolve() == (prefix / "lib/velmora/velmora").resolve()
    for size in ICON_SIZES:
        assert Image.open(prefix / f"share/icons/hicolor/{size}x{size}/apps/velmora.png").size == (size, size)


def split_command(line):
    """The words of a desktop entry's command line: double quotes hold blanks, and inside them a backslash
    takes the next character as it is."""
    words, word, quoted, characters = [], None, False, iter(line)
    for character in characters:
        if character == '"':
            quoted, word = not quoted, word or ""
        elif quoted and character == "\\":
            word += next(characters)
        elif character == " " and not quoted:
            if word is not None:
                words.append(word)
            word = None
        else:
            word = (word or "") + character
    return words + ([word] if word is not None else [])


def command_of_entry(prefix):
    """The entry's command line, as a desktop reads it."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(prefix / "share/applications/velmora.desktop")
    fields = entry["Desktop Entry"]
    assert fields["Type"] == "Application" and fields["Icon"] == "velmora", dict(fields)
    assert "application/pdf" in fields["MimeType"].split(";"), fields["MimeType"]
    words = split_command(fields["Exec"].replace("\\\\", "\\"))
    assert words[-1] == "%f", words
    command = [word.replace("%%", "%") for word in words[:-1]]
    assert command == [str(prefix / "bin/velmora")], command
    return command


def children_of(process):
    """Those still running and those that ended without being waited for."""
    children = []
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == process.pid:
            children.append(stat.parent.name)
    return children


def run_from_elsewhere(command, home):
    """The program, started in a folder of its own, shows a document there and its help."""
    os.environ.update(XDG_CONFIG_HOME=str(home), XDG_RUNTIME_DIR=str(home), QT_QPA_PLATFORM="xcb", VELMORA_SCREEN="")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
    folder = home / "documents"
    folder.mkdir()
    write_pages(folder / "red.pdf", RED)

    viewer = subprocess.Popen([*command, "red.pdf"], cwd=folder)
    try:
        window = await_that("the title", lambda: xdotool("search", "--name", "^Velmora - red.pdf$"))
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "F1")
        help_window = await_that("the help", lambda: xdotool("search", "--onlyvisible", "--name", "^Velmora Help$"))
        assert children_of(viewer) == [], children_of(viewer)
        xdotool("windowfocus", "--sync", help_window)
        xdotool("key", "Escape")
        await_that("the help closing", lambda: not xdotool("search", "--onlyvisible", "--name", "^Velmora Help$"))
        xdotool("windowfocus", "--sync", window)
        choose_from_menu(4)
        assert viewer.wait(timeout=60) == 0
    finally:
        viewer.kill()


def main(cmake, build, scratch):
    # A prefix with the characters that a desktop entry's command line must escape.
    prefix = scratch / "a prefix with $ and 100%"
    subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL)
    check_layout(prefix)
    home = scratch / "home"
    home.mkdir()
    run_from_elsewhere(command_of_entry(prefix), home)


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as folder:
        main(sys.argv[1], sys.argv[2], Path(folder))
