#!/bin/sh
# Brings the translation sources up to date with the program sources:
# new texts land as unfinished entries, texts gone from the sources are
# dropped. Run from anywhere; then translate the unfinished entries (Qt
# Linguist, or by hand) following glossary.md, and build: the resources test
# fails while an entry is unfinished.
#
#   resources/translations/update-translations.sh [folder]
#
# With a folder, the .ts files there are brought up to date instead (the
# resources test runs it on a copy to find texts missing from the files).
#
# common_*  presenter_common, the capture and imaging libraries (shown by
#           every program)
# pictor_*  Pictor's window (presenter/app, presenter/pictor)
# scrivo_*  Scrivo and ScrivoXP (scanner/, with its core and OCR documents)
# quiz_*    Quizmark (quiz/; no English file: it runs untranslated in English)
# Each program's compiled translation is its own file plus common_* (see
# ProgramResources.cmake). Locations are left out so that the files change
# only when texts do.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$(cd "${1:-$here}" && pwd)
cd "$root"

lupdate=${LUPDATE:-lupdate}
update() {
    ts=$1
    shift
    "$lupdate" -silent -no-obsolete -locations none -extensions cpp,h,ui "$@" -ts "$out/$ts"
}

for lang in en zh_CN zh_TW; do
    update common_$lang.ts presenter/common/src presenter/common/include capture/src capture/include \
        imaging/src imaging/include
    update pictor_$lang.ts presenter/app/src presenter/app/include presenter/pictor
    update scrivo_$lang.ts scanner/app/src scanner/app/include scanner/core/src scanner/core/include \
        scanner/ocrdoc/src scanner/ocrdoc/include scanner/scrivo
done
for lang in zh_CN zh_TW; do
    update quiz_$lang.ts quiz/core/src quiz/core/include quiz/app/src quiz/app/include quiz/qzmk
done

# English files filled with their source texts; texts of presenter_common
# kept in common_* only.
python3 "$here/tidy-translations.py" "$out"
for f in "$out"/*.ts; do
    "${LCONVERT:-lconvert}" -locations none -i "$f" -o "$f"
done
