#!/bin/sh
# The real window: starts the program with its SDL window on a virtual X
# server, types a key script with real X key events (the load dialog, the
# main menu, a Gauss fit), takes a screenshot of the window, and compares it
# with the HEADLESS snapshot of the same script (any integer window scale).
# A second run beeps (an EPS output) without a word on standard error where
# there is no sound device, and closing its window asks as F10 does.
# Exits 77 (skipped) when Xvfb or the X tools are not installed.
#
#   xvfb_window.sh PROGRAM
set -u
PROGRAM=$1
case $PROGRAM in /*) ;; *) PROGRAM=$(pwd)/$PROGRAM ;; esac
for tool in Xvfb xdotool xwd xwdtopnm pnmcut pngtopnm python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool not found: skipped"
        exit 77
    fi
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/kurvo_xvfb.XXXXXX") || exit 1
cd "$dir" || exit 1
server= program=
finish() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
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

# HEADLESS first: the picture to compare with.
awk '{ print "key " $2 } END { print "ticks 0"; print "snap headless.png" }' keys.txt > headless.keys
KURVOGRAPH=GD:HEADLESS KURVO_INPUT=headless.keys KURVO_TRACE=headless.trace \
    timeout 60 "$PROGRAM" peak.txt > /dev/null 2>&1
[ -s headless.png ] || fail "no HEADLESS snapshot"
grep -qx 'list 6' headless.trace || fail "the HEADLESS fit showed no parameters"

# The X server on a free display it picks itself.
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3> display.txt > xvfb.log 2>&1 &
server=$!
for i in $(seq 50); do [ -s display.txt ] && break; sleep 0.1; done
[ -s display.txt ] || fail "Xvfb did not start"
DISPLAY=:$(head -n 1 display.txt)
export DISPLAY

env -u KURVOGRAPH -u KURVO_INPUT KURVO_TRACE=trace.txt "$PROGRAM" peak.txt > stdout.txt 2> stderr.txt &
program=$!
window=$(timeout 20 xdotool search --sync --name '^Kurvo$' | head -n 1)
[ -n "$window" ] || fail "no window appeared"
xdotool windowfocus --sync "$window" 2>/dev/null || true
touch trace.txt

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
# The whole screen (a window's own image may come in a visual the
# converter misreads), then the window's place on it.
xwd -root -silent > screen.xwd || fail "xwd failed"
xwdtopnm screen.xwd > screen.ppm 2>/dev/null || fail "xwdtopnm failed"
eval "$(xdotool getwindowgeometry --shell "$window")"
pnmcut -left "$X" -top "$Y" -width "$WIDTH" -height "$HEIGHT" screen.ppm > window.ppm || fail "pnmcut failed"
pngtopnm headless.png > headless.ppm || fail "pngtopnm failed"

python3 - window.ppm headless.ppm <<'PY' || fail "the window does not show the plot of the HEADLESS run"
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

ww, wh, wtop, window = read(sys.argv[1])
hw, hh, htop, headless = read(sys.argv[2])
scale = ww // hw
if scale < 1 or ww != hw * scale or wh != hh * scale:
    print(f"window {ww}x{wh} is no whole multiple of {hw}x{hh}")
    sys.exit(1)
# The window may show the palette in other channel orders or depths: each
# colour of the snapshot must stand for one colour of the window, and the
# pixels must agree under that mapping.
pairs = Counter()
for y in range(hh):
    for x in range(hw):
        a = window(x * scale + scale // 2, y * scale + scale // 2)
        pairs[(headless(x, y), a)] += 1
best = {}
for (b, a), n in pairs.items():
    if n > best.get(b, (None, 0))[1]:
        best[b] = (a, n)
images = [a for a, n in best.values()]
if len(set(images)) != len(images):
    print("two colours of the snapshot look the same in the window")
    sys.exit(1)
share = sum(n for a, n in best.values()) / (hw * hh)
print(f"scale {scale}, {len(best)} colours: {share:.4%} of the pixels agree")
sys.exit(0 if share >= 0.995 else 1)
PY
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
window=$(timeout 20 xdotool search --sync --all --pid "$program" --name '^Kurvo$' | head -n 1)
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
trap - EXIT
finish
rm -rf "$dir"
exit 0
