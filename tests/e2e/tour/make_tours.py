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
        self.final = ["@last exit 2"]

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

    def inputs(self):
        """The names the setup copies into the case's directory."""
        return [w.replace(".", "[.]") for w in self.setup.split()[2::3]]

    def write(self):
        base = os.path.join(HERE, self.name)
        with open(base + ".keys", "w") as f:
            f.write("\n".join(self.keys) + "\n")
        with open(base + ".expect", "w") as f:
            f.write("\n".join(self.expect + ["!message Helpfile fehlt!"] + self.final) + "\n")
        with open(base + ".args", "w") as f:
            f.write(self.args + "\n")
        with open(base + ".setup", "w") as f:
            f.write(self.setup + "\n")
        with open(base + ".check", "w") as f:
            f.write('python3 "$SOURCE/tests/e2e/tour/pngsame.py" --pairs .\n')
            # Nothing was written but the snapshots and the saved settings.
            f.write("left=$(ls -A | grep -v -x -E '.*[.]png|input[.]keys|trace[.]txt|"
                    "std(out|err)[.]txt|kurvo[.]cfg|" + "|".join(self.inputs()) + "' || true)\n")
            f.write('[ -z "$left" ] || { echo "files left behind: $left"; exit 1; }\n')
        if self.env:
            with open(base + ".env", "w") as f:
                f.write(self.env + "\n")


def dialog_help(t, open_keys, label, start, count, first_help, helps=None,
                close=("key Esc",)):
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
    t.keys.extend(close)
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
                  same=True, expect=(), during=()):
    """Opens a dialog, chooses one item that closes it and answers what the
    command asks with after (Esc cancels); same: the plot is unchanged.
    during: trace lines of a procedure item, which runs before the dialog
    reports its item; expect: what comes after."""
    t.comment(f"{label}: item {item}")
    before = t.snap("a")
    for k in open_keys:
        t.keys.append(k)
    t.expect.append(f"dialog {label}")
    t.keys.extend(["key Down"] * ((item - start) % count))
    t.key("Enter")
    t.expect.extend(during)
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

# F2: the output menu and every device dialog; nothing is written to a
# port or a file (the first item of each device dialog is not chosen).
t = Tour("output", "messung1.txt", PEAK)
dialog_help(t, ["key F2"], "Ausgabe auf Drucker...", 1, 7, 21)
devices = [
    # menu item, first label, items, first help, value moves
    (1, "Drucken", 9, 119, {2: EDIT, 3: LIST, 4: EDIT, 5: EDIT, 6: TOGGLE, 7: EDIT,
                             8: LIST, 9: LIST}),
    (2, "TeX-File anlegen", 8, 106, {2: EDIT, 3: EDIT, 4: EDIT, 5: EDIT, 6: EDIT,
                                     7: TOGGLE, 8: TOGGLE}),
    (3, "Plotten", 12, 83, {2: EDIT, 3: LIST, 4: EDIT, 5: EDIT, 6: EDIT, 7: EDIT, 8: EDIT,
                            9: EDIT, 10: TOGGLE, 11: EDIT, 12: LIST}),
    (4, "ACAD-File anlegen", 5, 114, {2: EDIT, 3: EDIT, 4: EDIT, 5: EDIT}),
    (5, "Postscript-Ausgabe", 11, 95, {2: EDIT, 3: LIST, 4: TOGGLE, 5: EDIT, 6: EDIT,
                                       7: EDIT, 8: EDIT, 9: TOGGLE, 10: EDIT, 11: LIST}),
]
for item, label, count, first, moves in devices:
    opener = ["key F2"] + ["key Down"] * (item - 1) + ["key Enter"]
    dialog_help(t, opener, label, 1, count, first)
    dialog_values(t, opener, label, 1, count, moves)
# The graphic file asks for a name first: Esc.
dialog_choose(t, ["key F2"], "Ausgabe auf Drucker...", 1, 7, 6, after=["key Esc"],
              expect=["input Ausgabedatei: ", "cancelled"])
