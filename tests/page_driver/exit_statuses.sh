#!/bin/sh
# Usage: exit_statuses.sh DRIVER VARIANTS_FOLDER
driver=$1
variants=$2
failed=0

# expect STATUS TEXT ARGUMENTS...
expect() {
  status=$1
  text=$2
  shift 2
  output=$("$driver" "$@" 2>&1)
  case "$?:$output" in
    "$status":*"$text"*) ;;
    *) echo "expected status $status and '$text' for '$*', got: $output"; failed=1 ;;
  esac
}

expect 0 "pages 5" "$variants/classic.pdf"
expect 0 "peak " "$variants/revision-3.pdf" --password user
expect 1 "password" "$variants/revision-3.pdf" --password wrong
expect 1 "not supported" "$variants/revision-4-aes.pdf" --password owner
expect 1 "make.sh: " "$variants/make.sh"
expect 1 "$variants: " "$variants"
expect 2 "usage" "$variants/classic.pdf" --password
expect 0 "page 6 error PDFViewer 1" "$variants/classic.pdf" --pages 5,6
expect 2 "/nowhere/1.ppm: " "$variants/classic.pdf" --pages 1 --out "$variants/nowhere"
expect 2 "usage" "$variants/classic.pdf" --scale 11
expect 0 "matches 5" "$variants/classic.pdf" --find PAGE
expect 2 "usage" "$variants/classic.pdf" --find ""
expect 2 "usage"
exit $failed
