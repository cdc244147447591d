#!/bin/sh
# The compiler launcher of the file-alone checks (vdk_check_files_alone): runs the compile it is given, a
# syntax check that writes no object, then leaves the empty object the build expects (-o), so that the
# build counts the file checked until it or a header it reads changes.
object=
previous=
for word in "$@"; do
  if [ "$previous" = "-o" ]; then
    object=$word
  fi
  previous=$word
done
"$@" || exit
[ -z "$object" ] || : >"$object"
