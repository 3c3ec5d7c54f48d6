#!/usr/bin/python3
"""What a screen reader hears from a program: run inside a session bus of its own
(dbus-run-session), it starts a display (Xvfb), the accessibility bus and registry, listens
for the events a reader listens for, runs the program on that display with its
accessibility on, and prints each event heard as one line:

    <event type>|<role of its source>|<name of its source>|<detail1>

With --activate, the program's window is given the keyboard once it shows, as a window
manager does (the display runs none). Each --then LINE ACTION acts as a user or a reader
would, in the order given, once LINE is heard after the step before it acted (the first:
since the start; a LINE ending in "*" stands for the lines that begin with the rest, an
empty LINE for the step before it having acted); it prints "step|ACTION" as it acts. Keys
and the pointer reach the program in the order they were given. An ACTION is one of

    keys:KEY[ KEY]...   keys pressed on the display (xdotool's names: Return, space, Tab)
    pointer:ROLE|NAME   the pointer moved onto the middle of the program's node with that
                        role and name, as drawn
    click:ROLE|NAME     the same, then a click of the pointer's first button there
    count:ROLE|NAME     prints "count|ROLE|NAME|N": how many of the program's nodes on show
                        have that role and name
    value:ROLE|NAME|V   sets the value of the program's first node with that role and name
                        through its Value interface, as a reader or a switch device does, then
                        prints "value|ROLE|NAME|N": the value it reads right after
    WHAT:ROLE|NAME      the action named WHAT (Press, SetFocus, Toggle...) of the program's
                        node with that role and name, a NAME ending in "*" standing for the
                        names that begin with the rest

A step acts on the one node on show with its role and name (none on show: the one hidden).
Where several share them it acts on none: it prints "refused|ROLE|NAME|N", then
"refused|ROLE|NAME|PLACE" for each of them (its path in the tree from the program down, each
node as role 'name' [its index among its siblings], its description where it has one, and
where it is drawn), and the run ends. Qt does not tell the bus which QML file made a control:
its place is what finds it.

A step whose node is not there yet, or whose program is slow to answer the bus, is tried
again until the step's deadline (20 seconds after it was due, times the factor below); only
then is it given up, with "gave up|ACTION". The bus's own timeouts for a call to the program
are stretched by the same factor: BRIVO_TEST_DEADLINE_FACTOR, 1 where it is not set, the one
factor of the suite's deadlines.

With --lands N PASSED LINE, step N (counting from 1; 0 is the start, before the first step)
is to move the keyboard: PASSED focus events may come first (the controls a run of Tabs
passes), and the next one heard, the only one more before the next step, is LINE (a LINE
ending in "*" standing for the lines that begin with the rest; an empty LINE: no focus event
at all before the next step). With --tells N LINE, the lines of LINE's kind (the same
event type, role and detail) heard after step N are the --tells lines of step N, in the order
given. A line of that step heard otherwise shows that what is waited for will not come: the
listener prints "missed|ACTION|WANTED|HEARD" and ends the run at once, without waiting out
its seconds. So does a step told to land that has moved no focus at all within a step's
deadline (below) of acting.

It ends the program (SIGTERM) once every line given with --until was heard after the last
step acted, once a step missed, or after the given seconds (printing "limit|SECONDS"). With
--times, each line printed starts with the milliseconds since the listener started and a "|"
(what --until and --then match is the line without it).

With --context, the line of each focus event is followed by what a reader says of the
groups the keyboard came into with it: one line "context|<role>|<name>" for each named
ancestor of the control (outermost first, the program and its windows left out) that was
not an ancestor of the control focused before; none while the keyboard stays in a group.

Usage: atspi_events.py SECONDS [--activate] [--times] [--context] [--then LINE ACTION]...
                       [--lands N PASSED LINE]... [--tells N LINE]... [--until LINE]...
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


# The suite's one deadline factor (tests/support/Deadline.h): every wait below is so long on
# a quiet machine, times it.
FACTOR = max(1.0, float(os.environ.get("BRIVO_TEST_DEADLINE_FACTOR") or 1))
# How long a step is tried again while its node is not there or the bus does not answer.
STEP_SECONDS = 20 * FACTOR


def main():
    # A call to the program over the bus waits this long for its answer before it fails
    # (the library's own 0.8 s, and 15 s for a program still starting), times the factor.
    pyatspi.setTimeout(int(800 * FACTOR), int(15000 * FACTOR))
    arguments = sys.argv[1:]
    seconds = float(arguments.pop(0))
    wanted = set()
    steps = []
    activate = False
    times = False
    context = False
    lands = {}  # step number: (focus events it may pass, the one it lands on or "")
    tells = {}  # step number: the lines of their kind it causes, in order
    while arguments and arguments[0] in ("--until", "--activate", "--times", "--context", "--then", "--lands",
                                         "--tells"):
        option = arguments.pop(0)
        if option == "--lands":
            number, passed = int(arguments.pop(0)), int(arguments.pop(0))
            lands[number] = (passed, arguments.pop(0))
            continue
        if option == "--tells":
            number = int(arguments.pop(0))
            tells.setdefault(number, []).append(arguments.pop(0))
            continue
        if option == "--activate":
            activate = True
        elif option == "--times":
            times = True
        elif option == "--context":
            context = True
        elif option == "--then":
            steps.append((arguments.pop(0), arguments.pop(0)))
        else:
            wanted.add(arguments.pop(0))
    if arguments and arguments[0] == "--":
        arguments.pop(0)

    display, name = start_display()
    environment = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = None
    heard = set()  # every line heard
    since = set()  # the lines heard since the last step acted
    acting = False
    refusing = False  # a step was refused or missed: no step acts after it
    actions = [action for _, action in steps]
    current = 0  # the step whose lines are being heard (0: the start, before the first)
    focused = 0  # the focus events heard since it began
    told = 0  # the lines of its --tells kind heard since it began
    started = time.monotonic()

    def stop():
        pyatspi.Registry.stop()
        return False

    def say(line):
        if times:
            print("%d|%s" % ((time.monotonic() - started) * 1000, line), flush=True)
        else:
            print(line, flush=True)
        heard.add(line)
        since.add(line)

    # The groups around the control focused last, as (node, role, name), outermost first.
    groups = []

    def groups_around(node):
        found = []
        try:
            up = node.parent
            while up is not None:
                role = up.getRoleName()
                if role in ("application", "frame", "window"):
                    break
                found.insert(0, (up, role, up.name))
                up = up.parent
        except Exception:  # a node went away meanwhile
            pass
        return found

    def on_event(event):
        nonlocal groups
        # A name change is listened to as a reader listens, so that a name read later is
        # the control's name then and not the one first read; it is not itself printed.
        if event.type.startswith("object:property-change:accessible-name"):
            return
        try:
            role = event.source.getRoleName()
            source = event.source.name
        except Exception:  # the object went away meanwhile
            role, source = "", ""
        line = "%s|%s|%s|%d" % (event.type, role, source, event.detail1)
        say(line)
        judge(line)
        if context and event.type.startswith("focus:"):
            around = groups_around(event.source)
            for node, group_role, name in around:
                if name and not any(node == before for before, _, _ in groups):
                    say("context|%s|%s" % (group_role, name))
            groups = around
        check()

    def matches(line, pattern):
        return line.startswith(pattern[:-1]) if pattern.endswith("*") else line == pattern

    def kind_of(line):
        fields = line.split("|")
        return (fields[0], fields[1] if len(fields) > 1 else "", fields[-1])

    # Ends the run: what step `number` was told to cause will not come, as `heard` shows.
    def miss(number, wanted, heard):
        nonlocal refusing
        if refusing:
            return
        action = actions[number - 1] if number > 0 else "the start"
        print("missed|%s|%s|%s" % (action, wanted, heard), flush=True)
        print("%s: heard %s, not %s; the run ends here" % (action, heard, wanted), file=sys.stderr, flush=True)
        refusing = True
        GLib.idle_add(stop)

    # Holds a line heard against what the step being heard was told to cause.
    def judge(line):
        nonlocal focused, told
        if line.startswith("focus:") and current in lands:
            focused += 1
            passed, wanted = lands[current]
            if not wanted:
                miss(current, "no focus", line)
            elif focused > passed + 1:
                miss(current, wanted + " alone", line)
            elif focused == passed + 1 and not matches(line, wanted):
                miss(current, wanted, line)
        wanted = [each for each in tells.get(current, []) if kind_of(each) == kind_of(line)]
        if wanted:
            told += 1
            if told > len(wanted):
                miss(current, "|".join(wanted) + " alone", line)
            elif line != wanted[told - 1]:
                miss(current, wanted[told - 1], line)

    # A step told to land that has moved no focus within a step's deadline of acting.
    def no_landing(number):
        if current == number and focused == 0 and lands[number][1]:
            miss(number, lands[number][1], "no focus within %d s" % STEP_SECONDS)
        return False

    def heard_since(line):
        if not line:
            return True
        if line.endswith("*"):
            return any(each.startswith(line[:-1]) for each in since)
        return line in since

    due = None  # when the step being acted became due, by the monotonic clock

    def check():
        nonlocal acting, due
        if acting or refusing:
            return
        if steps and heard_since(steps[0][0]):
            acting = True
            due = time.monotonic()
            GLib.idle_add(act)
        elif not steps and wanted and wanted <= since:
            GLib.idle_add(stop)

    # What a step acts on, found before it acts: the node (with the index of the action
    # named, for an action), or None while it is not there or the bus does not answer.
    def target(kind, what):
        if kind in ("keys", "count"):
            return ()
        if kind == "value":
            node = find(*what.rpartition("|")[0].split("|", 1))
            return (node,) if node is not None else None
        node = find(*what.split("|", 1))
        if node is None or kind in ("pointer", "click"):
            return (node,) if node is not None else None
        index = action_index(node, kind)
        return (node, index) if index is not None else None

    # Runs the next step outside the event's own call: its calls to the program wait for
    # answers, and the events they cause are heard after it. A step whose node is not yet
    # there (or whose program is slow to answer) is tried again until its deadline.
    announced = False  # the step being acted on has printed its line

    def act():
        nonlocal acting, announced, current, focused, told
        action = steps[0][1]
        kind, _, what = action.partition(":")
        if not announced:
            # Printed as the step is first tried: what it refuses is told after it.
            print("step|" + action, flush=True)
            since.clear()
            announced = True
            current += 1
            focused = told = 0
        found = target(kind, what)
        if refusing:
            return False
        if found is None and time.monotonic() - due < STEP_SECONDS:
            GLib.timeout_add(200, act)
            return False
        steps.pop(0)
        announced = False
        if found is None:
            print("gave up|" + action, flush=True)
            print("%s: no node to act on within %d s" % (action, STEP_SECONDS), file=sys.stderr, flush=True)
        since.clear()
        if kind == "keys":
            subprocess.run(["xdotool", "key", "--delay", "50"] + what.split(), env=environment,
                           capture_output=True)
        elif kind in ("pointer", "click"):
            if found:
                x, y, width, height = at_rest(found[0])
                subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2)]
                               + (["click", "1"] if kind == "click" else []),
                               env=environment, capture_output=True)
        elif kind == "count":
            print("count|%s|%d" % (what, count(*what.split("|", 1))), flush=True)
        elif kind == "value":
            node, _, given = what.rpartition("|")
            print("value|%s|%s" % (node, set_value(found[0] if found else None, given, *node.split("|", 1))),
                  flush=True)
        elif found:
            do(found[0], found[1], kind, *what.split("|", 1))
        if current in lands:
            GLib.timeout_add(int(STEP_SECONDS * 1000), no_landing, current)
        acting = False
        check()
        return False

    # The node's place on the screen once it stays put: a page still sliding in moves its
    # controls, and a pointer sent to where one was a moment ago misses it. Three reads in a
    # row that agree, some frames apart, or the last read after five seconds.
    def at_rest(node):
        extents = tuple(node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        same = 0
        deadline = time.monotonic() + 5 * FACTOR
        while same < 2 and time.monotonic() < deadline:
            time.sleep(0.15)
            now = tuple(node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
            same = same + 1 if now == extents else 0
            extents = now
        return extents

    # The program's nodes with the role and name (a name ending in "*": that begins with the
    # rest): those on show, or, none on show, the hidden ones.
    def candidates(role, name=""):
        def matches(node):
            try:
                if node.getRoleName() != role:
                    return False
                return node.name.startswith(name[:-1]) if name.endswith("*") else node.name == name
            except Exception:
                return False

        def shown(node):
            try:
                return node.getState().contains(pyatspi.STATE_SHOWING)
            except Exception:
                return False
        found = []
        for application in pyatspi.Registry.getDesktop(0):
            try:
                if application is not None and application.get_process_id() == program.pid:
                    found += pyatspi.utils.findAllDescendants(application, matches)
            except Exception as error:
                print("%s|%s: %s" % (role, name, error), file=sys.stderr, flush=True)
        on_show = [node for node in found if shown(node)]
        return on_show or found

    # Where a node is: its path from the program down, its description and where it is drawn.
    def place(node):
        steps = []
        up = node
        while up is not None:
            try:
                index = up.getIndexInParent()
                steps.insert(0, "%s '%s'%s" % (up.getRoleName(), up.name, "" if index < 0 else " [%d]" % index))
                up = up.parent
            except Exception:
                break
        where = " > ".join(steps)
        try:
            if node.description:
                where += ", described as '%s'" % node.description
            x, y, width, height = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            where += ", drawn at %d,%d size %dx%d" % (x, y, width, height)
        except Exception:
            pass
        return where

    # The program's node with the role and name (a name ending in "*": that begins with the
    # rest), or None: where there is none, and where several share them, which it says, and
    # the run ends.
    def find(role, name=""):
        nonlocal refusing
        nodes = candidates(role, name)
        if len(nodes) == 1:
            return nodes[0]
        if not nodes:
            return None
        print("refused|%s|%s|%d" % (role, name, len(nodes)), flush=True)
        for node in nodes:
            print("refused|%s|%s|%s" % (role, name, place(node)), flush=True)
        print("%d nodes share %s|%s, so the step was refused rather than acting on one of them: "
              "give each its own name. The bus does not tell which QML file made each; the places "
              "above find them." % (len(nodes), role, name), file=sys.stderr, flush=True)
        refusing = True
        GLib.idle_add(stop)
        return None

    # How many of the program's nodes on show have the role and name.
    def count(role, name=""):
        def walk(node):
            try:
                shown = node.getState().contains(pyatspi.STATE_SHOWING)
                here = 1 if shown and node.getRoleName() == role and node.name == name else 0
                return here + sum(walk(node.getChildAtIndex(i)) for i in range(node.childCount))
            except Exception:
                return 0
        for application in pyatspi.Registry.getDesktop(0):
            try:
                if application is not None and application.get_process_id() == program.pid:
                    return walk(application)
            except Exception:
                pass
        return 0

    # Sets the node's value as a reader does, through its Value interface and nothing else;
    # the value it reads right after, or "" where it has none.
    def set_value(node, given, role, name=""):
        try:
            value = node.queryValue()
            value.currentValue = float(given)
            return "%g" % value.currentValue
        except Exception as error:
            print("value %s|%s: %s" % (role, name, error), file=sys.stderr, flush=True)
            return ""

    # The index of the node's action named `what`; None where it offers none such yet or the
    # bus did not answer.
    def action_index(node, what):
        try:
            actions = node.queryAction()
            for i in range(actions.nActions if actions else 0):
                if actions.getName(i) == what:
                    return i
        except Exception as error:
            print("%s: %s" % (what, error), file=sys.stderr, flush=True)
        return None

    def do(node, index, what, role, name=""):
        try:
            node.queryAction().doAction(index)
        except Exception as error:
            print("%s %s|%s: %s" % (what, role, name, error), file=sys.stderr, flush=True)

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
        on_event, "object:state-changed:showing", "object:state-changed:focused",
        "object:state-changed:selected", "focus:", "window:activate",
        "object:property-change:accessible-value",
        "object:property-change:accessible-name")
    GLib.timeout_add(500, start_program)
    def limit():
        print("limit|%g" % seconds, flush=True)
        return stop()

    GLib.timeout_add(int(seconds * 1000), limit)
    pyatspi.Registry.start()
    if program is not None:
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(20 * FACTOR)
        except subprocess.TimeoutExpired:
            program.kill()
    display.terminate()
    display.wait()


if __name__ == "__main__":
    main()
