#!/usr/bin/env bash
# Plays the Windows program under wine as a child would, on an X server of its
# own: opens a challenge, plays a whole game by clicks and typed keys (one
# answer in full-width digits, two wrong), and checks the windows' places and
# titles, the focus, the marks on the screen, the score, and that the menu's
# おわり closes everything. The program is read from outside by the probe.
# At another DPI (wine's LogPixels, set for the run) every place scales.
#   session.sh PIKORA.EXE PROBE.EXE SCREENSHOT.PNG [DPI]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../session/session-common.sh
. "$here/../session/session-common.sh"
require_tools session.sh Xvfb xprop wine wineserver xdotool import convert
exe=$1 probe_exe=$2 shot=$3 dpi=${4:-96}
# Kana in names and text: a UTF-8 locale whatever the caller's, for the tools
# here and for the names wine gives files on the Unix side.
export LC_ALL=C.UTF-8
: "${WINEPREFIX:?session.sh: WINEPREFIX names the prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix is shared: a DPI of its own is taken back, whatever happens.
restore_dpi() {
    [ "$dpi" = 96 ] || wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 </dev/null || true
}
trap 'restore_dpi; wineserver -k 2>/dev/null || true; cleanup' EXIT

screen_width=1024
start_x_server session.sh ${screen_width}x768

