#!/usr/bin/env bash
# Writes the seed corpora of the import readers into SEEDS/zip (a workbook,
# OpenDocument files and a Word document made by Debian's Python packages)
# and SEEDS/html (small pages with tables).
#   tools/fuzz/import_seeds.sh SEEDS
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seeds="$1"
mkdir -p "$seeds/zip" "$seeds/html"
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
printf '%s' '<table><tr><th>Email<th colspan=2>Name</tr><tr><td>ann@example.com<td>M&uuml;ller &amp; Co<td><br></table>' \
  >"$seeds/html/table.html"
printf '%s' '<!-- c --><script>x<y</script><TABLE><TR><TD>a<table><tr><td>b</table></TD></TR></TABLE>' \
  >"$seeds/html/nested.html"