# The value table has the range picked with the cursor: Esc, then F5 takes
# the cursor off and draws the whole screen.
dialog_choose(t, ["key F2"], "Ausgabe auf Drucker...", 1, 7, 7, after=["key Esc", "key F5"])
tours.append(t)

# F3: the read dialog.
t = Tour("load", "messung1.txt", PEAK)
dialog_help(t, ["key F3"], "Nächste Datei", 1, 11, 72)
dialog_values(t, ["key F3"], "Nächste Datei", 1, 11,
              {4: EDIT, 5: LIST, 6: EDIT, 7: TOGGLE, 8: TOGGLE, 9: TOGGLE, 10: TOGGLE,
               11: TOGGLE})
# The file type list over the dialog: its entries have no help page.
t.comment("F1 in the file type list")
before = t.snap("a")
t.key("F3", "Down", "Down", "Down", "Down", "Enter")
inside = t.snap("a")
t.key("F1", "Esc")
t.snap("b", inside)
t.key("Esc", "Esc")
t.snap("b", before)
t.expect += ["dialog Nächste Datei", "dialog Text", "message Leider keine Hilfe verfügbar!",
             "chosen 0", "chosen 0"]
# "Nächste Datei" asks for messung2, which does not exist.
dialog_choose(t, ["key F3"], "Nächste Datei", 1, 11, 1, after=["key Enter", "key Esc"],
              expect=["input Datei: ", "message messung2.txt  existiert nicht!"])
# The directory list, left with Esc.
dialog_choose(t, ["key F3"], "Nächste Datei", 1, 11, 2, after=["key Esc"])
# "Laufwerk wechseln..." opens the drive list on top of the dialog, which
# always opens on its first item.
t.comment("the drive list")
before = t.snap("a")
t.key("F3", "Down", "Down")
inside = t.snap("a")
t.key("Enter")
t.snap("o", inside)
t.key("Esc")
t.snap("b", inside)
t.key("Esc")
t.snap("b", before)
t.expect += ["dialog Nächste Datei", "dialog Laufwerk: /", "chosen 0", "chosen 0"]
tours.append(t)

# The axis keys and the axis dialog.
t = Tour("axes", "messung1.txt", PEAK)
dialog_help(t, ["key x"], "x-Min:     (x)", 1, 9, 31)
dialog_values(t, ["key x"], "x-Min:     (x)", 1, 9,
              {1: EDIT, 2: EDIT, 3: EDIT, 4: EDIT, 7: TOGGLE})
for k, item in (("X", 2), ("y", 3), ("Y", 4)):
    dialog_values(t, [f"key {k}"], "x-Min:     (x)", item, 9, {item: EDIT})
tours.append(t)

# B: axis texts and free texts.
t = Tour("labels", "messung1.txt", PEAK)
dialog_help(t, ["key B"], "X-Beschriftung:", 1, 9, 44)
dialog_values(t, ["key B"], "X-Beschriftung:", 1, 9, {1: EDIT, 2: EDIT, 3: EDIT, 7: LIST,
                                                     8: LIST, 9: LIST})
dialog_choose(t, ["key B"], "X-Beschriftung:", 1, 9, 4, after=["key Esc"],
              expect=["input Text: ", "cancelled"])
# Without free texts there is nothing to delete.
dialog_choose(t, ["key B"], "X-Beschriftung:", 1, 9, 5, after=[])
dialog_choose(t, ["key B"], "X-Beschriftung:", 1, 9, 6, after=[])
tours.append(t)

# D: the display dialog; three curves, so every choice asks which ones.
t = Tour("display", "multi1.txt /3", MULTI)
dialog_help(t, ["key D"], "Linie", 1, 19, 53)
dialog_values(t, ["key D"], "Linie", 1, 19, {12: EDIT, 14: EDIT})
for item in list(range(1, 12)) + [13] + list(range(15, 20)):
    dialog_choose(t, ["key D"], "Linie", 1, 19, item, after=["key Esc"],
                  expect=["input Kurven: ", "cancelled"])
