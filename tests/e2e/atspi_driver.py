#!/usr/bin/python3
"""Drives a program through the accessibility bus, as a screen reader would.

Run by scripts/lib/atspi.sh with the system's Python (its AT-SPI bindings are Debian's).
Every call to the program is bounded: one that gets no answer within the guard fails, which
is how "answers at once" is checked.

Objects are picked by a path of steps separated by "/": "role", "role:name" or "role#n" (the
n-th such object, from 0), each searched anywhere below the objects the step before found;
the first step is searched below the application of the process given by --pid. Only objects
that show are found: a closed window that the program keeps for later stays in the tree. Roles
are AT-SPI's role names: "frame", "dialog", "alert", "table", "table cell", "menu item", "push
button", "text", "label", "status bar", ...

  apps                       every application: its process, name and number of windows
  app NAME                   the process has exactly one application, named NAME
  tree                       the process's accessible tree: roles, names and states
  await PATH [COUNT]         waits until PATH finds COUNT objects (default 1; 0: it is gone)
  await-name PATH TEXT       waits until the one object PATH finds is named TEXT
  await-description PATH TEXT   the same for its description
  await-text PATH TEXT       the same for the text it holds
  await-state PATH STATE     waits until the one object PATH finds has the state (such as
                             "enabled"), or lacks it when STATE starts with "!"
  await-focused ROLE NAME    waits until the innermost focused object has that role and name
  extents PATH               where the one object PATH finds says it is on the screen
  press PATH [ACTION]        does the action (default "Press"); prints how long the call took
  set-text PATH TEXT         replaces the text of the one editable object PATH finds
  focus PATH                 moves the focus onto the one object PATH finds
  listen FILE TYPE...        writes the events of those types to FILE, a line each, until
                             stopped; first the line "ready", once it has registered
  hear-keys FILE MS          listens to every key, as a screen reader does, answering for a
                             key's release only after MS milliseconds; writes "ready" to FILE
  take-in-clicks FILE PATH MS   takes in clicks as a screen reader does: asks for the windows'
                             activations and the mouse's buttons, and MS milliseconds after each
                             release of the left button asks where the one object PATH finds
                             is, writing first whether a dialog of the program showed already
                             ("looked, no dialog yet" or "looked, a dialog showed"); first the
                             line "ready", once it has registered
"""

import argparse
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The bindings mark the action's name as deprecated; its replacement is not in them.
warnings.simplefilter("ignore", DeprecationWarning)

# A call that gets no answer in this many milliseconds fails.
GUARD_MS = 5000


class Failure(Exception):
    pass


def guarded(what, call, *args):
    """Calls into the bus; a call that does not answer in time is a failure."""
    start = time.monotonic()
    try:
        return call(*args)
    except GLib.Error as error:
        waited = time.monotonic() - start
        if waited >= GUARD_MS / 1000 * 0.9:
            raise Failure(f"{what}: no answer within {waited:.1f} s ({error.message})") from None
        raise


def children(node):
    count = guarded("child count", node.get_child_count)
    for i in range(count):
        child = guarded("child", node.get_child_at_index, i)
        if child is not None:
            yield child


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def role(node):
    return guarded("role", node.get_role_name)


def name(node):
    return guarded("name", node.get_name) or ""


def states(node):
    state_set = guarded("states", node.get_state_set)
    every = range(Atspi.StateType.LAST_DEFINED)
    return sorted(Atspi.StateType(s).value_nick for s in every if state_set.contains(s))


def applications():
    desktop = Atspi.get_desktop(0)
    desktop.clear_cache()
    return list(children(desktop))


def process_apps(pid):
    return [app for app in applications() if guarded("process", app.get_process_id) == pid]


def the_app(pid):
    apps = process_apps(pid)
    if len(apps) != 1:
        raise Failure(f"process {pid} has {len(apps)} applications on the bus, expected one")
    apps[0].clear_cache()
    return apps[0]


def parse_step(step):
    """A step as (role, name or None, index or None)."""
    if ":" in step:
        wanted_role, wanted_name = step.split(":", 1)
        return wanted_role, wanted_name, None
    if "#" in step:
        wanted_role, index = step.rsplit("#", 1)
        return wanted_role, None, int(index)
    return step, None, None


def find(pid, path):
    """Every object the path finds, in tree order."""
    found = [the_app(pid)]
    for step in path.split("/"):
        wanted_role, wanted_name, index = parse_step(step)
        matches = []
        for top in found:
            for node in descendants(top):
                if (
                    role(node) == wanted_role
                    and (wanted_name is None or name(node) == wanted_name)
                    and "showing" in states(node)
                ):
                    if node not in matches:
                        matches.append(node)
        if index is not None:
            matches = matches[index : index + 1]
        found = matches
    return found


def the_one(pid, path):
    found = find(pid, path)
    if len(found) != 1:
        raise Failure(f"{path} finds {len(found)} objects, expected one")
    return found[0]


