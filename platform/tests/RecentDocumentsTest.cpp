#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>

#include "platform/RecentDocuments.h"
#include "testsupport/TempDir.h"

namespace {

QString ListName() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/recently-used.xbel";
}

// The hrefs of the list's bookmarks, failing the test when it is not well-formed.
QStringList Hrefs() {
  QFile f(ListName());
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&f);
  QStringList hrefs;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("bookmark"))
      hrefs << xml.attributes().value("href").toString();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return hrefs;
}

}  // namespace

TEST(RecentDocuments, AddsOnceAndKeepsOtherEntries) {
  qvt::test::TempDir dir;
  QFile::remove(ListName());
  const QString a = QString::fromStdString(dir.file("a & b.txt")), c = QString::fromStdString(dir.file("c.html"));
  for (const QString& name : {a, c}) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  EXPECT_FALSE(AddRecentDocument(QString::fromStdString(dir.file("missing.txt")), "Quorvant"));
  ASSERT_TRUE(AddRecentDocument(a, "Quorvant"));
  ASSERT_TRUE(AddRecentDocument(c, "Quorvant"));
  ASSERT_TRUE(AddRecentDocument(a, "Quorvant"));
  const QString hrefA = QString::fromLatin1(QUrl::fromLocalFile(a).toEncoded());
  const QString hrefC = QString::fromLatin1(QUrl::fromLocalFile(c).toEncoded());
  EXPECT_EQ(Hrefs(), QStringList({hrefC, hrefA}));
  EXPECT_EQ(QFile(ListName()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

  // Entries of other programs stay as they are.
  QFile f(ListName());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(f.readAll());
  f.close();
  text.replace("</xbel>", "<bookmark href=\"file:///other\" added=\"x\"><info/></bookmark>\n</xbel>");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
  f.close();
  ASSERT_TRUE(AddRecentDocument(c, "Quorvant"));
  EXPECT_EQ(Hrefs(), QStringList({hrefA, "file:///other", hrefC}));
}
