#!/usr/bin/env bash
# Both programs' English and Japanese manual pages in step: the English has no Japanese left
# in it, both have the same sections, options and windows, and groff sets each at 80 columns
# without a warning, the English in a C locale as man shows it on a minimal system.
#   manualpages.sh ZORVAN_CALC ZORVAN
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "manualpages: $*" >&2
  failed=1
}
export LC_ALL=C.UTF-8
for program in "$@"; do
  name=$(basename "$program")
  "$program" --man >"$work/en.1"
  "$program" --man-ja >"$work/ja.1"
  for page in en ja; do
    head -n 1 "$work/$page.1" | grep -qx "'\\\\\" -\\*- coding: UTF-8 -\\*-" || fail "$name ($page) has no coding line first"
  done
  if grep -nP '[\x{3000}-\x{9fff}\x{ff00}-\x{ffef}]' "$work/en.1" >&2; then
    fail "the English page of $name has the Japanese above"
  fi
  # The same commands and options, the same windows under the same names on the screen.
  for page in en ja; do
    sed -n 's/^\.SH //p' "$work/$page.1" >"$work/$page.sections"
    grep -A1 '^\.TP$' "$work/$page.1" | grep '^\\fB' >"$work/$page.tags" || true
    sed -n 's/^\.SS //p' "$work/$page.1" \
      | perl -CSD -ne 'chomp; s/[^\p{Cyrillic}]+/ /g; s/^ | $//g; print "$_\n"' >"$work/$page.windows"
  done
  for what in sections tags windows; do
    diff "$work/en.$what" "$work/ja.$what" >&2 || fail "the $what of $name's English and Japanese pages differ"
  done
  [ "$(wc -l <"$work/en.windows")" -gt 1 ] || fail "$name's pages have no subsections"
  for page in en ja; do
    locale=C
    [ "$page" = ja ] && locale=C.UTF-8
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$work/$page.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "groff warns of $name ($page): $warnings"
    width=$(LC_ALL=$locale MANWIDTH=80 man -l "$work/$page.1" 2>/dev/null | LC_ALL=C.UTF-8 wc -L)
    [ "$width" -le 80 ] || fail "$name ($page) is $width columns wide at 80"
  done
done
exit $failed