def poll(deadline, what, test):
    """Calls test until it gives something other than None, or the deadline passes; what
    tells what did not come, when it is called."""
    last = None
    while True:
        try:
            got = test()
            if got is not None:
                return got
        except Failure as failure:
            last = failure
        except GLib.Error as error:
            # An object that went away while being read; the next look sees the new tree.
            last = error
        if time.monotonic() > deadline:
            raise Failure(what() + (f" (last: {last})" if last else ""))
        time.sleep(0.1)


def print_tree(node, depth=0):
    try:
        line = f"{role(node)} '{name(node)}' [{' '.join(states(node))}]"
        print("  " * depth + line)
        for child in children(node):
            print_tree(child, depth + 1)
    except (GLib.Error, Failure) as error:
        print("  " * depth + f"(unreadable: {error})")


def innermost_focused(node, depth=0):
    """The deepest focused object below node, with its depth, or (None, -1)."""
    best, best_depth = None, -1
    for child in children(node):
        if "focused" in states(child):
            best, best_depth = child, depth
        inner, inner_depth = innermost_focused(child, depth + 1)
        if inner_depth > best_depth:
            best, best_depth = inner, inner_depth
    return best, best_depth


def command_apps(args):
    for app in applications():
        windows = guarded("child count", app.get_child_count)
        print(f"{guarded('process', app.get_process_id)}\t{name(app)}\t{windows} windows")


def command_app(args):
    apps = process_apps(args.pid)
    names = [name(app) for app in apps]
    if names != [args.name]:
        command_apps(args)
        raise Failure(f"process {args.pid} has the applications {names}, expected [{args.name!r}]")
    print(f"one application {names[0]!r} for process {args.pid}")


def command_tree(args):
    for app in process_apps(args.pid):
        print_tree(app)


def await_value(args, what, read, wanted):
    """Waits until read() gives a value that wanted() accepts; a failure names what was
    awaited and every different value seen."""
    deadline = time.monotonic() + args.timeout
    seen = []

    def test():
        got = read()
        if not seen or seen[-1] != got:
            seen.append(got)
        return got if wanted(got) else None

    poll(deadline, lambda: f"not {what} in {args.timeout:g} s, seen: {seen}", test)
    print(what)


def command_await(args):
    await_value(
        args,
        f"{args.path}: {args.count}",
        lambda: len(find(args.pid, args.path)),
        lambda got: got == args.count,
    )


def command_await_name(args):
    await_value(
        args,
        f"{args.path}: {args.text}",
        lambda: name(the_one(args.pid, args.path)),
        lambda got: got == args.text,
    )


def command_await_description(args):
    await_value(
        args,
        f"{args.path}: {args.text}",
        lambda: guarded("description", the_one(args.pid, args.path).get_description) or "",
        lambda got: got == args.text,
    )


def command_await_text(args):
    def text():
        node = the_one(args.pid, args.path)
        return guarded("text", node.get_text, 0, guarded("length", node.get_character_count))

    await_value(args, f"{args.path} holding {args.text}", text, lambda got: got == args.text)


def command_await_state(args):
    wanted = args.state.lstrip("!")
    present = not args.state.startswith("!")
    await_value(
        args,
        f"{args.path}: {args.state}",
        lambda: states(the_one(args.pid, args.path)),
        lambda got: (wanted in got) == present,
    )


def command_await_focused(args):
    def read():
        node, _ = innermost_focused(the_app(args.pid))
        return (role(node), name(node)) if node is not None else None

    await_value(
        args,
        f"focused: {args.role} {args.name}",
        read,
        lambda got: got == (args.role, args.name),
    )


def command_extents(args):
    box = guarded("extents", the_one(args.pid, args.path).get_extents, Atspi.CoordType.SCREEN)
    print(f"{args.path}: {box.width}x{box.height} at ({box.x}, {box.y})")


def command_press(args):
    node = the_one(args.pid, args.path)
    count = guarded("actions", node.get_n_actions)
    actions = [guarded("action name", node.get_action_name, i) for i in range(count)]
    if args.action not in actions:
        raise Failure(f"{args.path} has the actions {actions}, not {args.action}")
    start = time.monotonic()
    guarded(f"{args.action} on {args.path}", node.do_action, actions.index(args.action))
    print(f"{args.action} on {args.path}: {1000 * (time.monotonic() - start):.1f} ms")


def command_set_text(args):
    node = the_one(args.pid, args.path)
    if not guarded(f"text of {args.path}", node.set_text_contents, args.text):
        raise Failure(f"{args.path} refused the text {args.text!r}")
    print(f"{args.path} := {args.text}")


def command_focus(args):
    node = the_one(args.pid, args.path)
    if not guarded(f"focus on {args.path}", node.grab_focus):
        raise Failure(f"{args.path} refused the focus")
    print(f"focus on {args.path}")


def command_listen(args):
    out = open(args.file, "a", buffering=1, encoding="utf-8")

    def heard(event):
        # The name read here is the one the event carried: the library keeps it for the
        # object, which may have been renamed again since.
        source = event.source
        try:
            app = source.get_application() if source is not None else None
            line = [
                event.type,
                str(event.detail1),
                role(source) if source is not None else "",
                name(source) if source is not None else "",
                name(app) if app is not None else "",
            ]
        except (GLib.Error, Failure) as error:
            line = [event.type, f"(unreadable: {error})"]
        out.write("\t".join(line) + "\n")

    listener = Atspi.EventListener.new(heard)
    for event_type in args.types:
        listener.register(event_type)
    out.write("ready\n")
    Atspi.event_main()


