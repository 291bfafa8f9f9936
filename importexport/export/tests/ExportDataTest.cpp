#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfWriter>
#include <QTextDocument>

#include "foundation/DateRoutines.h"
#include "foundation/DateTimeText.h"
#include "importexport/export/MemberExportRow.h"
#include "importexport/export/dmExportData.h"
#include "memberdb/CustomFields.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/RecordWrites.h"
#include "memberdb/dmML.h"
#include "memberdb/tests/ListCommandsFixture.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/PythonCsv.h"
#include "testsupport/PythonRun.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

class ExportDataTest : public ListCommandsTest {
protected:
  void SetUp() override {
    ListCommandsTest::SetUp();
    services.IsVantrelAddress = [this](const QString& e) { return !allowMaker && e.endsWith("@maker.example"); };
    services.AbortRequested = [this] { return abortAfter >= 0 && ++progressCalls > abortAfter; };
    services.ExcelAuthor = "Export Test";
  }
  void Set(int id, const char* field, const QVariant& value) {
    ASSERT_TRUE(Position(id));
    EditRecord(*dm->tblMain, [&](TLORNEXTable& m) { m.FieldByName(field)->SetAsVariant(value); });
  }
  void SetDate(int id, const char* field, TDateTime value) {
    ASSERT_TRUE(Position(id));
    EditRecord(*dm->tblMain, [&](TLORNEXTable& m) { SetDateTimeField(m, field, value); });
  }
  QString File(const char* name) { return QString::fromStdString(dir.file(name)); }
  bool Export(const QString& file, QSet<int> fields = {}, const QString& delimiter = QString()) {
    params.FileName = file;
    params.Fields = fields;
    params.Delimiter = delimiter;
    return ExportDataToFile(*dm, services, params, &error);
  }
  QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Every member with quotes, commas, line breaks, several scripts and a
  // custom value; members alternate between Sports and Art. One transaction
  // instead of several commits a member: the members only prepare a test.
  QList<int> Population(int n) {
    EXPECT_GT(CreateCustomField(*dm, "Shirt", cftText, QString()), 0);
    QList<int> ids;
    dm->StartTransaction();
    for (int i = 0; i < n; ++i) {
      const int id = Member(QStringLiteral("m%1@example.com").arg(i), {i % 2 ? art : sports});
      ids << id;
      EXPECT_TRUE(Position(id));
      EditRecord(*dm->tblMain, [&](TLORNEXTable& m) {
        m.FieldByName("FullName")->SetAsString(QStringLiteral("Zoë \"Z%1\", Ωμέγα 日本").arg(i));
        m.FieldByName("Address")->SetAsString(QStringLiteral("Street %1\r\nFlat, 2").arg(i));
        m.FieldByName("Comments")->SetAsString(i % 3 ? QStringLiteral("=1+1") : QStringLiteral("line\nnext"));
        m.FieldByName("BounceCount")->SetAsInteger(i % 5);
        SetDateTimeField(m, "RecordDate", EncodeDateTime(QDate(2024, 1, 1).addDays(i % 300), QTime(9, 15)));
      });
      EXPECT_TRUE(Position(id));
      SetCurrentMemberCustomField(*dm, "Shirt", QStringLiteral("L, \"tall\" %1").arg(i));
    }
    dm->CommitTransaction();
    return ids;
  }

  TempDir dir;
  TExportDataServices services;
  TExportDataParams params;
  QString error;
  bool allowMaker = false;
  int abortAfter = -1, progressCalls = 0;
};