# A: the curve selection, cancelled.
t.pair(["key A", "key Esc"], ["input Kurven: ", "cancelled"])
# Popups over the cursor with its list of three curves, on the second curve.
t.key("F5", "Down")
for keys in (["key Enter", "key Esc"], ["key D", "key Esc"], ["key A", "key Esc"],
             ["key F1", "key Esc"], ["key I", "key Esc"]):
    t.pair(keys)
t.key("F5")
tours.append(t)

# F: the fit dialog.
t = Tour("fit", "messung1.txt", PEAK)
dialog_help(t, ["key F"], "Gerade Fitten", 1, 12, 128)
dialog_values(t, ["key F"], "Gerade Fitten", 1, 12, {10: EDIT, 11: EDIT})
# Every fit picks its range with the cursor: Esc, then F5 takes the cursor
# off and draws the whole screen again.
for item in range(1, 10):
    dialog_choose(t, ["key F"], "Gerade Fitten", 1, 12, item, after=["key Esc", "key F5"],
                  expect=["beep"])
dialog_choose(t, ["key F"], "Gerade Fitten", 1, 12, 12, after=["key Esc"],
              expect=["message Es liegen keine Werte vor"])
tours.append(t)

# K and W: value transforms and set values.
t = Tour("transform", "messung1.txt", PEAK)
dialog_help(t, ["key K"], "X-Addition", 1, 13, 140)
asked = {1: "Summand: ", 2: "Summand: ", 3: "Faktor: ", 4: "Faktor: ", 5: "Divisor: ",
         6: "Divisor: ", 11: "Potenz: ", 12: "Potenz: "}
for item in range(1, 14):
    # exp(400) and exp(200) overflow; the logarithms change the plot at once.
    expect = [f"input {asked[item]}", "cancelled"] if item in asked else \
        ["message Zahlenbereich überschritten!"] if item in (7, 8) else []
    dialog_choose(t, ["key K"], "X-Addition", item - 1 if item > 1 else 1, 13, item,
                  after=["key Esc", "key Esc"], same=item not in (9, 10), expect=expect)
dialog_help(t, ["key W"], "y-Werte setzen", 1, 4, 153)
for item in range(1, 5):
    dialog_choose(t, ["key W"], "y-Werte setzen", item - 1 if item > 1 else 1, 4, item,
                  after=["key Esc", "key Esc"])
tours.append(t)

# N: new curves from curves.
t = Tour("newcurve", "multi1.txt /3", MULTI)
# The bar starts on "Addiere" the first time, then on the last choice.
dialog_help(t, ["key N"], "Kurve A:", 3, 15, 157)
dialog_values(t, ["key N"], "Kurve A:", 3, 15, {1: EDIT, 2: EDIT, 11: EDIT, 12: EDIT, 15: EDIT})
tours.append(t)

# I: search, integral, extrema, means.
t = Tour("search", "messung1.txt", PEAK)
dialog_help(t, ["key I"], "Suche X(Y)", 1, 8, 172)
dialog_values(t, ["key I"], "Suche X(Y)", 1, 8, {3: EDIT})
# A cancelled pick shows the results so far: none yet.
previous = 1
for item in (1, 2, 4, 5, 6, 7, 8):
    dialog_choose(t, ["key I"], "Suche X(Y)", previous, 8, item,
                  after=["key Esc", "key Esc", "key F5"] if item < 8 else ["key Esc"],
                  expect=(["beep"] if item < 8 else []) + ["message Es liegen keine Werte vor"])
    previous = item
tours.append(t)

# Z: plot a function.
t = Tour("function", "messung1.txt", PEAK)
dialog_help(t, ["key Z"], "Funktion zeichnen", 1, 14, 180)
dialog_values(t, ["key Z"], "Funktion zeichnen", 1, 14,
              {2: EDIT, 3: EDIT, 4: EDIT, 5: EDIT, 6: EDIT, 7: EDIT, 8: EDIT, 10: TOGGLE,
               11: TOGGLE, 12: TOGGLE, 13: TOGGLE, 14: TOGGLE})
tours.append(t)

