#!/usr/bin/env bash
# Builds the Debian package in a build folder (default: build) and checks it: its version is
# the program's own, it holds what a practitioner's installation needs, lintian finds no
# error, and unpacked into a temporary folder its olva-cli starts a data folder and prints a
# report, and its olva starts with the simulated instrument and shows its main window.
# Leaves the package and a picture of that window (package-check.png) in the build folder.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
fail() {
  echo "package check: $*" >&2
  exit 1
}

cd "$build"
rm -f olva_*.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; fail "cpack failed"; }
# The version the about box shows, which olva-cli prints too.
version=$(src/app/cli/olva-cli version | sed -n 's/^olva-cli //p')
deb=$build/olva_${version}_amd64.deb
[ -f "$deb" ] || fail "cpack wrote no $deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for p in fonts-wqy-microhei qt6-translations-l10n libqt6widgets6 libsqlite3-0 libhidapi-hidraw0; do
  [[ "$depends" == *"$p"* ]] || fail "Depends lacks $p: $depends"
done

echo "== contents of $(basename "$deb")"
listing=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(
  ./usr/bin/olva ./usr/bin/olva-cli
  ./usr/share/olva/OvSpa_60.mdb ./usr/share/olva/olvaCn.mdb ./usr/share/olva/olvaMCn.mdb
  ./usr/share/olva/DATA/PLh1.bmp ./usr/share/olva/DATA/CRf6.bmp ./usr/share/olva/DATA/ovbkma.msi
  ./usr/share/applications/olva.desktop
  ./usr/share/icons/hicolor/scalable/apps/olva.svg
  ./usr/lib/udev/rules.d/70-olva-instrument.rules
  ./usr/share/man/man1/olva.1.gz ./usr/share/man/man1/olva-cli.1.gz
  ./usr/share/doc/olva/copyright ./usr/share/doc/olva/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/olva.png")
done
for f in "${expected[@]}"; do
  grep -qxF "$f" <<<"$listing" || fail "the package lacks $f"
done
stray=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$listing" || true)
[ -z "$stray" ] || fail "files outside /usr: $stray"
echo "$(wc -l <<<"$listing") entries, all expected ones present"

echo "== lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

work=$(mktemp -d /tmp/olva-package-check.XXXXXX)
gui=""
cleanup() {
  if [ -n "$gui" ]; then kill "$gui" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
dpkg -x "$deb" "$work/root"
bin=$work/root/usr/bin
# A file only the unpacked shipped folder has shows it is the one the programs use.
echo unpacked >"$work/root/usr/share/olva/package-check.txt"

echo "== unpacked olva-cli"
"$bin/olva-cli" startup --data-dir "$work/data" >"$work/startup.log" ||
  { cat "$work/startup.log"; fail "olva-cli startup failed"; }
[ "$(tail -n 1 "$work/startup.log")" = ready ] || fail "olva-cli startup did not end ready"
[ -f "$work/data/package-check.txt" ] || fail "the shipped files were not taken from ../share/olva"
values=$(seq -s, 23 3 92)
columns=$(seq -f 'ME%g' -s, 1 24)
sqlite3 "$work/data/olva6.mdb" \
  "INSERT INTO OvCust (CustNo, Name, Sex, DBirth, Addr, Tel) VALUES ('P001', '王小明', 1, 29500, '', '');
   INSERT INTO OvData (CustNo, MeDate, MeVota, MEMO1, STD, $columns) VALUES ('P001', 46000.5, 0, '', '', $values);"
mkey=$(sqlite3 "$work/data/olva6.mdb" "SELECT MAX(MKEY) FROM OvData")
# Every part of the report, so the knowledge texts, the charts and the Chinese font are used.
options=111111111111111111111111111111100000201111
pages=$("$bin/olva-cli" report --data-dir "$work/data" --mkey "$mkey" --options "$options" \
  --pdf "$work/report.pdf")
[[ "$pages" =~ ^[0-9]+\ pages$ ]] && [ "${pages% pages}" -gt 8 ] ||
  fail "olva-cli report printed '$pages'"
pdffonts "$work/report.pdf" | grep -q WenQuanYi || fail "the report does not embed the Chinese font"
[ "$(head -c 4 "$work/report.pdf")" = "%PDF" ] || fail "the report is no PDF"
echo "startup ready; report of measurement $mkey: $pages"
# Every command answers --help with the usage its manual page shows.
page=$(zcat "$work/root/usr/share/man/man1/olva-cli.1.gz" | sed 's/\\-/-/g')
"$bin/olva-cli" help | sed -n 's/^  //p' | while read -r usage; do
  out=$("$bin/olva-cli" "${usage%% *}" --help) || fail "olva-cli ${usage%% *} --help failed"
  [ "$out" = "usage: olva-cli $usage" ] || fail "olva-cli ${usage%% *} --help printed '$out'"
  grep -qxF "$usage" <<<"$page" || fail "the manual page lacks '$usage'"
done

echo "== unpacked olva under Xvfb"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -u
  "$1/olva" --simulate --startup-timing --data-dir "$2/gui-data" >"$2/olva.log" 2>&1 &
  pid=$!
  for _ in $(seq 120); do
    grep -q "^startup: ready=1" "$2/olva.log" && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
  done
  xwininfo -root -tree >"$2/windows.txt"
  import -window root "$3/package-check.png"
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null
  true' _ "$bin" "$work" "$build"
cat "$work/olva.log"
grep -q "^startup: ready=1" "$work/olva.log" || fail "the unpacked olva did not start up"
grep -qF '"O.L.V.A. Professional' "$work/windows.txt" || fail "the main window is not shown"
echo "main window shown (picture: $build/package-check.png)"
echo "package check passed: $deb"