TEST_F(ExportDataTest, CsvOfAThousandMembersReadsBackFieldByField) {
  const QList<int> ids = Population(1000);
  const QString file = File("members.csv");
  ASSERT_TRUE(Export(file)) << error.toStdString();
  const QList<QStringList> rows = ReadCsvWithPython(file);
  ASSERT_EQ(rows.size(), 1001);
  const QStringList& h = rows[0];
  EXPECT_EQ(h.mid(0, 3), QStringList({"Member ID", "E-mail", "Group"}));
  EXPECT_EQ(h.indexOf("Shirt"), 22);
  EXPECT_EQ(h.last(), "Last Reminder");
  for (int i = 0; i < 1000; ++i) {
    const QStringList& r = rows[i + 1];
    ASSERT_EQ(r.size(), h.size()) << i;
    EXPECT_EQ(r[0], QStringLiteral("UID%1").arg(ids[i]));
    EXPECT_EQ(r[1], QStringLiteral("m%1@example.com").arg(i));
    EXPECT_EQ(r[2], i % 2 ? "Art" : "Sports");
    EXPECT_EQ(r[h.indexOf("Full Name")], QStringLiteral("Zoë \"Z%1\", Ωμέγα 日本").arg(i));
    EXPECT_EQ(r[h.indexOf("Address")], QStringLiteral("Street %1|Flat, 2").arg(i));
    EXPECT_EQ(r[h.indexOf("Notes")], i % 3 ? "'=1+1" : "line|next");
    EXPECT_EQ(r[h.indexOf("Shirt")], QStringLiteral("L, \"tall\" %1").arg(i));
    EXPECT_EQ(r[h.indexOf("Bounce Count")], QString::number(i % 5));
    EXPECT_EQ(r[h.indexOf("Join Date")], DateTimeToText(EncodeDateTime(QDate(2024, 1, 1).addDays(i % 300), QTime(9, 15))));
    if (HasFailure()) break;
  }

  // Only the e-mail field: bare addresses, one a line.
  ASSERT_TRUE(Export(file, {efEmail})) << error.toStdString();
  const QList<QByteArray> lines = Bytes(file).split('\n');
  EXPECT_EQ(lines[0], "E-mail\r");
  EXPECT_EQ(lines[1], "m0@example.com\r");
  EXPECT_EQ(lines.size(), 1002);
}

TEST_F(ExportDataTest, XlsxKeepsDatesCountsAndGuardsNothingButWritesStrings) {
  const int ann = Member("ann@example.com", {sports});
  Set(ann, "FullName", "=1+1");
  Set(ann, "Phone", "+44 20");
  Set(ann, "City", "-x");
  Set(ann, "Company", "@x");
  Set(ann, "BounceCount", 4);
  SetDate(ann, "Birthday", EncodeDateTime(QDate(1980, 12, 24)));
  SetDate(ann, "RecordDate", EncodeDateTime(QDate(2024, 3, 5), QTime(14, 30)));
  const QString file = File("members.xlsx");
  ASSERT_TRUE(Export(file)) << error.toStdString();
  bool ok = false;
  const QString out = RunSystemPython(
      "import openpyxl, json, sys\n"
      "wb = openpyxl.load_workbook(sys.argv[1])\n"
      "ws = wb['Export']\n"
      "h = [c.value for c in ws[1]]\n"
      "r = {h[i]: [type(c.value).__name__, str(c.value), c.data_type] for i, c in enumerate(ws[2])}\n"
      "print(json.dumps({'author': wb.properties.creator, 'row': r}))\n",
      {file}, &ok);
  ASSERT_TRUE(ok) << out.toStdString();
  const QJsonObject o = QJsonDocument::fromJson(out.toUtf8()).object();
  EXPECT_EQ(o["author"].toString(), "Export Test");
  const QJsonObject r = o["row"].toObject();
  for (const char* heading : {"Full Name", "Phone", "City", "Company"})
    EXPECT_EQ(r[heading].toArray()[2].toString(), "s") << heading;
  EXPECT_EQ(r["Full Name"].toArray()[1].toString(), "=1+1");
  EXPECT_EQ(r["Phone"].toArray()[1].toString(), "+44 20");
  EXPECT_EQ(r["Bounce Count"].toArray()[0].toString(), "int");
  EXPECT_EQ(r["Birthday"].toArray()[0].toString(), "datetime");
  EXPECT_EQ(r["Birthday"].toArray()[1].toString(), "1980-12-24 00:00:00");
  EXPECT_EQ(r["Join Date"].toArray()[1].toString(), "2024-03-05 14:30:00");

  // The same values in CSV come out guarded.
  const QString csv = File("members.csv");
  ASSERT_TRUE(Export(csv, {efFullName, efPhone, efCity, efCompany}));
  const QList<QStringList> rows = ReadCsvWithPython(csv);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1], QStringList({"'=1+1", "'@x", "'-x", "'+44 20"}));
}

