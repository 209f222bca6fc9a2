#!/bin/sh
# Has qpdf write classic.pdf anew in every layout and encryption that the tests compare with it.
set -e
cd "$(dirname "$0")"

write() {
  name=$1
  shift
  qpdf --static-id --static-aes-iv --allow-weak-crypto "$@" classic.pdf "$name.pdf"
}

write object-streams --object-streams=generate
write linearized --linearize --compress-streams=n
write linearized-object-streams --linearize --object-streams=generate
write revision-2 --encrypt user owner 40 --print=n --
write revision-3 --linearize --object-streams=generate --encrypt user owner 128 --extract=n --
write revision-4 --encrypt "" owner 128 --force-V4 --use-aes=n --
write revision-4-clear-metadata --encrypt 0123456789abcdef0123456789abcdef owner 128 --cleartext-metadata --use-aes=n --
write revision-4-aes --encrypt "" owner 128 --use-aes=y --
