#!/bin/sh
# Usage: pictures.sh DRIVER VARIANTS_FOLDER
driver=$1
variants=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0

fail() { echo "$*"; failed=1; }

# The size that a picture of this header must have.
expected_size() { head -c 20 "$1" | awk 'NR == 2 { print length("P6\n" $1 " " $2 "\n255\n") + $1 * $2 * 3 }'; }

"$driver" "$variants/classic.pdf" --pages 1,2 --out "$out" > /dev/null || fail "could not draw"
for page in 1 2; do
  [ "$(head -c 2 "$out/$page.ppm")" = "P6" ] || fail "page $page is no PPM file"
  [ "$(wc -c < "$out/$page.ppm")" -eq "$(expected_size "$out/$page.ppm")" ] || fail "page $page is cut short"
done

# A new picture takes the place of the old file, and leaves whatever else has that file alone.
ln "$out/1.ppm" "$out/kept.ppm"
before=$(cksum < "$out/kept.ppm")
"$driver" "$variants/classic.pdf" --pages 1 --scale 2 --out "$out" > /dev/null || fail "could not draw again"
[ "$(cksum < "$out/kept.ppm")" = "$before" ] || fail "the old file was written over"
[ "$(cksum < "$out/1.ppm")" != "$before" ] || fail "the new picture is not there"
[ "$(wc -c < "$out/1.ppm")" -eq "$(expected_size "$out/1.ppm")" ] || fail "the new picture is cut short"
[ -z "$(ls "$out" | grep -v '\.ppm$')" ] || fail "left behind: $(ls "$out")"

# A folder in the picture's place stays, and the drawing fails.
mkdir "$out/3.ppm"
"$driver" "$variants/classic.pdf" --pages 3 --out "$out" > /dev/null 2>&1 && fail "wrote over a folder"
[ -d "$out/3.ppm" ] || fail "the folder in the picture's place is gone"
[ -z "$(ls "$out" | grep -v '\.ppm$')" ] || fail "left behind: $(ls "$out")"
exit $failed
