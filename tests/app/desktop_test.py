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
RED, BLUE, WHITE = (255, 0, 0), (0, 0, 255), (255, 255, 255)


def write_page(path, colour):
    content = "%d %d %d rg 0 0 200 300 re f" % tuple(channel // 255 for channel in colour)
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] /Resources << >> /Contents 4 0 R >>",
        f"<< /Length {len(content)} >>\nstream\n{content}\nendstream",
    ]
    body, table = "%PDF-1.4\n", "xref\n0 5\n0000000000 65535 f \n"
    for number, source in enumerate(objects, 1):
        table += f"{len(body):010} 00000 n \n"
        body += f"{number} 0 obj\n{source}\nendobj\n"
    path.write_text(f"{body}{table}trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n{len(body)}\n%%EOF\n")


def xdotool(*words):
    return subprocess.run(["xdotool", *words], capture_output=True, text=True).stdout.strip()


def await_that(what, probe):
    deadline = time.monotonic() + 60
    while not (result := probe()):
        if time.monotonic() > deadline:
            sys.exit(f"never saw {what}")
        time.sleep(0.05)
    return result


def await_colour(what, window, colour):
    place = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", window).splitlines())
    point = (int(place["X"]) + PAGE_CENTRE[0], int(place["Y"]) + PAGE_CENTRE[1])
    await_that(what, lambda: all(abs(a - b) < 12 for a, b in zip(ImageGrab.grab().getpixel(point), colour)))


def choose_from_menu(item):
    """Opens the right soft key's menu, whose first item is highlighted, and takes its n-th item."""
    xdotool("key", "--delay", "100", "F3", *["Down"] * (item - 1), "Return")


def main(program, home):
    os.environ.update(XDG_CONFIG_HOME=str(home), XDG_RUNTIME_DIR=str(home), QT_QPA_PLATFORM="xcb", VELMORA_SCREEN="")
    # Qt would otherwise look for a session bus, and libdbus leaks when there is none to start.
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
    write_page(home / "red.pdf", RED)
    write_page(home / "blue one.pdf", BLUE)

    viewer = subprocess.Popen([program, home / "red.pdf"])
    try:
        window = await_that("the first title", lambda: xdotool("search", "--name", "^Velmora - red.pdf$"))
        await_colour("the first page", window, RED)
        xdotool("windowfocus", "--sync", window)
        choose_from_menu(3)
        await_colour("the about box", window, WHITE)

        second = subprocess.run([program, "blue one.pdf"], cwd=home, timeout=60)
        assert second.returncode == ALREADY_RUNNING, second.returncode
        await_colour("the page that was handed over", window, BLUE)
        assert xdotool("getwindowname", window) == "Velmora - blue one.pdf"

        choose_from_menu(4)
        assert viewer.wait(timeout=60) == 0
    finally:
        viewer.kill()


if __name__ == "__main__":
    with tempfile.TemporaryDirectory() as folder:
        main(sys.argv[1], Path(folder))
