/*
 * Checks the page geometry, the style settings and the PDF writer underneath the reports. The
 * geometry tests compare computed sizes with fixed numbers, and the style test reopens one
 * settings file several times under a clock it controls. The ReportFileTest cases write a real PDF
 * into a temporary folder and read it back as text, document fields or pixels through the poppler
 * tools, which must be installed. Message boxes go to a hook that records their text, so a failing
 * report can be checked without a window.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramSettings.h"
#include "foundation/UserMessages.h"
#include "importexport/reports/ReportDocument.h"
#include "importexport/reports/tests/PdfProbe.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

QString Q(const std::string& S) { return QString::fromStdString(S); }

// The first three fields are the page format given to InitPDFPage, the others the dots expected
// from it. Left, Right and Bottom are derived from Margin in the test.
struct TGeometryCase {
  bool A4;
  int Dpi;
  bool Scale;
  int Width, Height, Margin, Top;
};

TEST(ReportPage, GeometryByFormatResolutionAndScaling) {
  // Letter at 300 dpi is 8.5 x 300 = 2550 dots wide. Without scaling the page is measured at 96
  // dpi: 2550 x 96 / 300 = 816, and for A4 at 150 dpi 1240 x 96 / 150 = 793.6, rounded to 794.
  const TGeometryCase cases[] = {
      {false, 300, true, 2550, 3300, 167, 83},
      {false, 300, false, 816, 1056, 53, 27},
      {true, 300, true, 2479, 3508, 167, 83},
      {true, 150, true, 1240, 1754, 83, 42},
      {true, 150, false, 794, 1123, 53, 27},
  };
  for (const TGeometryCase& c : cases) {
    SCOPED_TRACE(QStringLiteral("A4 %1, %2 dpi, scale %3").arg(c.A4).arg(c.Dpi).arg(c.Scale).toStdString());
    const TReportPage page = InitPDFPage({c.A4, c.Dpi, c.Scale}, 9);
    EXPECT_EQ(page.Width, c.Width);
    EXPECT_EQ(page.Height, c.Height);
    EXPECT_EQ(page.Margin, c.Margin);
    EXPECT_EQ(page.Left, c.Margin);
    EXPECT_EQ(page.Right, c.Width - c.Margin);
    EXPECT_EQ(page.Bottom, c.Height - c.Margin);
    EXPECT_EQ(page.Top, c.Top);
    EXPECT_EQ(page.TextSize, 9);
  }
}

TEST(ReportPage, ScaleWithPercentAndBoundedResolution) {
  // 72 units make one inch, so they come out as the resolution itself; 80 percent of 300 is 240.
  // Unscaled, the 300 has no effect and the inch is 96 dots.
  EXPECT_EQ(ReportScale({false, 300, true}, 72), 300);
  EXPECT_EQ(ReportScale({false, 300, true}, 72, 80), 240);
  EXPECT_EQ(ReportScale({false, 300, false}, 72), 96);
  // A damaged setting cannot size a page of millions of dots.
  EXPECT_EQ(GetReportPageSize({false, 2000000, true}), GetReportPageSize({false, 10000, true}));
  TReportSettings s;
  // The lower bound: a resolution of 0 is raised to 10, so the page keeps a size.
  s.Resolution_DPI = 0;
  EXPECT_EQ(ReportPageFormatOf(s).Resolution, 10);
}

TEST(ReportPage, InitLogsResolutionAndBothPageSizes) {
  QStringList log;
  SetDebugLogListenerForTests([&](const QString& Tag, const QString& Text) { log << Tag + ": " + Text; });
  InitPDFPage({false, 300, false}, 9, 96);
  // The listener holds a reference to the local log, so it has to be removed before the test
  // returns.
  SetDebugLogListenerForTests({});
  EXPECT_EQ(log, QStringList({"InitPDFPage: DPI: 300 (96)", "InitPDFPage: Page: 2550 x 3300",
                              "InitPDFPage: Adj. Page: 816 x 1056"}));
}

// Each block opens the file anew, so what it reads has been through the disk and not just through
// the memory of the earlier object.
TEST(ReportStyle, DefaultsWrittenOnceADayAndValuesRead) {
  TempDir dir;
  const QString file = Q(dir.file("Settings.ini"));
  ScopedFixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
  {
    TMemIniFile ini(file);
    // One colour by name, one valid size and one unreadable colour; the keys left out must come
    // back as defaults.
    ini.WriteString("Style", "ReportHeadingFontColor", "clRed");
    ini.WriteString("Style", "ReportTextFontSizeBig", "12");
    ini.WriteString("Style", "ReportLineColor", "not a colour");
    ini.UpdateFile();
  }
  const QString stamp = ReportStyleStamp(CurrentDate(), "Club", 42);
  EXPECT_EQ(stamp, DateToShortText(CurrentDate()) + " (Club, 42)");
  {
    TMemIniFile ini(file);
    const TPDFReportStyle style = LoadReportStyle(ini, stamp);
    EXPECT_EQ(style.ReportHeadingFontColor, clRed);
    EXPECT_EQ(style.ReportTextFontSizeBig, 12);
    EXPECT_EQ(style.ReportLineColor, 12632256);
    EXPECT_EQ(style.ReportTextFontName, "Arial");
  }
  {
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString("Style", "ReportLastCreatedDate", ""), stamp);
    // Twelve style values and the stamp.
    EXPECT_EQ(ini.ReadSection("Style").size(), 13);
    // The unreadable text has been overwritten with the default 12632256, which is stored by its
    // colour name.
    EXPECT_EQ(ini.ReadString("Style", "ReportLineColor", ""), "clSilver");
    EXPECT_EQ(ini.ReadString("Style", "ReportSubHeadingFontColor", ""), "clGray");
    EXPECT_EQ(ini.ReadString("Style", "ReportHeadingFontColor", ""), "clRed");
    EXPECT_EQ(ini.ReadString("Style", "ReportHeadingFontName", ""), "Tahoma");
    // A key removed the same day stays away ...
    ini.DeleteKey("Style", "ReportTextFontName");
    ini.UpdateFile();
  }
  {
    TMemIniFile ini(file);
    // Date, name and count are unchanged, so the stamp matches and nothing is written; a load that
    // always wrote would bring the deleted key back.
    LoadReportStyle(ini, ReportStyleStamp(CurrentDate(), "Club", 42));
    EXPECT_FALSE(ini.ValueExists("Style", "ReportTextFontName"));
  }
  // ... and returns the next day.
  clock.Set(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
  {
    TMemIniFile ini(file);
    LoadReportStyle(ini, ReportStyleStamp(CurrentDate(), "Club", 42));
    EXPECT_EQ(ini.ReadString("Style", "ReportTextFontName", ""), "Arial");
    EXPECT_EQ(ini.ReadString("Style", "ReportLastCreatedDate", ""), ReportStyleStamp(CurrentDate(), "Club", 42));
  }
}

// A report written by the test: what the box said, and the file.
class ReportFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Stands in for the message box: it records the text and answers OK at once, so a failing
    // report does not wait for a user.
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxes << Text;
      return TMessageAnswer::OK;
    });
    job.FileName = File("report.pdf");
    job.Format = {false, 150, true};
    job.Information = InitializePDFPrinter("The Title", "The Subject", true, "Ann Author", TReportSettings{});
  }
  void TearDown() override {
    SetUserMessageHook({});
    if (!readOnly.isEmpty()) {
      // The immutable flag has to go first, since it blocks the chmod as well; with either left in
      // place the temporary folder could not be emptied.
      if (geteuid() == 0) QProcess::execute("chattr", {"-i", readOnly});
      chmod(QFile::encodeName(readOnly).constData(), 0755);
    }
  }
  QString File(const QString& Name) const { return Q(dir.file(Name.toStdString())); }
  // A folder no file can be made in; false when this machine cannot make one.
  bool MakeReadOnly(const QString& Folder) {
    // Stored before anything is changed, so TearDown undoes the change even when a later step here
    // fails.
    readOnly = Folder;
    chmod(QFile::encodeName(Folder).constData(), 0555);
    // Root is not held back by permission bits, so it needs the immutable flag, which some file
    // systems do not support.
    if (geteuid() == 0 && QProcess::execute("chattr", {"+i", Folder}) != 0) return false;
    // Tries a real write instead of relying on the two calls above.
    QFile probe(Folder + "/probe");
    return !probe.open(QIODevice::WriteOnly);
  }

  TempDir dir;
  TReportJob job;
  QStringList boxes;
  QString readOnly;
};

TEST_F(ReportFileTest, CountRowsShowTheirPercentages) {
  // Percentages at the edges: 99.5% must not show as 100%, and 0.1% must show as 1%, not 0%. Only
  // a count of zero shows 0% and only a full count 100%.
  const struct {
    qint64 Count, Total;
    const char* Shown;
  } rows[] = {{199, 200, "99%"}, {1, 1000, "1%"}, {0, 1000, "0%"}, {200, 200, "100%"}};
  ASSERT_TRUE(WritePdfReport(job, kGroupReportFailure, [&](TReportCanvas& Canvas) {
    Canvas.UseBodySectionFont();
    int n = 0;
    for (const auto& r : rows) Canvas.DrawReportCountRow(QStringLiteral("Row%1").arg(n++), r.Count, r.Total, true);
  }));
  const QStringList lines = PdfText(job.FileName).split(u'\n');
  for (int n = 0; n < 4; ++n) {
    const QStringList line = lines.filter(QStringLiteral("Row%1").arg(n));
    ASSERT_EQ(line.size(), 1) << n;
    // The layout text pads its columns with blanks; simplified() reduces each run to one, so the
    // line can be compared whole.
    EXPECT_EQ(line.first().simplified(),
              QStringLiteral("Row%1 %2 %3").arg(n).arg(QLocale().toString(rows[n].Count)).arg(rows[n].Shown));
  }
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ReportFileTest, DocumentInformationAndPlainTexts) {
  ASSERT_TRUE(WritePdfReport(job, kGroupReportFailure, [](TReportCanvas& Canvas) {
    // Markup and entities must reach the page as typed: text taken as HTML would lose the tags and
    // turn &amp; into a single character.
    Canvas.DrawReportHeading("<b>Heading</b> &amp;", "sub", true);
    TReportRow row;
    row.Label = "<i>label</i>";
    row.Value = "Ünïcode <br> value";
    Canvas.DrawReportRow(row);
  }));
  const QMap<QString, QString> info = PdfInfo(job.FileName);
  EXPECT_EQ(info.value("Title"), "The Title");
  EXPECT_EQ(info.value("Author"), "Ann Author");
  EXPECT_EQ(info.value("Subject"), "The Subject");
  EXPECT_EQ(info.value("Producer"), "Ann Author");
  EXPECT_EQ(info.value("Pages"), "1");
  const QString text = PdfText(job.FileName);
  EXPECT_TRUE(text.contains("<b>Heading</b> &amp;")) << text.toStdString();
  EXPECT_TRUE(text.contains("<i>label</i>"));
  EXPECT_TRUE(text.contains("Ünïcode <br> value"));
}

TEST_F(ReportFileTest, ReportAuthorSettingReplacesTheAuthor) {
  TReportSettings s;
  s.ReportAuthor = "Setting Author";
  job.Information = InitializePDFPrinter("T", "S", true, "Ann Author", s);
  EXPECT_EQ(job.Information.Author, "Setting Author");
  EXPECT_EQ(job.Information.Producer, "Setting Author");
  // With false as the third argument only the title is filled in, even though the settings name an
  // author.
  const TPdfDocumentInformation titleOnly = InitializePDFPrinter("T", "S", false, "Ann", s);
  EXPECT_EQ(titleOnly.Title, "T");
  EXPECT_TRUE(titleOnly.Author.isEmpty() && titleOnly.Subject.isEmpty() && titleOnly.Producer.isEmpty());
}

TEST_F(ReportFileTest, HeadingAndRuleColoursAtTheirPlaces) {
  // Drawing and rendering both use 100 dpi, so a canvas position is also a pixel position in the
  // rendered image.
  job.Format = {false, 100, true};
  int headingTop = 0, ruleY = 0;
  ASSERT_TRUE(WritePdfReport(job, kGroupReportFailure, [&](TReportCanvas& Canvas) {
    headingTop = Canvas.Y();
    Canvas.DrawReportHeading("HHHHHHHH", QString(), false);
    ruleY = Canvas.Y();
    Canvas.DrawReportLine();
  }));
  const QImage page = RenderPdfPage(job.FileName, 1, 100);
  ASSERT_FALSE(page.isNull());
  const TReportPage model = InitPDFPage(job.Format, 9);
  EXPECT_EQ(page.size(), QSize(model.Width, model.Height));
  // The heading colour inside the heading's band, the rule colour on the rule.
  const QColor heading = ReportColor(TPDFReportStyle().ReportHeadingFontColor);
  // Looks for one exact match, because the edges of letters are blended with the paper and only
  // their insides carry the pure colour.
  bool headingSeen = false;
  for (int y = headingTop; y < ruleY && !headingSeen; ++y)
    for (int x = model.Left; x < model.Left + 300 && !headingSeen; ++x) headingSeen = page.pixelColor(x, y) == heading;
  EXPECT_TRUE(headingSeen);
  const QColor rule = ReportColor(TPDFReportStyle().ReportLineColor);
  bool ruleSeen = false;
  // Allows one pixel either way for rounding in the renderer.
  for (int y = ruleY - 1; y <= ruleY + 1; ++y) ruleSeen = ruleSeen || page.pixelColor(model.Width / 2, y) == rule;
  EXPECT_TRUE(ruleSeen);
  EXPECT_EQ(page.pixelColor(model.Width / 2, ruleY + 20), QColor(Qt::white));
}

TEST_F(ReportFileTest, FailedRunShowsTheBoxAndKeepsTheEarlierFile) {
  QDir().mkpath(File("ro"));
  job.FileName = File("ro/report.pdf");
  {
    QFile earlier(job.FileName);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
  }
  // A run that raises half-way.
  EXPECT_FALSE(WritePdfReport(job, kMemberReportFailure, [](TReportCanvas& Canvas) {
    Canvas.DrawReportHeading("Half", QString(), true);
    throw std::runtime_error("drawing failed");
  }));
  EXPECT_EQ(boxes, QStringList{kMemberReportFailure});
  // Has to follow the creation of the earlier file, which could not be made in a locked folder.
  if (!MakeReadOnly(File("ro"))) GTEST_SKIP() << "no read-only folder can be made here";
  EXPECT_FALSE(WritePdfReport(job, kSendingReportFailure, [](TReportCanvas& Canvas) {
    Canvas.DrawReportHeading("Whole", QString(), true);
  }));
  EXPECT_EQ(boxes.last(), kSendingReportFailure);
  EXPECT_TRUE(boxes.last().startsWith("Could not create sending report!\r\n\r\nEnsure the document"));
  QFile earlier(job.FileName);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), "earlier");
  // Hidden files are counted too, so a temporary file left beside the report would make this 2.
  EXPECT_EQ(QDir(File("ro")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace
