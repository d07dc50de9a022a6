#!/bin/sh
# makensis as CPack calls it, told that the script is UTF-8 (the Start-menu
# entry is in kana) and to build the 64-bit Unicode installer.
exec makensis -INPUTCHARSET UTF8 "-XTarget amd64-unicode" "$@"