wine wineboot >/dev/null 2>&1 </dev/null
if [ "$dpi" != 96 ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null
    wineserver -k # read at the session's start
    wine wineboot >/dev/null 2>&1 </dev/null
fi
LOCPATH=$WINEPREFIX/locale LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine "$exe" >"$work/program.log" 2>&1 </dev/null &
program=$!

probe() { wine "$probe_exe" 2>/dev/null | tr -d '\r' >"$work/seen"; }
# field N of the line for a window (window NAME) or a control (control WINDOW NAME)
window_field() { awk -F'\t' -v w="$1" -v f="$2" '$1 == "window" && $2 == w { print $f }' "$work/seen"; }
control_field() { awk -F'\t' -v w="$1" -v c="$2" -v f="$3" '$1 == "control" && $2 == w && $3 == c { print $f }' "$work/seen"; }
focused() { awk -F'\t' -v w="$1" '$1 == "control" && $2 == w && $10 == 1 { print $3 }' "$work/seen"; }
window_count() { awk -F'\t' -v w="$1" '$1 == "window" && $2 == w' "$work/seen" | wc -l; }
focus_is() { probe && [ "$(focused "$1")" = "$2" ]; }
has_window() { probe && [ "$(window_count "$1")" -ge 1 ]; }
lacks_window() { probe && [ "$(window_count "$1")" -eq 0 ]; }
# A click on a corner of the client area raises the window: the menu's lower
# left and the screen's upper right lie outside the other.
raise_window() { # window
    if [ "$1" = Form1 ]; then
        xdotool mousemove $(($(window_field Form1 4) + 3)) $(($(window_field Form1 5) + $(window_field Form1 7) - 3)) click 1
    else
        xdotool mousemove $(($(window_field "$1" 4) + $(window_field "$1" 6) - 3)) $(($(window_field "$1" 5) + 3)) click 1
    fi
}
active_is() { probe && [ "$(window_field "$1" 9)" = 1 ]; }
click() { # window control
    if [ "$(window_field "$1" 9)" != 1 ]; then
        raise_window "$1"
        wait_for active_is "$1"
    fi
    local x y w h
    x=$(control_field "$1" "$2" 4) y=$(control_field "$1" "$2" 5)
    w=$(control_field "$1" "$2" 6) h=$(control_field "$1" "$2" 7)
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
}
# the pixels of the 5x5 square around (x, y), screen pixels, as hex colours
colours_near() { convert "$work/screen.png" -crop 5x5+$(($1 - 2))+$(($2 - 2)) -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | sort -u; }
has_red_near() { colours_near "$1" "$2" | grep -qx '#FF0000'; }
# twips to pixels at the run's DPI, rounded as the program rounds them; a
# rectangle's size is the difference of its rounded edges
px() { echo $((($1 * dpi + 720) / 1440)); }
client_area() { # left top width height, twips
    echo "$(px "$1") $(px "$2") $(($(px $(($1 + $3))) - $(px "$1"))) $(($(px $(($2 + $4))) - $(px "$2")))"
}
# twips of a window's client area to screen pixels
at_x() { echo $(($(window_field "$1" 4) + $(px "$2"))); }
at_y() { echo $(($(window_field "$1" 5) + $(px "$2"))); }

# --- the menu ---------------------------------------------------------------
wait_for has_window Form1 || { echo "session.sh: the menu never showed" >&2; cat "$work/program.log" >&2; exit 1; }
check "menu title" "ぴ　こ　ら" "$(window_field Form1 3)"
check "menu client area at $dpi dpi" "$(client_area 60 345 4980 6900)" "$(window_field Form1 4) $(window_field Form1 5) $(window_field Form1 6) $(window_field Form1 7)"
check "menu opens on Command1" Command1 "$(focused Form1)"
check "challenge button caption" "３にちょうせんする" "$(control_field Form1 Command3 11)"

# --- challenge 3, opened twice ----------------------------------------------
click Form1 Command3
wait_for has_window Form4
raise_window Form1
wait_for active_is Form1
click Form1 Command3
wait_for active_is Form4
check "the second click brings the screen to the front, and only one" "1 1" "$(window_count Form4) $(window_field Form4 9)"
check "challenge title" "３にちょうせん" "$(window_field Form4 3)"
# The X server hears the same titles, as a task bar would show them.
x_titles=$(for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do xdotool getwindowname "$id"; done | sort)
check "title bars on the X server" "$(printf '%s\n' "３にちょうせん" "ぴ　こ　ら" | sort | tr '\n' '|')" \
    "$(echo "$x_titles" | grep -v 'IME' | tr '\n' '|')"
check "challenge client area at $dpi dpi" "$(client_area 1065 345 5775 5790)" "$(window_field Form4 4) $(window_field Form4 5) $(window_field Form4 6) $(window_field Form4 7)"
check "a fresh screen opens on ふつう" "Option1 1" "$(focused Form4) $(control_field Form4 Option1 9)"
check "a fresh screen has no numbers" "" "$(control_field Form4 Label10 11)$(control_field Form4 Text10 11)"

# Tab walks from the speed options to スタート; Enter presses it and the
# focus goes to the first answer.
xdotool key Tab
wait_for focus_is Form4 Command2 || true
check "Tab from the options" Command2 "$(focused Form4)"
xdotool key Return
dealt() { probe && [ -n "$(control_field Form4 Label10 11)" ]; }
wait_for dealt || true
addends=()
for k in 1 2 3 4 5 6 7 8 9; do addends+=("$(control_field Form4 "Label$((9 + k))" 11)"); done
check "the deal is a permutation of 1 to 9" "1 2 3 4 5 6 7 8 9" "$(printf '%s\n' "${addends[@]}" | sort -n | tr '\n' ' ' | sed 's/ $//')"
check "スタート puts the focus on Text1" Text1 "$(focused Form4)"
check "a screen reader hears the row's sum" "３　＋　${addends[0]}　＝" "$(control_field Form4 Text1 12)"

# Nine answers, typed with Tab between them: row 1 in full-width digits,
# rows 4 and 8 one too many.
full_width() { echo "$1" | sed 'y/0123456789/０１２３４５６７８９/'; }
# xdotool types a character the keyboard lacks by mapping a spare key to it
# for a moment; wine reads the mapping when the key event arrives, so the
# mapping must outlive the event: the long delay keeps it.
text_is() { probe && [ "$(control_field "$1" "$2" 11)" = "$3" ]; }
# On a loaded machine a character can still be lost: then the box is
# emptied and the digits typed again, a few times at most.
type_full_width() { # window box digits
    local attempt
    for attempt in 1 2 3; do
        xdotool type --delay 250 "$(full_width "$3")"
        wait_for text_is "$1" "$2" "$(full_width "$3")" && return 0
        echo "session.sh: typing again (attempt $attempt lost a character)" >&2
        xdotool key End shift+Home BackSpace
    done
}
right=()
for k in 1 2 3 4 5 6 7 8 9; do
    sum=$((3 + ${addends[k - 1]}))
    case $k in
        1) type_full_width Form4 Text1 "$sum"; right+=(1) ;;
        4 | 8) xdotool type --delay 30 "$((sum + 1))"; right+=(0) ;;
        *) xdotool type --delay 30 "$sum"; right+=(1) ;;
    esac
    xdotool key Tab
done
wait_for focus_is Form4 Command3 || true
check "Tab after Text9 reaches ストップ" Command3 "$(focused Form4)"
xdotool key space
marked() { probe && [ -n "$(control_field Form4 Text10 11)" ]; }
wait_for marked || true
# The marks reach the screen with the window's next WM_PAINT, which a busy
# machine may hold back a little: look until every row shows red.
red_in() { # left top width height, screen pixels
    convert "$work/screen.png" -crop "$3x$4+$1+$2" -depth 8 txt:- | grep -c '#FF0000' || true
}
all_rows_marked() {
    import -window root "$work/screen.png"
    local k
    for k in 1 2 3 4 5 6 7 8 9; do
        [ "$(red_in "$(at_x Form4 2900)" "$(at_y Form4 $((1100 + 500 * (k - 1))))" "$(px 500)" "$(px 500)")" -gt 0 ] || return 1
    done
}
wait_for all_rows_marked || true
cp "$work/screen.png" "$shot"

