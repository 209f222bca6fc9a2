"""Runs a command on an X server of its own: own_display.py COMMAND...

The server picks a free display itself and names it on a pipe (-displayfd), so tests that start at once never share
one, as they could when each guessed a free number before the other had taken it. The command's exit status is this
script's.
"""

import os
import signal
import subprocess
import sys


def main(command):
    reading, writing = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(writing), "-screen", "0", "800x800x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=[writing], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writing)
    try:
        with os.fdopen(reading) as pipe:
            display = pipe.readline().strip()
        if not display.isdigit():
            sys.exit(f"Xvfb named no display (status {server.poll()})")
        return subprocess.run(command, env={**os.environ, "DISPLAY": f":{display}"}).returncode
    finally:
        server.terminate()
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


if __name__ == "__main__":
    # A test that runs out of time is ended by a signal: end the server with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    sys.exit(main(sys.argv[1:]))
