#include <gtest/gtest.h>

#include <QFile>

#include "importexport/export/DatasetExport.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/ListCommandsFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/PythonCsv.h"
#include "testsupport/PythonRun.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

// Grid exports over a real member table.
class DatasetExportTest : public ListCommandsTest {
protected:
  void SetUp() override {
    ListCommandsTest::SetUp();
    ann = Member("ann@example.com", {sports});
    ASSERT_TRUE(Position(ann));
    EditRecord(*dm->tblMain, [](TLORNEXTable& m) {
      m.FieldByName("FullName")->SetAsString("Ann \"A\" <Lee>");
      m.FieldByName("Comments")->SetAsString("one\ntwo");
      m.FieldByName("BounceCount")->SetAsInteger(3);
    });
    bob = Member("bob@example.com", {art});
    TLORNEXTable& m = *dm->tblMain;
    for (int i = 0; i < m.FieldCount(); ++i) index[m.Field(i)->FieldName()] = i;
    m.SetFiltered(false);
  }
  QString File(const char* Name) { return QString::fromStdString(dir.file(Name)); }
  QByteArray Bytes(const QString& F) {
    QFile f(F);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  TDatasetExportParams Params(const char* Name, QStringList Fields) {
    TDatasetExportParams p;
    p.FileName = File(Name);
    for (const QString& f : Fields) p.FieldSet.insert(index.value(f));
    return p;
  }

  TempDir dir;
  QHash<QString, int> index;
  int ann = 0, bob = 0;
};

TEST_F(DatasetExportTest, CsvHtmlAndXlsxOfTheChosenFields) {
  TDatasetExportParams p = Params("g.csv", {"Email", "FullName", "BounceCount"});
  int calls = 0;
  p.Progress = [&](TDataSet&, int Number, bool&, int Count) {
    EXPECT_EQ(Count, 2);
    EXPECT_EQ(Number, calls++);
  };
  p.HeaderCallback = [](const TField& F, TExportCell& C) {
    if (F.FieldName() == "FullName") C.Text = "Name";
  };
  const int before = dm->tblMain->FieldByName("Index")->AsInteger();
  ASSERT_TRUE(ExportDatasetToFile(*dm->tblMain, p)) << messages.join("|").toStdString();
  EXPECT_EQ(dm->tblMain->FieldByName("Index")->AsInteger(), before);
  const QList<QStringList> rows = ReadCsvWithPython(p.FileName);
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], QStringList({"Email", "Name", "BounceCount"}));
  EXPECT_TRUE(rows.contains(QStringList({"ann@example.com", "Ann \"A\" <Lee>", "3"})));

  p = Params("g.html", {"Email", "Comments"});
  p.Title = "Grid";
  ASSERT_TRUE(ExportDatasetToFile(*dm->tblMain, p));
  const QString page = QString::fromUtf8(Bytes(p.FileName));
  EXPECT_NE(page.indexOf("<TD><A HREF=\"mailto:ann@example.com\">ann@example.com</A></TD><TD>one<BR>two</TD>"), -1)
      << page.toStdString();

  p = Params("g.xlsx", {"Email", "BounceCount"});
  p.Title = "Grid";
  ASSERT_TRUE(ExportDatasetToFile(*dm->tblMain, p));
  bool ok = false;
  const QString out = RunSystemPython(
      "import openpyxl, sys\nws = openpyxl.load_workbook(sys.argv[1])['Grid']\n"
      "print(';'.join(type(c.value).__name__ + '=' + str(c.value) for row in ws.iter_rows() for c in row))\n",
      {p.FileName}, &ok);
  ASSERT_TRUE(ok) << out.toStdString();
  EXPECT_NE(out.indexOf("str=ann@example.com;int=3"), -1) << out.toStdString();
}

TEST_F(DatasetExportTest, AnAddressListAndACancelledRun) {
  TDatasetExportParams p = Params("a.csv", {});
  p.EmailField = "Email";
  p.NameField = "FullName";
  ASSERT_TRUE(ExportDatasetToFile(*dm->tblMain, p));
  const QByteArray csv = Bytes(p.FileName);
  EXPECT_NE(csv.indexOf("\"Ann \"\"A\"\" <Lee> <ann@example.com>\"\r\n"), -1) << csv.constData();
  EXPECT_NE(csv.indexOf("\r\nbob@example.com\r\n"), -1) << csv.constData();

  p.FileName = File("c.csv");
  p.Progress = [](TDataSet&, int Number, bool& Cancel, int) { Cancel = Number == 1; };
  EXPECT_FALSE(ExportDatasetToFile(*dm->tblMain, p));
  EXPECT_FALSE(QFile::exists(p.FileName));
}

}  // namespace
}  // namespace qvt::test
