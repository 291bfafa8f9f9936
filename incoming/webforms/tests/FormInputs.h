#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

// The form controls Python's HTML parser finds in Html, in page order, each
// as [tag, name, type, value] with the entities resolved ("script" tags too,
// so a test sees one that got through).
inline QJsonArray ParsedInputs(const QString& Html) {
  const char* script = R"PY(
import sys, json
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found = []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in ("input", "select", "script"):
            self.found.append([tag, a.get("name", ""), a.get("type", ""), a.get("value", "")])
p = P()
p.feed(sys.stdin.read())
print(json.dumps(p.found))
)PY";
  QProcess python;
  python.start("python3", {"-c", script});
  EXPECT_TRUE(python.waitForStarted());
  python.write(Html.toUtf8());
  python.closeWriteChannel();
  EXPECT_TRUE(python.waitForFinished(30000));
  return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}