# An empty formula does not compile, for the plot and for the fit.
# The plot runs before the dialog reports its item.
dialog_choose(t, ["key Z"], "Funktion zeichnen", 1, 14, 1, after=["key Esc"],
              during=["message Syntax-Fehler!"])
t.comment("Parameter fitten")
before = t.snap("a")
t.key("Z")
t.keys += ["key Down"] * 8
t.key("Enter", "Esc", "Esc")
t.snap("b", before)
t.expect += ["dialog Funktion zeichnen", "message Syntaxfehler !", "dialog Funktion zeichnen",
             "chosen 0"]

# U: run a program; /bin/true ends at once.
t = Tour("run", "messung1.txt", PEAK)
dialog_help(t, ["key U"], "Programm ausführen", 1, 3, 28)
dialog_values(t, ["key U"], "Programm ausführen", 1, 3, {2: EDIT, 3: EDIT})
# A program that is not there, then one that ends at once: graphics stop
# and start again with the whole screen drawn.
for program, expect in (("./fehlt", ["run ./fehlt ", "message Programm nicht gefunden"]),
                        ("/bin/true", ["run /bin/true "])):
    t.comment(f"run {program}")
    t.key("U", "Down", "Down", "Enter", "Up")
    t.text(program)
    t.key("Enter", "Esc")
    t.expect += ["dialog Programm ausführen", "chosen 0"]
    dialog_choose(t, ["key U"], "Programm ausführen", 1, 3, 1, after=["key Esc"], expect=expect)
tours.append(t)

# F10: the Quit dialog and the colour dialog inside it.
t = Tour("quit", "messung1.txt", PEAK)
dialog_help(t, ["key F10"], "Quit", 1, 4, 40)
colours = ["key F10", "key Down", "key Down", "key Down", "key Enter"]
# Esc leaves the colour dialog for the Quit dialog, which opens again.
dialog_help(t, colours, "Default-Farben", 1, 20, 0, helps=[0] * 20,
            close=("key Esc", "key Esc"))
tours.append(t)

dialog_values(t, colours, "Default-Farben", 1, 20,
              {1: ["key Enter"], **{k: LIST for k in range(5, 21)}},
              close=("key Esc", "key Esc"))
# "Dos-Shell" runs the command interpreter named by COMSPEC.
dialog_choose(t, ["key F10"], "Quit", 1, 4, 2, after=[], during=["run /bin/true"])
# "Einstellung speichern" writes the settings and the dialog opens again.
t.comment("Einstellung speichern, then Quit")
t.key("F10", "Down", "Down", "Enter", "Up", "Up", "Enter")
t.expect += ["dialog Quit", "dialog Quit", "@file kurvo.cfg", "@exit 0"]
t.final = ["@last exit 0"]
t.env = "COMSPEC=/bin/true"

# "?": the info screen; its lines have no help.
t = Tour("info", "messung1.txt", PEAK)
dialog_help(t, ["key ?"], "Prozessor: ≥80386", 8, 8, 0, helps=[0] * 8)
# Enter on the last line shows the logo until a key.
dialog_choose(t, ["key ?"], "Prozessor: ≥80386", 8, 8, 8, after=["key Space"])
tours.append(t)

# The mouse alone: left button opens, motion moves, the middle button asks
# for help (item 4, "Alles löschen"), the right button closes.
t = Tour("mouse", "messung1.txt", PEAK, env="KURVO_MOUSE=1")
before = t.snap("a")
t.keys += ["click left"]
t.snap("o", before)
t.keys += ["move 0 20", "move 0 20"]
t.pair(["click middle", "click right"], ["dialog " + MAIN[0], "help 5"])
t.keys += ["click right"]
t.snap("b", before)
t.expect.append("chosen 0")
# A value edited by mouse: the right button leaves the field unchanged.
t.pair(["key x", "click left", "click right", "click right"],
       ["dialog x-Min:     (x)", "chosen 0"])
tours.append(t)

