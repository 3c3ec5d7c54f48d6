#!/usr/bin/python3
"""What a screen reader hears from a program: run inside a session bus of its own
(dbus-run-session), it starts a display (Xvfb), the accessibility bus and registry, listens
for the events a reader listens for, runs the program on that display with its
accessibility on, and prints each event heard as one line:

    <event type>|<role of its source>|<name of its source>|<detail1>

It ends the program (SIGTERM) once every line given with --until was heard, or after the
given seconds. With --activate, the program's window is given the keyboard once it shows,
as a window manager does (the display runs none). Each --then LINE KEYS is a step a user
takes: once LINE is heard (after the step before it was taken), KEYS (xdotool's key names,
separated by spaces) are pressed on the display, one after the other. With --times, each
line starts with the milliseconds since the listener started and a "|".

Usage: atspi_events.py SECONDS [--activate] [--times] [--until LINE]... [--then LINE KEYS]...
       -- PROGRAM [ARGUMENT]...
"""
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def start_display():
    read_end, write_end = os.pipe()
    display = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    return display, ":" + number.decode().strip()


def main():
    arguments = sys.argv[1:]
    seconds = float(arguments.pop(0))
    wanted = set()
    activate = False
    times = False
    steps = []
    while arguments and arguments[0] in ("--until", "--activate", "--times", "--then"):
        option = arguments.pop(0)
        if option == "--activate":
            activate = True
        elif option == "--times":
            times = True
        elif option == "--then":
            steps.append((arguments.pop(0), arguments.pop(0).split()))
        else:
            wanted.add(arguments.pop(0))
    if arguments and arguments[0] == "--":
        arguments.pop(0)

    display, name = start_display()
    environment = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = None
    heard = set()
    started = time.monotonic()

    def stop():
        pyatspi.Registry.stop()
        return False

    def on_event(event):
        try:
            role = event.source.getRoleName()
            source = event.source.name
        except Exception:  # the object went away meanwhile
            role, source = "", ""
        line = "%s|%s|%s|%d" % (event.type, role, source, event.detail1)
        if times:
            print("%d|%s" % ((time.monotonic() - started) * 1000, line), flush=True)
        else:
            print(line, flush=True)
        heard.add(line)
        if steps and line == steps[0][0]:
            # Pressed once the event has been handled, as a user answers what was said.
            GLib.idle_add(press, steps.pop(0)[1])
        if wanted and wanted <= heard:
            GLib.idle_add(stop)

    def press(keys):
        for key in keys:
            subprocess.run(["xdotool", "key", key], env=environment, capture_output=True)
        return False

    def start_program():
        nonlocal program
        program = subprocess.Popen(arguments, env=environment)
        if activate:
            GLib.timeout_add(300, focus_window)
        return False

    # Gives the program's window the input focus once it has told of what it shows (a window
    # focused before it is ready never hears of it), trying again until it says it is active.
    def focus_window():
        if any(line.startswith("window:activate|") for line in heard):
            return False
        if heard:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                                   env=environment, capture_output=True, text=True)
            for window in found.stdout.split():
                subprocess.run(["xdotool", "windowfocus", window], env=environment, capture_output=True)
        return True

    pyatspi.Registry.registerEventListener(
        on_event, "object:state-changed:showing", "object:state-changed:focused", "focus:", "window:activate")
    GLib.timeout_add(500, start_program)
    GLib.timeout_add(int(seconds * 1000), stop)
    pyatspi.Registry.start()
    if program is not None:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(20)
        except subprocess.TimeoutExpired:
            program.kill()
    display.terminate()
    display.wait()


if __name__ == "__main__":
    main()
