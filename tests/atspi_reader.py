#!/usr/bin/python3
# What a screen reader reads of a running program, asked over the AT-SPI bus as orca
# asks it: the objects of the program's windows by role and name, their descriptions,
# and their actions and editable text, which is how a reader's user works a control.
#
# Usage: atspi_reader.py PID press NAME            (the push button's first action)
#        atspi_reader.py PID description NAME      (prints the object's description)
#        atspi_reader.py PID set-text NAME TEXT    (replaces the text box's text)
# Waits at most PATIENCE seconds (30) for the object; status 1 when it is not there.
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

patience = float(os.environ.get("PATIENCE", "30"))


def program(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(node, name, depth=0):
    # The windows are a few dozen objects deep at most.
    if node is None or depth > 40:
        return None
    try:
        if node.get_name() == name and node.get_role() != Atspi.Role.APPLICATION:
            return node
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return None
    for i in range(count):
        found = find(node.get_child_at_index(i), name, depth + 1)
        if found is not None:
            return found
    return None


def wait_for(pid, name):
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        found = find(program(pid), name)
        if found is not None:
            return found
        time.sleep(0.2)
    print(f"no object named {name!r} in the program's windows", file=sys.stderr)
    sys.exit(1)


def main():
    pid, command, name = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    found = wait_for(pid, name)
    if command == "press":
        found.get_action_iface().do_action(0)
    elif command == "description":
        print(found.get_description())
    elif command == "set-text":
        found.get_editable_text_iface().set_text_contents(sys.argv[4])
    else:
        sys.exit(f"unknown command {command}")


main()