TEST_F(ExportDataTest, DocumentFormatsCarryTheRows) {
  const int ann = Member("ann@example.com", {sports});
  Set(ann, "FullName", "Ann <Lee>");
  Member("bob@example.com", {art});
  bool ok = false;
  ASSERT_TRUE(Export(File("m.pdf"), {efEmail, efFullName, efGroups})) << error.toStdString();
  const QString pdf = RunProgramOutput("pdftotext", {File("m.pdf"), "-"}, &ok);
  EXPECT_NE(pdf.indexOf("ann@example.com"), -1) << pdf.toStdString();
  EXPECT_NE(pdf.indexOf("E-mail"), -1);
  ASSERT_TRUE(Export(File("m.rtf"))) << error.toStdString();
  const QString rtf = RunProgramOutput("pandoc", {"-f", "rtf", "-t", "plain", File("m.rtf")}, &ok);
  EXPECT_NE(rtf.indexOf("Ann <Lee>"), -1) << rtf.toStdString();
  ASSERT_TRUE(Export(File("m.xml"), {efMemberID, efEmail})) << error.toStdString();
  const QByteArray xml = Bytes(File("m.xml"));
  EXPECT_NE(xml.indexOf(QStringLiteral("<ROW Field=\"Member ID\">%1</ROW>").arg(ann).toUtf8()), -1) << xml.constData();
  ASSERT_TRUE(Export(File("m.xls"))) << error.toStdString();
  EXPECT_TRUE(Bytes(File("m.xls")).startsWith("\xD0\xCF\x11\xE0"));
}

TEST_F(ExportDataTest, HtmlTableEscapesLinksAndHasNoSeparators) {
  const int ann = Member("ann@example.com", {sports});
  Set(ann, "FullName", "<b>&");
  Member("staff@maker.example", {sports});
  const QString file = File("m.html");
  params.Title = "Members";
  ASSERT_TRUE(Export(file, {efEmail, efFullName})) << error.toStdString();
  const QString page = QString::fromUtf8(Bytes(file));
  EXPECT_NE(page.indexOf("<TD><A HREF=\"mailto:ann@example.com\">ann@example.com</A></TD><TD>&lt;b&gt;&amp;</TD>"), -1)
      << page.toStdString();
  EXPECT_EQ(page.indexOf("maker.example"), -1);
  bool ok = false;
  const QString text = RunSystemPython(
      "import sys, html.parser\n"
      "class P(html.parser.HTMLParser):\n"
      "    def __init__(s):\n"
      "        super().__init__(); s.cells = []\n"
      "    def handle_data(s, d):\n"
      "        if d.strip(): s.cells.append(d)\n"
      "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print('|'.join(p.cells))\n",
      {file}, &ok);
  ASSERT_TRUE(ok) << text.toStdString();
  EXPECT_EQ(text.trimmed(), "Members|Members|E-mail|Full Name|ann@example.com|<b>&");

  allowMaker = true;
  {
    QFile css(File("HtmlCss.txt"));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("<STYLE>\r\nTD { color: red }\r\n</STYLE>\r\n");
  }
  services.ProgramFolder = QString::fromStdString(dir.path().string());
  ASSERT_TRUE(Export(file, {efEmail}));
  EXPECT_NE(Bytes(file).indexOf("staff@maker.example"), -1);
  EXPECT_NE(Bytes(file).indexOf("<TITLE>Members</TITLE>\n<STYLE>\nTD { color: red }\n</STYLE>\n</HEAD>"), -1)
      << Bytes(file).constData();
}

TEST_F(ExportDataTest, ContactsSheetHasItsTitleBlockAndCards) {
  const int ann = Member("ann@example.com", {sports});
  Set(ann, "FullName", "Ann & Co");
  Set(ann, "City", "Springfield");
  params.Title = "Contacts";
  params.ContactSheet = true;
  const QString file = File("c.html");
  ASSERT_TRUE(Export(file)) << error.toStdString();
  const QString page = QString::fromUtf8(Bytes(file));
  EXPECT_NE(page.indexOf("     <H2>Contacts</H2><BR>\n<HR>\n<B>Ann &amp; Co</B><BR>\nSpringfield<BR>\n"), -1)
      << page.toStdString();
  EXPECT_NE(page.indexOf("Email: <A HREF=\"mailto:ann@example.com\">ann@example.com</A><BR>"), -1);
  EXPECT_NE(page.indexOf("Membership: Sports<BR>"), -1);
}

TEST_F(ExportDataTest, GroupExportTitlesAndFillsTheGroupJoinDate) {
  const int ann = Member("ann@example.com", {sports, art});
  const TDateTime joined = EncodeDateTime(QDate(2023, 6, 7), QTime(8, 0));
  SetMemberGroupJoinDate(*dm, ann, art, joined);
  params.GroupID = art;
  const QString file = File("g.csv");
  ASSERT_TRUE(Export(file, {efEmail, efJoinDate, efStatistics})) << error.toStdString();
  const QList<QStringList> rows = ReadCsvWithPython(file);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][1], "Group Join Date");
  EXPECT_EQ(rows[0].last(), "Last Group Reminder");
  EXPECT_EQ(rows[1][1], DateTimeToText(joined));
}

