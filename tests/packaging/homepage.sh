#!/usr/bin/env bash
# The installed home page has a heading for every command of zorvan-calc and for every window
# the window's manual page describes.
#   homepage.sh ZORVAN_CALC ZORVAN INDEX_HTML
set -euo pipefail
calc=$1 window=$2 page=$3
missing=0
for command in $("$calc" --help | awk '$1 == "zorvan-calc" && $2 ~ /^[a-z]/ { print $2 }' | sort -u); do
  grep -qF "<h3>zorvan-calc $command</h3>" "$page" || { echo "the home page lacks zorvan-calc $command"; missing=1; }
done
while IFS= read -r name; do
  grep -qF "<h3>$name</h3>" "$page" || { echo "the home page lacks the window $name"; missing=1; }
done < <("$window" --man-ja | sed -n 's/^\.SS //p' | sed 's/\\://g; s/\\-/-/g')
exit $missing
