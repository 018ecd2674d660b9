#!/usr/bin/env python3
"""Writes the tour cases of this folder: one key script per area of the
program that opens every menu and dialog, asks for the help page of every
item, chooses every item that can be chosen without side effects, and takes
a snapshot before each popup opens and after it closes.

Run it in this folder after changing a tour; the written files are kept in
the repository. Snapshot names:
    NAME.a.png  the screen before a popup opens
    NAME.b.png  the screen after it closed (must equal NAME.a.png)
    NAME.o.png  the screen while it is open (must differ from NAME.a.png)
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


class Tour:
    def __init__(self, name, args, setup, env=""):
        self.name, self.args, self.setup, self.env = name, args, setup, env
        self.keys, self.expect, self.count = [], [], 0

    def key(self, *names):
        for n in names:
            self.keys.append(f"key {n}")

    def text(self, s):
        self.keys.append(f"text {s}")

    def comment(self, s):
        self.keys.append(f"# {s}")

    def snap(self, suffix, name=None):
        if name is None:
            self.count += 1
            name = f"{self.name}{self.count:03d}"
        self.keys.append(f"snap {name}.{suffix}.png")
        return name

    def pair(self, keys, expect=(), shown=True):
        """Snapshots around keys that open and close a popup."""
        name = self.snap("a")
        for k in keys:
            self.keys.append(k)
        self.snap("b", name)
        self.expect.extend(expect)
        return name

    def write(self):
        base = os.path.join(HERE, self.name)
        with open(base + ".keys", "w") as f:
            f.write("\n".join(self.keys) + "\n")
        with open(base + ".expect", "w") as f:
            f.write("\n".join(self.expect + ["!message Helpfile fehlt!", "@last exit 2"]) + "\n")
        with open(base + ".args", "w") as f:
            f.write(self.args + "\n")
        with open(base + ".setup", "w") as f:
            f.write(self.setup + "\n")
        with open(base + ".check", "w") as f:
            f.write('python3 "$SOURCE/tests/e2e/tour/pngsame.py" --pairs .\n')
        if self.env:
            with open(base + ".env", "w") as f:
                f.write(self.env + "\n")


def dialog_help(t, open_keys, label, start, count, first_help, helps=None):
    """Opens a dialog, asks for the help page of every item once round, closes
    it with Esc. The dialog opens on item start; Down wraps at the end."""
    t.comment(f"{label}: the help page of every item")
    before = t.snap("a")
    for k in open_keys:
        t.keys.append(k)
    t.snap("o", before)
    t.expect.append(f"dialog {label}")
    item = start
    for _ in range(count):
        t.pair(["key F1", "key Esc"])
        topic = first_help + item - 1 if helps is None else helps[item - 1]
        t.expect.append(f"help {topic}" if topic else "message Leider keine Hilfe verfügbar!")
        t.key("Down")
        item = item % count + 1
    t.key("Esc")
    t.snap("b", before)
    t.expect.append("chosen 0")


def dialog_values(t, open_keys, label, start, count, moves, close=("key Esc",)):
    """Opens a dialog and, inside it, chooses items whose choice keeps it
    open: moves maps an item number to the keys that choose and undo it."""
    t.comment(f"{label}: every value item chosen and left unchanged")
    before = t.snap("a")
    for k in open_keys:
        t.keys.append(k)
    t.expect.append(f"dialog {label}")
    item = start
    for target in sorted(moves):
        while item != target:
            t.key("Down")
            item = item % count + 1
        t.pair(moves[target])
    for k in close:
        t.keys.append(k)
    t.snap("b", before)


def dialog_choose(t, open_keys, label, start, count, item, after=("key Esc",) * 3,
                  same=True, expect=()):
    """Opens a dialog, chooses one item that closes it and answers what the
    command asks with after (Esc cancels); same: the plot is unchanged."""
    t.comment(f"{label}: item {item}")
    before = t.snap("a")
    for k in open_keys:
        t.keys.append(k)
    t.expect.append(f"dialog {label}")
    t.keys.extend(["key Down"] * ((item - start) % count))
    t.key("Enter")
    t.expect.append(f"chosen {item}")
    t.expect.extend(expect)
    for k in after:
        t.keys.append(k)
    t.keys.append("ticks 0")
    if same:
        t.snap("b", before)
    else:
        t.snap("x", before)


EDIT = ["key Enter", "key Esc"]          # an edit field left with Esc
TOGGLE = ["key Enter", "key Enter"]      # a toggle inverted twice
LIST = ["key Enter", "key Esc"]          # a choice list left with Esc

PEAK = 'cp "$SOURCE/examples/peak.txt" messung1.txt'
MULTI = 'cp "$SOURCE/examples/multi.txt" multi1.txt'

MAIN = [
    "Ausgabe...                  (F-2)",
]

tours = []

# The main loop: F1, the main menu with the help of each item, every item.
t = Tour("mainmenu", "messung1.txt", PEAK)
t.comment("F1 in the main loop")
t.pair(["key F1", "key Esc"], ["help 1"])
dialog_help(t, ["key Enter"], MAIN[0], 2, 19, 2)
closing = {
    1: ["key Esc"],                     # output menu
    2: ["key Esc"],                     # read dialog
    4: ["key n"],                       # "Sind sie sicher ?"
    5: ["key Esc"],                     # Quit dialog
    6: ["key Esc"],                     # axis dialog
    7: ["key Esc"],                     # label dialog
    8: ["key Esc"],                     # display dialog
    9: [],                              # one curve: shown again at once
    11: ["key Esc"], 12: ["key Esc"], 13: ["key Esc"], 14: ["key Esc"],
    15: ["key Esc"], 16: ["key Esc"], 17: ["key Esc"],
    18: [],                             # redraw
    19: ["key Esc"],                    # info screen
}
previous = 1   # the menu reopens on item 1 after Esc
for item in range(1, 20):
    if item == 3:
        # Cursor on and off again from the menu.
        dialog_choose(t, ["key Enter"], MAIN[0], previous, 19, 3, after=[], same=False)
        # Off from the menu keeps the narrow window: "!" draws the whole
        # screen again for the next comparisons.
        dialog_choose(t, ["key Enter"], MAIN[0], 3, 19, 3, after=["key !"], same=False)
    elif item == 10:
        continue
    else:
        dialog_choose(t, ["key Enter"], MAIN[0], previous, 19, item, after=closing[item])
    previous = item
# Last: discard the file; the plot is empty afterwards.
dialog_choose(t, ["key Enter"], MAIN[0], previous, 19, 10, after=[], same=False)
tours.append(t)

for tour in tours:
    tour.write()
