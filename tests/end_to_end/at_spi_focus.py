"""at_spi_focus.py APP: waits until the application APP shows up on the AT-SPI bus and prints, as
role TAB name, the object of its window that AT-SPI reports as focused (the deepest one)."""
import sys
import time

import pyatspi


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def deepest_focused(accessible, depth=0):
    if accessible is None or depth > 12:
        return None
    found = None
    if accessible.getState().contains(pyatspi.STATE_FOCUSED):
        found = accessible
    for i in range(accessible.childCount):
        deeper = deepest_focused(accessible.getChildAtIndex(i), depth + 1)
        if deeper is not None:
            return deeper
    return found


def main():
    name = sys.argv[1]
    deadline = time.time() + 20
    while time.time() < deadline:
        app = application(name)
        focused = deepest_focused(app) if app is not None else None
        if focused is not None:
            print(f"{focused.getRoleName()}\t{focused.name}")
            return 0
        time.sleep(0.3)
    print(f"no focused object of {name} on the AT-SPI bus", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