TEST_F(ExportDataTest, GroupNameAndMemberIDsLimitTheRows) {
  const int ann = Member("ann@example.com", {sports});
  const int bob = Member("bob@example.com", {art});
  Member("cy@example.com", {art});
  const QString file = File("l.csv");
  params.GroupName = "ART";
  ASSERT_TRUE(Export(file, {efEmail}));
  EXPECT_EQ(Bytes(file), "E-mail\r\nbob@example.com\r\ncy@example.com\r\n");
  params.GroupName.clear();
  params.UseMemberIDs = true;
  params.MemberIDs = {bob, ann};
  ASSERT_TRUE(Export(file, {efEmail}));
  EXPECT_EQ(Bytes(file), "E-mail\r\nann@example.com\r\nbob@example.com\r\n");
}

TEST_F(ExportDataTest, TheDisplayedMembersAreThoseOfTheTablesFilterWhichStays) {
  const int ann = Member("ann@example.com", {sports});
  const int bob = Member("bob@example.com", {art});
  Set(ann, "City", "Oslo");
  Set(bob, "City", "Rome");
  TLORNEXTable& m = *dm->tblMain;
  m.SetFilter("\"City\"='Oslo'");
  m.SetFiltered(true);
  m.First();
  const QString file = File("d.csv");
  params.KeepDisplayed = true;
  ASSERT_TRUE(Export(file, {efEmail})) << error.toStdString();
  EXPECT_EQ(Bytes(file), "E-mail\r\nann@example.com\r\n");
  EXPECT_TRUE(m.Filtered());
  EXPECT_EQ(m.FieldByName("Index")->AsInteger(), ann);
  params.KeepDisplayed = false;
  ASSERT_TRUE(Export(file, {efEmail}));
  EXPECT_EQ(Bytes(file), "E-mail\r\nann@example.com\r\nbob@example.com\r\n");
  EXPECT_TRUE(m.Filtered());
}

TEST_F(ExportDataTest, TabsForTextFilesAndRefusedFormats) {
  const int ann = Member("ann@example.com", {sports});
  Set(ann, "FullName", "Ann, Lee");
  const QString file = File("t.txt");
  ASSERT_TRUE(Export(file, {efEmail, efFullName}, "\t"));
  EXPECT_EQ(Bytes(file), "E-mail\tFull Name\r\nann@example.com\tAnn, Lee\r\n");

  params.ShowMessages = true;
  messages.clear();
  EXPECT_FALSE(Export(File("x.mdb")));
  EXPECT_FALSE(Export(File("x.doc")));
  EXPECT_EQ(messages, QStringList({"Access databases (.mdb) cannot be written on this system.",
                                   "Word 97 documents (.doc) cannot be written on this system; choose .rtf or .odt."}));
  EXPECT_FALSE(QFileInfo::exists(File("x.mdb")));
  EXPECT_FALSE(QFileInfo::exists(File("x.doc")));
}

TEST_F(ExportDataTest, AnAbortLeavesNoFileAndTheOldOneUnchanged) {
  Member("ann@example.com", {sports});
  Member("bob@example.com", {sports});
  const QString csv = File("old.csv");
  {
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old contents\n");
  }
  abortAfter = 1;
  EXPECT_FALSE(Export(csv));
  EXPECT_EQ(error, "Cancelled");
  EXPECT_EQ(Bytes(csv), "old contents\n");
  progressCalls = 0;
  EXPECT_FALSE(Export(File("new.html")));
  EXPECT_FALSE(QFileInfo::exists(File("new.html")));
  EXPECT_EQ(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files), QStringList({"old.csv"}));
}

TEST_F(ExportDataTest, NoMembersGiveTheirMessage) {
  params.ShowMessages = true;
  messages.clear();
  EXPECT_FALSE(Export(File("e.csv")));
  EXPECT_EQ(error, "No recipients to export");
  EXPECT_EQ(messages, QStringList({"There are no members to export."}));
}

// A suite of its own, as it takes seconds under the sanitizers: the XLS
// limit needs more than 65,536 members to reach.
class ExportDataRowLimitTest : public ExportDataTest {};

