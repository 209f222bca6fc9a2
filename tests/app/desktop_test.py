"""Runs the real program on the X server that DISPLAY names: desktop_test.py PROGRAM."""

import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from PIL import ImageGrab

ALREADY_RUNNING = 255
PAGE_CENTRE = (235, 290)
# In a message box, not in the splash screen; below the rows of a list of three recent files, and under the
# message box; and the column along which a sideways scroll bar would show in that list.
IN_MESSAGE = (420, 240)
BELOW_RECENT_FILES = (235, 430)
SCROLL_BAR_PROBE = (100, range(330, 470))
LONG_NAME = "blue one of the proceedings of the annual meeting.pdf"
RED, BLUE, WHITE = (255, 0, 0), (0, 0, 255), (255, 255, 255)
GRIP = ("240", "50")


def write_pages(path, *colours, bookmarks=()):
    """A page of each colour, and a bookmark to each page named in `bookmarks`, counted from 0."""
    pages = [3 + 2 * i for i in range(len(colours))]
    outline = 3 + 2 * len(colours)
    items = [outline + 1 + i for i in range(len(bookmarks))]
    objects = [
        "<< /Type /Catalog /Pages 2 0 R" + (f" /Outlines {outline} 0 R" if bookmarks else "") + " >>",
        "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(f"{page} 0 R" for page in pages), len(pages)),
    ]
    for page, colour in zip(pages, colours):
        content = "%d %d %d rg 0 0 200 300 re f" % tuple(channel // 255 for channel in colour)
        objects += [
            f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Resources << >> /Contents {page + 1} 0 R >>",
            f"<< /Length {len(content)} >>\nstream\n{content}\nendstream",
        ]
    if bookmarks:
        objects.append(f"<< /First {items[0]} 0 R /Last {items[-1]} 0 R >>")
    for i, target in enumerate(bookmarks):
        after = f" /Next {items[i + 1]} 0 R" if i + 1 < len(items) else ""
        objects.append(f"<< /Title (Page {target + 1}) /Parent {outline} 0 R{after} /Dest [{pages[target]} 0 R /Fit] >>")
    body, table = "%PDF-1.4\n", f"xref\n0 {len(objects) + 1}\n0000000000 65535 f \n"
    for number, source in enumerate(objects, 1):
        table += f"{len(body):010} 00000 n \n"
        body += f"{number} 0 obj\n{source}\nendobj\n"
    trailer = f"trailer\n<< /Size {len(objects) + 1} /Root 1 0 R >>\nstartxref\n{len(body)}\n%%EOF\n"
    path.write_text(body + table + trailer)


def xdotool(*words):
    return subprocess.run(["xdotool", *words], capture_output=True, text=True).stdout.strip()


def await_that(what, probe):
    deadline = time.monotonic() + 60
    while not (result := probe()):
        if time.monotonic() > deadline:
            sys.exit(f"never saw {what}")
        time.sleep(0.05)
    return result


def window_origin(window):
    place = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window).splitlines())
    return int(place["X"]), int(place["Y"])


def near(pixel, colour):
    return all(abs(a - b) < 12 for a, b in zip(pixel, colour))


def await_colour(what, window, colour, at=PAGE_CENTRE):
    x, y = window_origin(window)
    await_that(what, lambda: near(ImageGrab.grab().getpixel((x + at[0], y + at[1])), colour))


def first_line_below(window, column, rows):
    """The height of the first run of pixels that are not white, going down the column."""
    x, y = window_origin(window)
    screen = ImageGrab.grab()
    height = 0
    for row in rows:
        if not near(screen.getpixel((x + column, y + row)), WHITE):
            height += 1
        elif height:
            break
    return height


def hand_over(program, home, name):
    second = subprocess.run([program, name], cwd=home, timeout=60)
    assert second.returncode == ALREADY_RUNNING, second.returncode


def choose_from_menu(item):
    """Opens the right soft key's menu, whose first item is highlighted, and takes its n-th item."""
    xdotool("key", "--delay", "100", "F3", *["Down"] * (item - 1), "Return")


def main(program, home):
    os.environ.update(XDG_CONFIG_HOME=str(home), XDG_RUNTIME_DIR=str(home), QT_QPA_PLATFORM="xcb", VELMORA_SCREEN="")
    # Qt would otherwise look for a session bus, and libdbus leaks when there is none to start.
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
    write_pages(home / "red.pdf", RED)
    write_pages(home / LONG_NAME, BLUE)
    write_pages(home / "marked.pdf", RED, BLUE, bookmarks=(0, 1))
    (home / "damaged.pdf").write_text("%PDF-1.4\nnothing")

    viewer = subprocess.Popen([program, home / "red.pdf"])
    try:
        window = await_that("the first title", lambda: xdotool("search", "--name", "^Velmora - red.pdf$"))
        await_colour("the first page", window, RED)
        xdotool("windowfocus", "--sync", window)
        choose_from_menu(3)
        await_colour("the about box", window, WHITE)

        hand_over(program, home, LONG_NAME)
        await_colour("the page that was handed over", window, BLUE)
        assert xdotool("getwindowname", window) == "Velmora - " + LONG_NAME

        hand_over(program, home, "damaged.pdf")
        await_colour("the message that the file did not open", window, WHITE)
        xdotool("key", "Return")
        await_colour("the page that stayed", window, BLUE)

        # Opening the bookmarks keeps the first page; the keys walk them, and Return goes to the second page.
        hand_over(program, home, "marked.pdf")
        await_colour("the first page of the marked file", window, RED)
        xdotool("mousemove", "--window", window, *GRIP, "click", "1")
        time.sleep(1)
        await_colour("the first page below the bookmarks", window, RED)
        xdotool("key", "--delay", "100", "Down", "Return")
        await_colour("the second page", window, BLUE)

        choose_from_menu(4)
        assert viewer.wait(timeout=60) == 0
    finally:
        viewer.kill()

    # A file that fails at start-up leads to the recent files, whose long name loses its middle rather than
    # making the list scroll sideways.
    viewer = subprocess.Popen([program, home / "damaged.pdf"])
    try:
        window = await_that("the window", lambda: xdotool("search", "--name", "^Velmora$"))
        await_colour("the message that the file did not open", window, WHITE, at=IN_MESSAGE)
        xdotool("windowfocus", "--sync", window)
        xdotool("key", "Return")
        await_colour("the recent files", window, WHITE, at=BELOW_RECENT_FILES)
        assert first_line_below(window, *SCROLL_BAR_PROBE) <= 2, "the recent files scroll sideways"
        xdotool("key", "F3")
        assert viewer.wait(timeout=60) == 0
    finally:
        viewer.kill()


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as folder:
        main(sys.argv[1], Path(folder))
