#!/usr/bin/env bash
# Writes the seed corpora of the import readers into SEEDS/zip (a workbook,
# OpenDocument files and a Word document made by Debian's Python packages),
# SEEDS/cells (their table parts, behind the byte that names the format),
# SEEDS/csv (delimited text) and SEEDS/html (small pages with tables).
#   tools/fuzz/import_seeds.sh SEEDS
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seeds="$1"
mkdir -p "$seeds/zip" "$seeds/html" "$seeds/cells" "$seeds/csv"
spec="$seeds/zip/spec.json"
cat >"$spec" <<'JSON'
{"sheets": [{"name": "Members", "rows": [["Email", "Name", "Born", "Shoe"],
  ["ann@example.com", "Ann", {"d": "1980-05-01"}, {"n": 38}], ["bob@example.com", null, null, {"n": 42.5}]]},
  {"name": "Other", "rows": [["x"]]}]}
JSON
for kind in xlsx ods odt docx; do
  /usr/bin/python3 "$root/importexport/tests/fixtures/make_fixture.py" "$kind" "$seeds/zip/seed.$kind" "$spec"
done
rm "$spec"
# The table parts as DocumentCellsFuzzer takes them: 0 OpenDocument, 1 Word, 2 workbook sheet.
/usr/bin/python3 - "$seeds" <<'PY'
import sys, zipfile
seeds = sys.argv[1]
for kind, byte, entry in (("ods", 0, "content.xml"), ("odt", 0, "content.xml"), ("docx", 1, "word/document.xml"),
                          ("xlsx", 2, "xl/worksheets/sheet1.xml")):
    with zipfile.ZipFile(f"{seeds}/zip/seed.{kind}") as z:
        data = z.read(entry)
    with open(f"{seeds}/cells/{kind}.xml", "wb") as out:
        out.write(bytes([byte]) + data)
PY
# Repeats and spans, and a row that repeats past the cell cap.
odf="<office:document-content xmlns:office='urn:oasis:names:tc:opendocument:xmlns:office:1.0' \
xmlns:table='urn:oasis:names:tc:opendocument:xmlns:table:1.0' \
xmlns:text='urn:oasis:names:tc:opendocument:xmlns:text:1.0'><office:body><office:spreadsheet><table:table>"
printf '\0%s' "$odf<table:table-row table:number-rows-repeated='3'><table:table-cell \
table:number-columns-repeated='2'><text:p>v</text:p></table:table-cell><table:covered-table-cell/>\
</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>" >"$seeds/cells/repeats.xml"
printf '\0%s' "$odf<table:table-row table:number-rows-repeated='1048576'><table:table-cell \
table:number-columns-repeated='16384'><text:p>x</text:p></table:table-cell></table:table-row></table:table>\
</office:spreadsheet></office:body></office:document-content>" >"$seeds/cells/cap.xml"
printf '\1%s' "<w:document xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'><w:body><w:tbl>\
<w:tr><w:trPr><w:gridBefore w:val='2'/></w:trPr><w:tc><w:tcPr><w:gridSpan w:val='3'/></w:tcPr><w:p><w:r><w:t>a</w:t>\
</w:r></w:p></w:tc></w:tr></w:tbl></w:body></w:document>" >"$seeds/cells/spans.xml"
printf '\2%s' "<worksheet xmlns='http://schemas.openxmlformats.org/spreadsheetml/2006/main'><sheetData>\
<row r='1'><c r='A1' t='inlineStr'><is><t>Email</t></is></c><c r='XFD1'><v>1</v></c></row></sheetData></worksheet>" \
  >"$seeds/cells/far.xml"
printf '%s' $'Email,Name,Notes\r\nann@example.com,"Smith, Ann","said ""hi""\nthen left"\r\n,,\r\n' >"$seeds/csv/quoted.csv"
printf '%s' $'a\tb\n"open\tquote\nrunning\non' >"$seeds/csv/open.csv"
printf '\xEF\xBB\xBF%s' $'M\xfcller;Z\xc3\xbcrich\n\n"";x;\n' >"$seeds/csv/mixed.csv"
printf '%s' '<table><tr><th>Email<th colspan=2>Name</tr><tr><td>ann@example.com<td>M&uuml;ller &amp; Co<td><br></table>' \
  >"$seeds/html/table.html"
printf '%s' '<!-- c --><script>x<y</script><TABLE><TR><TD>a<table><tr><td>b</table></TD></TR></TABLE>' \
  >"$seeds/html/nested.html"