# Popups on popups and the screen saver inside them: each comes back as it was.
t = Tour("nested", "messung1.txt", PEAK)
t.comment("the screen saver in a dialog, in an edit field and on a help page")
before = t.snap("a")
t.key("x")
inside = t.snap("a")
t.key("Ctrl+F10")
t.snap("o", inside)
t.key("a")
t.snap("b", inside)
t.key("Enter")
t.text("12")
t.keys.append("ticks 3000")
t.key("a", "Esc")
t.snap("b", inside)
t.key("F1")
page = t.snap("a")
t.key("Ctrl+F10", "a")
t.snap("b", page)
t.key("Esc")
t.snap("b", inside)
t.key("Esc")
t.snap("b", before)
t.expect += ["dialog x-Min:     (x)", "help 31", "chosen 0"]
t.comment("a number that does not convert is asked for again")
t.pair(["key K", "key Enter", "text 1,5", "key Enter", "key Esc"],
       ["dialog X-Addition", "chosen 1", "input Summand: ", "entered 1,5", "input Summand: ",
        "cancelled"])
t.comment("the yes/no box takes only its keys")
t.pair(["key F9", "key a", "key Space", "key F1", "key Esc"],
       ["ask Sind sie sicher ?", "answer no"])
t.comment("the main menu with its hotkeys: X opens the axis dialog")
t.pair(["key Enter", "key X", "key Esc"], ["dialog " + MAIN[0], "chosen 6", "dialog x-Min:     (x)",
                                          "chosen 0"])
t.comment("numbers out of range or not numbers leave a field as it was")
t.key("D")
t.keys += ["key Down"] * 11
for value in ("40000", "-32768", "12a", ""):
    t.pair(["key Enter"] + ([f"text {value}"] if value else []) + ["key Enter"])
t.key("Esc")
t.key("x")
for value in ("4e38", "-4e38", "1e", "abc"):
    t.pair(["key Enter", f"text {value}", "key Enter"])
t.key("Esc")
t.expect += ["dialog Linie", "chosen 0", "dialog x-Min:     (x)", "chosen 0"]
t.comment("F8 asks for the name of the graphic file: Esc")
t.pair(["key F8", "key Esc"], ["input Ausgabedatei: ", "cancelled"])
t.comment("F5 on and off: off draws the whole screen as before")
t.pair(["key F5", "key F5"])
t.comment("popups over the cross-hair cursor")
t.key("F5")
for keys in (["key Enter", "key Esc"], ["key F1", "key Esc"], ["key F2", "key Esc"],
             ["key F3", "key Esc"], ["key x", "key Esc"], ["key F10", "key Esc"],
             ["key F9", "key n"], ["key ?", "key Esc"]):
    t.pair(keys)
t.key("F5")
tours.append(t)

# A saved graphic: log Y axis, grid, axis texts, caption, free texts,
# symbols and error bars under the popups.
t = Tour("graphic", "bild.krv", 'cp "$SOURCE/examples/graphic.krv" bild.krv')
for keys in (["key Enter", "key Esc"], ["key F1", "key Esc"], ["key F2", "key Esc"],
             ["key F3", "key Esc"], ["key F10", "key Esc"], ["key B", "key Esc"],
             ["key D", "key Esc"], ["key K", "key Esc"], ["key ?", "key Esc"],
             ["key F9", "key n"]):
    t.pair(keys)
# Y to linear and back to log, by key and by the axis dialog: each switch
# autoscales Y, so after M the picture comes back the same.
t.key("M")
t.pair(["key L", "key L"])
t.pair(["key x"] + ["key Down"] * 8 + ["key Enter"] + ["key x"] + ["key Down"] * 8 +
       ["key Enter"], ["dialog x-Min:     (x)", "chosen 9"] * 2)
# Two points picked on different curves (the third has 21 points, the first
# 11): no range of the current curve, so nothing is evaluated.
dialog_choose(t, ["key I"], "Suche X(Y)", 1, 8, 1,
              after=["key Down", "key Down", "key End", "key Enter", "key Up", "key Up",
                     "key Enter", "key Esc", "key F5"],
              expect=["beep", "message Es liegen keine Werte vor"])
tours.append(t)

for tour in tours:
    tour.write()
