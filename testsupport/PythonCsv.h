#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QStringList>

namespace qvt::test {

// The rows of a CSV file as Python's csv module reads them; none when
// Python fails.
inline QList<QStringList> ReadCsvWithPython(const QString& Path) {
  QProcess p;
  p.start("python3", {"-c",
                      "import csv, json, sys\n"
                      "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                      "    print(json.dumps(list(csv.reader(f))))\n",
                      Path});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return {};
  QList<QStringList> rows;
  for (const QJsonValue& row : QJsonDocument::fromJson(p.readAllStandardOutput()).array()) {
    QStringList fields;
    for (const QJsonValue& f : row.toArray()) fields << f.toString();
    rows << fields;
  }
  return rows;
}

}  // namespace qvt::test