check "full-width answer kept as typed" "$(full_width $((3 + ${addends[0]})))" "$(control_field Form4 Text1 11)"
for k in 1 2 3 4 5 6 7 8 9; do
    top=$((1200 + 500 * (k - 1)))
    # a circle's leftmost point (3020, top + 130), a cross's middle (3150, top + 125)
    circle=0 cross=0
    has_red_near "$(at_x Form4 3020)" "$(at_y Form4 $((top + 130)))" && circle=1
    has_red_near "$(at_x Form4 3150)" "$(at_y Form4 $((top + 125)))" && cross=1
    if [ "${right[k - 1]}" = 1 ]; then
        check "row $k marked right" "circle せいかい" \
            "$([ $circle = 1 ] && [ $cross = 0 ] && echo circle || echo "circle=$circle cross=$cross") $(control_field Form4 "Text$k" 13)"
    else
        check "row $k marked wrong" "cross まちがい" \
            "$([ $cross = 1 ] && echo cross || echo "circle=$circle cross=$cross") $(control_field Form4 "Text$k" 13)"
    fi
done

# The score is the right answers times the bonus the blue bar shows: find the
# bar's right end on the track's middle row and read Elapsed back from it.
track_y=$(at_y Form4 425)
# The whole row of the screen: at 144 dpi the track reaches past x = 600.
bar_end=$(convert "$work/screen.png" -crop "${screen_width}x1+0+$track_y" -depth 8 txt:- |
    awk -F'[,:]' '/#0000FF/ { x = $1 } END { print x + 0 }')
elapsed=$(((((bar_end - $(window_field Form4 4)) * 1440 / dpi) - 500) / 10))
bonus_of() { local e=$1; if [ "$e" -lt 50 ]; then echo 10; elif [ "$e" -ge 499 ]; then echo 0; else echo $((9 - (e - 50) / 50)); fi; }
score=$(control_field Form4 Text10 11)
# A pixel is 1.5 units of Elapsed at 96 dpi: the bonus on either side of it will do.
low=$(bonus_of $((elapsed + 2))) high=$(bonus_of $((elapsed - 2)))
count=$(printf '%s\n' "${right[@]}" | grep -c 1)
verdict=$([ "$score" = $((count * low)) ] || [ "$score" = $((count * high)) ] && echo "$count x bonus" || echo "score $score for elapsed ~$elapsed")
check "score" "$count x bonus" "$verdict"

# The menu's button again only brings the screen back, game and all.
raise_window Form1
wait_for active_is Form1
click Form1 Command3
wait_for active_is Form4
check "the screen comes back as it was" "$score ${addends[0]}" "$(control_field Form4 Text10 11) $(control_field Form4 Label10 11)"

# --- お　わ　り closes one screen; the menu's おわり closes them all ---------
click Form4 Command4
wait_for lacks_window Form4
check "お　わ　り leaves the menu open" 1 "$(window_count Form1)"
click Form1 Command3
wait_for has_window Form4
check "challenge 3 opened anew is fresh" "" "$(control_field Form4 Label10 11)"
# Two screens with their timers running; they open at the same place, so each
# is started while it is in front.
click Form4 Command2
click Form1 Command5
wait_for has_window Form6
click Form6 Command2
# A third, closed by its title bar (Alt+F4 asks for the same), leaves the others.
click Form1 Command7
wait_for has_window Form8
wait_for active_is Form8
xdotool key alt+F4
wait_for lacks_window Form8
check "the title bar closes only its screen" "1 1 1" "$(window_count Form1) $(window_count Form4) $(window_count Form6)"
click Form1 Command7
wait_for has_window Form8 || true
check "and the menu opens that one anew" "1" "$(window_count Form8)"
click Form1 Command10
ended() { ! kill -0 "$program" 2>/dev/null; }
wait_for ended || { echo "FAIL: おわり did not end the program" >&2; exit 1; }
status=0
wait "$program" || status=$?
check "the program ends cleanly" 0 "$status"
probe
check "no window is left" 0 "$(grep -c '^window' "$work/seen" || true)"

[ "$failures" -eq 0 ] || { echo "session.sh: $failures checks failed; screenshot in $shot" >&2; exit 1; }
echo "session.sh: all checks passed; screenshot in $shot"
