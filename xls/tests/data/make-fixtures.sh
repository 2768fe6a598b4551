#!/usr/bin/env bash
# Makes the workbooks of other writers that the tests read, and the damaged
# files made from them. Needs python3-xlwt, python3-olefile, libgsf-bin,
# gnumeric (ssconvert), libreoffice-calc-nogui and libspreadsheet-writeexcel-perl;
# the tests need only the committed results.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="$here/fixtures"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# xlwt: no INDEX/DBCELL, ROW records among the cells, Latin-1 compressed texts.
/usr/bin/python3 - "$out/xlwt_mixed.xls" <<'PY'
import sys, xlwt
wb = xlwt.Workbook()
s = wb.add_sheet("Roster")
s.write(0, 0, "No."); s.write(0, 1, "Name"); s.write(0, 2, "Score")
rows = [("001", "M\u00fcller", 1.23), ("002", "Ana\u00efs", 2.5), ("003", "\u4e2d\u6587", -7),
        ("004", "O'Brien", 300000.5), ("005", "Zo\u00eb", 123456789), ("006", "Tab\there", 1e-5)]
for i, (no, name, score) in enumerate(rows, start=1):
    s.write(i, 0, no); s.write(i, 1, name); s.write(i, 2, score)
s.write(7, 0, True); s.write(7, 1, False); s.write(7, 3, 536870912)
for r in range(40, 45):
    for c in range(6):
        s.write(r, c, r * 10 + c)
t = wb.add_sheet("Answers")
t.write(0, 0, "Question"); t.write(0, 1, "Answer"); t.write(0, 2, "Value")
for q in range(1, 31):
    t.write(q, 0, q); t.write(q, 1, "ABCD"[q % 4] + ("D" if q % 5 == 0 else "")); t.write(q, 2, 2)
wb.save(sys.argv[1])
PY

# A CSV for the office programs.
/usr/bin/python3 - "$work/list.csv" <<'PY'
import sys
rows = [["No.", "Name", "Score"]]
names = ["M\u00fcller", "Ana\u00efs", "\u4e2d\u6587", "Smith", "Zo\u00eb Li"]
for i in range(1, 21):
    rows.append(["%03d" % (100 + i), names[i % len(names)], "%g" % (i * 1.25)])
with open(sys.argv[1], "w", encoding="utf-8") as f:
    for r in rows:
        f.write(",".join('"%s"' % v if not v.replace(".", "").isdigit() else v for v in r) + "\n")
PY

# LibreOffice: small Workbook stream in the mini stream beside other streams.
soffice --headless --infilter="CSV:44,34,76,1" --convert-to 'xls:MS Excel 97' --outdir "$work" "$work/list.csv" >/dev/null 2>&1
cp "$work/list.xls" "$out/libreoffice_list.xls"

# Gnumeric: INDEX, DBCELL, EXTSST, UTF-16 strings.
ssconvert --import-encoding=UTF-8 "$work/list.csv" "$out/gnumeric_list.xls" >/dev/null 2>&1

# Formulas with cached results of every kind (number, boolean, text, a text
# longer than one record, an empty text, an error), from LibreOffice, and the
# same workbook recalculated and written by Gnumeric.
cat > "$work/formulas.fods" <<'FODS'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:table table:name="Marks">
<table:table-row><table:table-cell office:value-type="string"><text:p>Name</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Test 1</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Test 2</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Total</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Passed</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Label</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>Ana</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="12"/><table:table-cell office:value-type="float" office:value="7.5"/><table:table-cell table:formula="of:=[.B2]+[.C2]"/><table:table-cell table:formula="of:=[.D2]&gt;=10"/><table:table-cell table:formula="of:=&quot;No. &quot;&amp;[.A2]"/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>Zoë</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="3"/><table:table-cell office:value-type="float" office:value="0.1"/><table:table-cell table:formula="of:=[.B3]+[.C3]"/><table:table-cell table:formula="of:=[.D3]&gt;=10"/><table:table-cell table:formula="of:=&quot;中文 &quot;&amp;[.A3]"/></table:table-row>
<table:table-row><table:table-cell table:formula="of:=1+2"/><table:table-cell table:formula="of:=1/0"/><table:table-cell table:formula="of:=&quot;&quot;"/><table:table-cell table:formula="of:=SUM([.D2:.D3])"/><table:table-cell table:formula="of:=REPT(&quot;ab&quot;;5000)"/><table:table-cell table:formula="of:=[.B2]/3"/></table:table-row>
</table:table>
</office:spreadsheet></office:body></office:document>
FODS
soffice --headless --convert-to 'xls:MS Excel 97' --outdir "$work" "$work/formulas.fods" >/dev/null 2>&1
cp "$work/formulas.xls" "$out/libreoffice_formulas.xls"
ssconvert "$work/formulas.xls" "$out/gnumeric_formulas.xls" >/dev/null 2>&1

# Spreadsheet::WriteExcel: shared strings split over CONTINUE records mid-text, no DBCELL.
perl - "$out/writeexcel_sst.xls" <<'PL'
use strict; use warnings; use utf8;
use Spreadsheet::WriteExcel;
my $wb = Spreadsheet::WriteExcel->new($ARGV[0]) or die;
my $ws = $wb->add_worksheet("Strings");
for my $i (0 .. 799) { $ws->write_string($i, 0, sprintf("string number %04d %s", $i, "x" x ($i % 37))); }
$ws->write_string(0, 1, "L" x 9000);
$ws->write_utf16le_string(1, 1, pack("v*", (0x4E2D) x 5000));
$ws->write_string(2, 1, "after the long ones");
for my $i (0 .. 99) { $ws->write_number($i, 2, $i * 0.5); }
$wb->close();
PL

# Containers from another writer: exact stream bytes to compare with.
/usr/bin/python3 - "$work" <<'PY'
import sys, os
d = sys.argv[1]
for name, size in (("big5000", 5000), ("small100", 100), ("edge4095", 4095), ("edge4096", 4096), ("big70000", 70000)):
    with open(os.path.join(d, name), "wb") as f:
        f.write(bytes((i * 7 + size) % 251 for i in range(size)))
PY
(cd "$work" && gsf createole "$out/gsf_streams.ole" big5000 small100 edge4095 edge4096 big70000)

# Damaged copies of the xlwt workbook and of the LibreOffice one.
/usr/bin/python3 "$here/make-damaged.py" "$out"

# What xlrd reads from each workbook: the oracle the tests compare with.
for f in xlwt_mixed libreoffice_list gnumeric_list writeexcel_sst libreoffice_formulas gnumeric_formulas; do
  /usr/bin/python3 "$here/../xlsdump.py" "$out/$f.xls" > "$out/$f.xlrd.txt" 2>/dev/null
done
echo "fixtures written to $out"