TEST_F(ExportDataRowLimitTest, SeventyThousandMembersAreTooManyForXls) {
  TLORNEXTable& m = *dm->tblMain;
  dm->StartTransaction();
  for (int i = 0; i < 70000; ++i) {
    m.Append();
    m.FieldByName("Email")->SetAsString(QStringLiteral("x%1@example.com").arg(i));
    m.Post();
  }
  dm->CommitTransaction();
  params.ShowMessages = true;
  messages.clear();
  EXPECT_FALSE(Export(File("big.xls")));
  EXPECT_EQ(messages, QStringList({"Cannot write to XLS file. Excel 2003 format supports a maximum of 65536 rows."}));
  EXPECT_FALSE(QFileInfo::exists(File("big.xls")));
}

TEST_F(ExportDataTest, PrintingATableAndAContactsSheetWithTheirProgressTexts) {
  const int ann = Member("ann@example.com", {sports});
  Set(ann, "FullName", "Ann Lee");
  QStringList progress;
  services.Progress = [&](const QString& Title, const QString& Text, int Position, int Count) {
    progress << QStringLiteral("%1/%2/%3/%4").arg(Title, Text).arg(Position).arg(Count);
  };
  const QString pdf = File("print.pdf");
  QTextDocument output;
  for (bool sheet : {false, true}) {
    QPdfWriter printer(pdf);
    params.Printer = &printer;
    params.Output = &output;
    params.Title = "Our Members";
    params.ContactSheet = sheet;
    ASSERT_TRUE(Export(QString(), {efEmail, efFullName})) << error.toStdString();
  }
  EXPECT_EQ(progress, QStringList({"Printing Records/Printing record for ann@example.com/1/1",
                                   "Printing Records/Printing record for ann@example.com/1/1"}));
  EXPECT_NE(output.toPlainText().indexOf("Ann Lee"), -1);
  bool ok = false;
  const QString text = RunProgramOutput("pdftotext", {pdf, "-"}, &ok);
  ASSERT_TRUE(ok);
  EXPECT_NE(text.indexOf("Our Members"), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("Email: ann@example.com"), -1) << text.toStdString();

  progress.clear();
  params.Printer = nullptr;
  params.UseMemberIDs = true;
  params.MemberIDs = {ann};
  ASSERT_TRUE(Export(File("p.csv"), {efEmail}));
  params.UseMemberIDs = false;
  params.Backup = true;
  ASSERT_TRUE(Export(File("p.csv"), {efEmail}));
  EXPECT_EQ(progress, QStringList({"Processing Records/Checking record for ann@example.com/1/1",
                                   "Backing Up Records/Backing up record for ann@example.com/1/1"}));
}

TEST_F(ExportDataTest, TheOlderWorkbookExportWritesTheMemberIDAsANumber) {
  const int ann = Member("ann@example.com", {sports});
  services.UseOlderExcelExport = true;
  const QString file = File("old.xlsx");
  ASSERT_TRUE(Export(file, {efMemberID, efEmail})) << error.toStdString();
  bool ok = false;
  const QString out = RunSystemPython(
      "import openpyxl, sys\nws = openpyxl.load_workbook(sys.argv[1])['Export']\n"
      "print(';'.join(type(c.value).__name__ + '=' + str(c.value) for row in ws.iter_rows() for c in row))\n",
      {file}, &ok);
  ASSERT_TRUE(ok) << out.toStdString();
  EXPECT_EQ(out.trimmed(), QStringLiteral("str=Member ID;str=E-mail;int=%1;str=ann@example.com").arg(ann));
}

TEST_F(ExportDataTest, ContactCardOfTheCurrentMember) {
  const int ann = Member("ann@example.com", {sports});
  Set(ann, "FullName", "Ann <Lee>");
  ASSERT_TRUE(CreateCustomField(*dm, "Shirt", cftText, QString()) > 0);
  ASSERT_TRUE(Position(ann));
  SetCurrentMemberCustomField(*dm, "Shirt", "XL");
  ASSERT_TRUE(Position(ann));
  const QString page = BuildCurrentMemberContactCard(*dm, QString());
  EXPECT_TRUE(page.startsWith("<HTML>\n<HEAD>\n<TITLE>Contact Card</TITLE>\n</HEAD>\n<BODY>\n<B>Ann &lt;Lee&gt;</B><BR>\n"))
      << page.toStdString();
  EXPECT_NE(page.indexOf("Email: ann@example.com<BR>"), -1);
  EXPECT_NE(page.indexOf("Shirt: XL<BR>"), -1);
  EXPECT_TRUE(page.endsWith("</BODY></HTML>\n"));
}

}  // namespace
}  // namespace qvt::test