def command_hear_keys(args):
    out = open(args.file, "a", buffering=1, encoding="utf-8")

    def heard(event):
        if event.type == Atspi.EventType.KEY_RELEASED_EVENT:
            time.sleep(args.ms / 1000)
        return False  # not consumed: the program gets the key

    # Kept referenced: the library holds the listener weakly.
    command_hear_keys.listener = Atspi.DeviceListener.new(heard)
    events = (1 << Atspi.EventType.KEY_PRESSED_EVENT) | (1 << Atspi.EventType.KEY_RELEASED_EVENT)
    sync = Atspi.KeyListenerSyncType.SYNCHRONOUS | Atspi.KeyListenerSyncType.CANCONSUME
    for modifiers in range(16):  # Shift, Lock, Control, Alt, in every combination
        Atspi.register_keystroke_listener(
            command_hear_keys.listener, None, modifiers, events, sync
        )
    out.write("ready\n")
    Atspi.event_main()


def command_take_in_clicks(args):
    out = open(args.file, "a", buffering=1, encoding="utf-8")

    def heard(event):
        if event.type != "mouse:button:1r":
            return
        time.sleep(args.ms / 1000)
        try:
            shown = find(args.pid, "dialog")
            guarded("extents", the_one(args.pid, args.path).get_extents, Atspi.CoordType.SCREEN)
            out.write("looked, a dialog showed\n" if shown else "looked, no dialog yet\n")
        except (GLib.Error, Failure) as error:
            out.write(f"could not look: {error}\n")

    listener = Atspi.EventListener.new(heard)
    for event_type in ("window:activate", "mouse:button"):
        listener.register(event_type)
    out.write("ready\n")
    Atspi.event_main()


def main():
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter
    )
    parser.add_argument("--pid", type=int, help="the program's process")
    parser.add_argument("--timeout", type=float, default=20, help="seconds an await waits")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("apps").set_defaults(run=command_apps)
    app = sub.add_parser("app")
    app.add_argument("name")
    app.set_defaults(run=command_app)
    sub.add_parser("tree").set_defaults(run=command_tree)
    wait = sub.add_parser("await")
    wait.add_argument("path")
    wait.add_argument("count", type=int, nargs="?", default=1)
    wait.set_defaults(run=command_await)
    wait_name = sub.add_parser("await-name")
    wait_name.add_argument("path")
    wait_name.add_argument("text")
    wait_name.set_defaults(run=command_await_name)
    wait_text = sub.add_parser("await-text")
    wait_text.add_argument("path")
    wait_text.add_argument("text")
    wait_text.set_defaults(run=command_await_text)
    wait_description = sub.add_parser("await-description")
    wait_description.add_argument("path")
    wait_description.add_argument("text")
    wait_description.set_defaults(run=command_await_description)
    wait_state = sub.add_parser("await-state")
    wait_state.add_argument("path")
    wait_state.add_argument("state")
    wait_state.set_defaults(run=command_await_state)
    wait_focused = sub.add_parser("await-focused")
    wait_focused.add_argument("role")
    wait_focused.add_argument("name")
    wait_focused.set_defaults(run=command_await_focused)
    extents = sub.add_parser("extents")
    extents.add_argument("path")
    extents.set_defaults(run=command_extents)
    press = sub.add_parser("press")
    press.add_argument("path")
    press.add_argument("action", nargs="?", default="Press")
    press.set_defaults(run=command_press)
    set_text = sub.add_parser("set-text")
    set_text.add_argument("path")
    set_text.add_argument("text")
    set_text.set_defaults(run=command_set_text)
    focus = sub.add_parser("focus")
    focus.add_argument("path")
    focus.set_defaults(run=command_focus)
    listen = sub.add_parser("listen")
    listen.add_argument("file")
    listen.add_argument("types", nargs="+")
    listen.set_defaults(run=command_listen)
    hear_keys = sub.add_parser("hear-keys")
    hear_keys.add_argument("file")
    hear_keys.add_argument("ms", type=int)
    hear_keys.set_defaults(run=command_hear_keys)
    take_in_clicks = sub.add_parser("take-in-clicks")
    take_in_clicks.add_argument("file")
    take_in_clicks.add_argument("path")
    take_in_clicks.add_argument("ms", type=int)
    take_in_clicks.set_defaults(run=command_take_in_clicks)
    args = parser.parse_args()

    Atspi.init()
    Atspi.set_timeout(GUARD_MS, GUARD_MS)
    try:
        args.run(args)
    except Failure as failure:
        print(f"atspi_driver {args.command}: {failure}", file=sys.stderr)
        sys.exit(1)
    except GLib.Error as error:
        print(f"atspi_driver {args.command}: {error.message}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
