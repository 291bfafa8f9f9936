#include <gtest/gtest.h>

#include <QFile>

#include "outlook/processing/CsvHeaderReader.h"
#include "testsupport/TempDir.h"

namespace {

QString Write(const qvt::test::TempDir& Dir, const QByteArray& Bytes) {
  const QString path = QString::fromStdString(Dir.file("in.csv"));
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  EXPECT_EQ(f.write(Bytes), Bytes.size());
  return path;
}

}  // namespace

TEST(ReadCSVHeader, RecordsAsFields) {
  const struct {
    QByteArray text;
    bool read;
    QStringList header;
  } cases[] = {
      {"a,,c\n", true, {"a", "", "c"}},
      {"a,b,\n", true, {"a", "b", ""}},
      {"\"x\"\"y\",z\n", true, {"x\"y", "z"}},
      {"\"two\nlines\",b\n", true, {"two\nlines", "b"}},
      {"\"two\r\nlines\",b\r\n", true, {"two\nlines", "b"}},
      {"\"gap\n\nhere\"\n", true, {"gap\n\nhere"}},
      {"\n\nafter,empty\n", true, {"after", "empty"}},
      {"\"unfinished,b\n", false, {}},
      {"", false, {}},
  };
  qvt::test::TempDir dir;
  for (const auto& c : cases) {
    QStringList header{"old"};
    QChar sep = u',';
    EXPECT_EQ(ReadCSVHeader(Write(dir, c.text), header, nullptr, false, sep), c.read) << c.text.constData();
    EXPECT_EQ(header, c.header) << c.text.constData();
  }
}

TEST(ReadCSVHeader, DetectsTheSeparatorAndReadsTheFirstRow) {
  qvt::test::TempDir dir;
  QStringList header, row;
  QChar sep = u';';
  ASSERT_TRUE(ReadCSVHeader(Write(dir, "a\tb,c\n1\t2,3\n"), header, &row, true, sep));
  EXPECT_EQ(sep, u'\t');
  EXPECT_EQ(header, QStringList({"a", "b,c"}));
  EXPECT_EQ(row, QStringList({"1", "2,3"}));

  sep = u';';
  ASSERT_TRUE(ReadCSVHeader(Write(dir, "a,b\n\n\"1\",2\n"), header, &row, true, sep));
  EXPECT_EQ(sep, u',');
  EXPECT_EQ(row, QStringList({"1", "2"}));

  sep = u';';
  ASSERT_TRUE(ReadCSVHeader(Write(dir, "a;b\n"), header, nullptr, true, sep));
  EXPECT_EQ(sep, u';');  // neither a tab nor a comma: it stays
  EXPECT_EQ(header, QStringList({"a", "b"}));

  // An unfinished first row leaves the header read.
  ASSERT_TRUE(ReadCSVHeader(Write(dir, "a,b\n\"1,2\n"), header, &row, false, sep = u','));
  EXPECT_EQ(header, QStringList({"a", "b"}));
  EXPECT_FALSE(ReadCSVHeader(QString::fromStdString(dir.file("missing.csv")), header, &row, false, sep));
}
