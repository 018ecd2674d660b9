#!/bin/sh
# The real window: starts the program with its SDL window on a virtual X
# server with a window manager and checks how it shows the picture: the
# start size on a 1280 x 1024 screen, two sizes set by the window manager,
# full screen on F11 and on Alt+Enter and back (no Enter reaches the
# program), each time the picture at the largest whole scale that fits,
# centred, black around it, and the title naming the data file. Then it
# types a key script with real X key events (the load dialog, the main
# menu, a Gauss fit) and compares the window with the HEADLESS snapshot of
# the same script. A second run beeps (an EPS output) without a word on
# standard error where there is no sound device, and closing its window
# asks as F10 does. A third run without a data file forces its scale.
# Exits 77 (skipped) when Xvfb, the window manager or the X tools are not
# installed.
#
#   xvfb_window.sh PROGRAM
set -u
PROGRAM=$1
case $PROGRAM in /*) ;; *) PROGRAM=$(pwd)/$PROGRAM ;; esac
for tool in Xvfb openbox xdotool xwininfo xwd xwdtopnm pnmcut pngtopnm python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool not found: skipped"
        exit 77
    fi
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_xvfb.XXXXXX") || exit 1
cd "$dir" || exit 1
server= manager= program=
finish() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    [ -n "$manager" ] && kill "$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null
    wait 2>/dev/null
}
trap finish EXIT
trap 'finish; exit 1' INT TERM
fail() {
    echo "FAIL $*"
    echo "--- trace:"; cat trace.txt 2>/dev/null
    echo "(kept in $dir)"
    trap - EXIT
    finish
    exit 1
}

awk 'BEGIN { for (i = 0; i <= 100; i++) { u = (i - 35) / 8; printf "%d %.7g\n", i, 200 / (sqrt(2 * 3.14159265358979) * 8) * exp(-0.5 * u * u) } }' > peak.txt

# The key script: the same keys as X key names and as script lines.
cat > keys.txt <<'KEYS'
F3 F3 dialog Nächste Datei
Escape Esc chosen 0
Return Enter dialog Ausgabe...                  (F-2)
Escape Esc chosen 0
f f dialog Gerade Fitten
a a list 1
Right Right -
Right Right -
Right Right -
Right Right -
Right Right -
Right Right -
Right Right -
Right Right -
Right Right -
Return Enter -
End End -
Return Enter list 6
KEYS

# HEADLESS first: the pictures to compare with (the start, after the keys,
# the start without a data file).
printf 'ticks 0\nsnap start.png\n' > start.keys
KURVOGRAPH=GD:HEADLESS KURVO_INPUT=start.keys timeout 60 "$PROGRAM" peak.txt > /dev/null 2>&1
[ -s start.png ] || fail "no HEADLESS snapshot of the start"
printf 'ticks 0\nsnap empty.png\n' > empty.keys
KURVOGRAPH=GD:HEADLESS KURVO_INPUT=empty.keys timeout 60 "$PROGRAM" > /dev/null 2>&1
[ -s empty.png ] || fail "no HEADLESS snapshot of the start without data"
printf 'key F5\nmove 80 0\nticks 1\nsnap mouse.png\n' > mouse.keys
KURVOGRAPH=GD:HEADLESS KURVO_MOUSE=1 KURVO_INPUT=mouse.keys timeout 60 "$PROGRAM" peak.txt > /dev/null 2>&1
[ -s mouse.png ] || fail "no HEADLESS snapshot of the mouse"
awk '{ print "key " $2 } END { print "ticks 0"; print "snap headless.png" }' keys.txt > headless.keys
KURVOGRAPH=GD:HEADLESS KURVO_INPUT=headless.keys KURVO_TRACE=headless.trace \
    timeout 60 "$PROGRAM" peak.txt > /dev/null 2>&1
[ -s headless.png ] || fail "no HEADLESS snapshot"
grep -qx 'list 6' headless.trace || fail "the HEADLESS fit showed no parameters"

# compare.py SCREEN SNAPSHOT X Y W H SCALE [SHARE]: the window at X,Y of
# size W x H on the screen shows the snapshot at SCALE, centred, black
# around it; at least SHARE of the pixels agree (99.5%: a blinking mark).
cat > compare.py <<'PY'
import sys
from collections import Counter

def read(path):
    data = open(path, 'rb').read()
    fields, i = [], 0
    while len(fields) < 4:
        while data[i:i + 1].isspace():
            i += 1
        if data[i:i + 1] == b'#':
            while data[i:i + 1] != b'\n':
                i += 1
            continue
        j = i
        while not data[j:j + 1].isspace():
            j += 1
        fields.append(data[i:j])
        i = j
    i += 1
    w, h, top = int(fields[1]), int(fields[2]), int(fields[3])
    size = 2 if top > 255 else 1
    body = data[i:]

    def pixel(x, y):
        k = (y * w + x) * 3 * size
        if size == 1:
            return tuple(body[k:k + 3])
        return tuple(body[k + 2 * c] * 256 + body[k + 2 * c + 1] for c in range(3))

    return w, h, top, pixel

sw, sh, stop, screen = read(sys.argv[1])
hw, hh, htop, headless = read(sys.argv[2])
wx, wy, ww, wh, scale = (int(a) for a in sys.argv[3:8])
left, top = wx + (ww - hw * scale) // 2, wy + (wh - hh * scale) // 2
# The window may show the palette in other channel orders or depths: each
# colour of the snapshot must stand for one colour of the window, and the
# pixels must agree under that mapping.
# The window manager's frame may push a window of the screen's width a
# pixel or two off the screen: only what is on it counts.
pairs = Counter()
for y in range(hh):
    for x in range(hw):
        sx, sy = left + x * scale + scale // 2, top + y * scale + scale // 2
        if 0 <= sx < sw and 0 <= sy < sh:
            pairs[(headless(x, y), screen(sx, sy))] += 1
seen = sum(pairs.values())
if seen < 0.9 * hw * hh:
    print(f"only {seen} of the {hw * hh} pixels are on the screen")
    sys.exit(1)
best = {}
for (b, a), n in pairs.items():
    if n > best.get(b, (None, 0))[1]:
        best[b] = (a, n)
images = [a for a, n in best.values()]
if len(set(images)) != len(images):
    print("two colours of the snapshot look the same in the window")
    sys.exit(1)
share = sum(n for a, n in best.values()) / seen
# Every pixel of the window around the picture is black (a sample every
# third row and column, and the rows and columns right beside the picture).
right, bottom = left + hw * scale, top + hh * scale
lit = 0
for y in range(max(wy, 0), min(wy + wh, sh)):
    for x in range(max(wx, 0), min(wx + ww, sw)):
        if left <= x < right and top <= y < bottom:
            continue
        near = x in (left - 1, right) or y in (top - 1, bottom)
        if (near or (x % 3 == 0 and y % 3 == 0)) and any(screen(x, y)):
            lit += 1
print(f"{ww}x{wh} at scale {scale}, picture at {left - wx},{top - wy}: "
      f"{share:.4%} of the pixels agree, {lit} lit pixels around it")
least = float(sys.argv[8]) if len(sys.argv) > 8 else 0.995
sys.exit(0 if share >= least and lit == 0 else 1)
PY

# The X server on a free display it picks itself, with a window manager:
# resizing and full screen are the window manager's work.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> display.txt > xvfb.log 2>&1 &
server=$!
for i in $(seq 50); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || fail "Xvfb did not start"
DISPLAY=:$(head -n 1 display.txt)
export DISPLAY
# Its start command runs once it manages windows: a window mapped before
# that would stay unframed, and SDL would wait for its map for ever.
openbox --startup "touch $dir/openbox.ready" > openbox.log 2>&1 &
manager=$!
for i in $(seq 200); do [ -e openbox.ready ] && break; sleep 0.05; done
[ -e openbox.ready ] || fail "the window manager did not start"

# geometry WINDOW: "X Y WIDTH HEIGHT" of the window itself (xdotool's
# would include the frame's offset).
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}
# wait_size WINDOW WIDTH HEIGHT: the window gets that size.
wait_size() {
    for i in $(seq 100); do
        set -- "$1" "$2" "$3" $(geometry "$1")
        [ "$6" = "$2" ] && [ "$7" = "$3" ] && return 0
        sleep 0.05
    done
    fail "the window is $6x$7, not $2x$3"
}
# shows SNAPSHOT SCALE WHAT [SHARE]: the window shows the snapshot at that
# scale. The picture of a new size reaches the screen some time after the
# window has it, later on a loaded machine, so the screen is looked at again
# for up to about ten seconds before the window is said to be wrong.
shows() {
    pngtopnm "$1" > snapshot.ppm || fail "pngtopnm failed"
    for i in $(seq 20); do
        sleep 0.5
        xwd -root -silent > screen.xwd || fail "xwd failed"
        xwdtopnm screen.xwd > screen.ppm 2>/dev/null || fail "xwdtopnm failed"
        python3 compare.py screen.ppm snapshot.ppm $(geometry "$window") "$2" ${4:-} > compare.txt && {
            cat compare.txt
            return 0
        }
    done
    cat compare.txt
    fail "the window $3 does not show the HEADLESS picture at scale $2, centred"
}

touch trace.txt
env -u KURVOGRAPH -u KURVO_INPUT -u KURVO_SCALE KURVO_TRACE=trace.txt "$PROGRAM" peak.txt > stdout.txt 2> stderr.txt &
program=$!
window=$(timeout 20 xdotool search --sync --name '^Kurvo - peak\.txt$' | head -n 1)
[ -n "$window" ] || fail "no window named after its data file appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
# 1280 x 1024 takes the 640 x 480 picture twice.
wait_size "$window" 1280 960
shows start.png 2 "at its start"
xdotool windowsize "$window" 1000 700
wait_size "$window" 1000 700
shows start.png 1 "at 1000 x 700"
xdotool windowsize "$window" 1279 1000
wait_size "$window" 1279 1000
shows start.png 1 "at 1279 x 1000"
for keys in F11 alt+Return; do
    xdotool key --window "$window" "$keys"
    wait_size "$window" 1280 1024
    shows start.png 2 "in full screen after $keys"
    xdotool key --window "$window" "$keys"
    wait_size "$window" 1279 1000
done
xdotool windowsize "$window" 1280 1000
wait_size "$window" 1280 1000
shows start.png 2 "at 1280 x 1000"
# Neither key reached the program: an Enter would have opened the menu.
sleep 0.3
if grep -q '^dialog' trace.txt; then
    fail "a full-screen key reached the program"
fi

# wait_for LINE: the trace has at least as many LINE lines as expected so far.
seen=0
wait_for() {
    want=$(($(grep -cxF -- "$1" expected.txt) ))
    for i in $(seq 200); do
        [ "$(grep -cxF -- "$1" trace.txt)" -ge "$want" ] && return 0
        sleep 0.05
    done
    fail "the window run did not reach: $1"
}
: > expected.txt
while read -r xkey skey line; do
    xdotool key --window "$window" --clearmodifiers "$xkey" 2>/dev/null || xdotool key "$xkey"
    if [ "$line" != - ]; then
        echo "$line" >> expected.txt
        wait_for "$line"
    else
        sleep 0.05
    fi
done < keys.txt
# Let the last box reach the screen.
sleep 1
shows headless.png 2 "after the key script"
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
program=

# The mouse in full screen at scale 2: 160 pixels of the pointer to the
# right are 80 pixels of the picture, which the cursor of F5 follows (the
# cursor steps a point at a time, so 79 to 81 give one picture, 40 and 120
# others).
env -u KURVOGRAPH -u KURVO_INPUT -u KURVO_SCALE "$PROGRAM" peak.txt > stdout.txt 2> stderr.txt &
program=$!
window=$(timeout 20 xdotool search --sync --all --pid "$program" --name '^Kurvo - peak\.txt$' | head -n 1)
[ -n "$window" ] || fail "no window appeared for the mouse run"
wait_size "$window" 1280 960
sleep 0.5
xdotool key --window "$window" F11
wait_size "$window" 1280 1024
xdotool mousemove --window "$window" 300 300
sleep 1
xdotool key --window "$window" F5
sleep 1     # the cursor is on before the pointer moves
xdotool mousemove_relative 160 0
shows mouse.png 2 "after the pointer moved 160 pixels" 0.9999
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
program=

# The window manager's close, as a WM_DELETE_WINDOW message to the window.
cat > close.py <<'PY'
import ctypes, ctypes.util, sys
x = ctypes.CDLL(ctypes.util.find_library('X11') or 'libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong),
                ('message_type', ctypes.c_ulong), ('format', ctypes.c_int),
                ('data', ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]

display = x.XOpenDisplay(None)
if not display:
    sys.exit('cannot open the display')
e = Event()
e.xclient.type = 33   # ClientMessage
e.xclient.display = display
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(display, b'WM_PROTOCOLS', 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(display, b'WM_DELETE_WINDOW', 0)
x.XSendEvent(display, e.xclient.window, 0, 0, ctypes.byref(e))
x.XFlush(display)
x.XCloseDisplay(display)
PY
# wait_count LINE N: the trace has N lines LINE.
wait_count() {
    for i in $(seq 200); do
        [ "$(grep -cxF -- "$1" trace.txt)" -ge "$2" ] && return 0
        sleep 0.05
    done
    fail "the second window run did not reach: $1 ($2 times)"
}
printf 'key F2\nkey o\nkey Enter\nkey Enter\n' > eps.keys
: > trace.txt
# Its exit code counts: a sanitizer build must not turn what the system's
# X, D-Bus and sound libraries keep to the end into a leak report.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    env -u KURVOGRAPH KURVO_INPUT=eps.keys KURVO_TRACE=trace.txt "$PROGRAM" peak.txt > stdout.txt 2> stderr.txt &
program=$!
# This run's window, not the first one's on its way out.
window=$(timeout 20 xdotool search --sync --all --pid "$program" --name '^Kurvo - peak\.txt$' | head -n 1)
[ -n "$window" ] || fail "no window appeared for the second run"
wait_count beep 1
wait_count 'chosen 1' 1
python3 close.py "$window" || fail "could not close the window"
wait_count 'dialog Quit' 1
xdotool key --window "$window" Escape
wait_count 'chosen 0' 1
python3 close.py "$window" || fail "could not close the window"
wait_count 'dialog Quit' 2
xdotool key --window "$window" Return
for i in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.05; done
wait "$program"
status=$?
program=
[ "$status" = 0 ] || fail "the second run ended with $status"
[ "$(tail -n 1 trace.txt)" = "exit 0" ] || fail "the second run did not end through Quit"
if [ -s stderr.txt ]; then
    echo "--- standard error:"; cat stderr.txt
    fail "the second run wrote to standard error"
fi

# A forced scale is the window's first size and stays in full screen; no
# data file: the title is the program's name alone.
KURVO_SCALE=1 env -u KURVOGRAPH -u KURVO_INPUT KURVO_TRACE=trace.txt "$PROGRAM" > stdout.txt 2> stderr.txt &
program=$!
window=$(timeout 20 xdotool search --sync --all --pid "$program" --name '^Kurvo$' | head -n 1)
[ -n "$window" ] || fail "no window named Kurvo appeared for the run without data"
wait_size "$window" 640 480
shows empty.png 1 "with KURVO_SCALE=1"
xdotool key --window "$window" F11
wait_size "$window" 1280 1024
shows empty.png 1 "in full screen with KURVO_SCALE=1"
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
program=

trap - EXIT
finish
rm -rf "$dir"
exit 0
