/*
 * Writes whole sending, group and member reports from sources held in memory and checks the text
 * and page count of the resulting PDF. Each source returns fixed, countable rows and charts of one
 * plain colour, so an expected number follows directly from the list sizes and the settings of the
 * test. Pages are told apart by splitting the extracted text at form feeds. One test draws on an
 * image instead, to check the list on a canvas that has a single page.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "foundation/ProgramSettings.h"
#include "foundation/UserMessages.h"
#include "importexport/reports/GroupReport.h"
#include "importexport/reports/MemberReport.h"
#include "importexport/reports/SendingReport.h"
#include "importexport/reports/tests/PdfProbe.h"
#include "testsupport/FixedClock.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

// A chart of one colour, so the page shows where it went.
TReportChart SolidChart(QColor Color) {
  // Captures the colour by value, because the chart is called after SolidChart has returned.
  return [Color](const QSize& Size, int) {
    QImage image(Size, QImage::Format_RGB32);
    image.fill(Color);
    return image;
  };
}

// A task's recipients held in lists: Statuses[i] is recipient i's class
// (0 sent, 2 responded, 3 unsubscribed, 4 undeliverable).
class TListSendingSource : public ISendingReportSource {
public:
  QList<int> Statuses;
  // Positions in Statuses that belong to the current page, filled by SelectRecipients and used by
  // Recipient to turn a row index into a recipient.
  QList<int> Selected;
  TSendingReportSummary Summary() override {
    TSendingReportSummary s;
    s.TaskName = "Spring <Newsletter>";
    s.Subject = "Hello";
    s.Total = Statuses.size();
    s.Sent = Statuses.size();
    s.Responded = Statuses.count(2);
    return s;
  }
  TReportChart ProgressPie() override { return SolidChart(Qt::green); }
  TReportChart ProgressBar() override { return SolidChart(Qt::blue); }
  // Ignores the row limit and returns the full count, so the report has to stop by itself and work
  // out the remainder.
  int SelectRecipients(TSendingReportPage Page, int) override {
    // For the recipients page this comes out as 4 but is not used, since the loop below then takes
    // everyone.
    const int wanted = Page == srpRespondents ? 2 : Page == srpUnsubscribers ? 3 : 4;
    Selected.clear();
    for (int i = 0; i < Statuses.size(); ++i)
      if (Page == srpRecipients || Statuses[i] == wanted) Selected << i;
    return Selected.size();
  }
  TSendingReportRecipient Recipient(int Index) override {
    const int i = Selected.at(Index);
    // Only the display text has "@example.com>" with the closing bracket, so counting that string
    // finds the rows of the recipients page and not those of the other lists.
    return {QStringLiteral("Member %1 <m%1@example.com>").arg(i), QStringLiteral("m%1@example.com").arg(i),
            QStringLiteral("Responded 01/02/2026"), Statuses.at(i)};
  }
  QImage StatusImage(int) override {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
  }
  QString TableName() override { return "Send1"; }
};

class ReportsTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxes << Text;
      return TMessageAnswer::OK;
    });
    job.FileName = QString::fromStdString(dir.file("report.pdf"));
    // At 72 dpi one dot is one point, which keeps the pages small.
    job.Format = {false, 72, true};
    job.Information.Title = "Report";
  }
  void TearDown() override { SetUserMessageHook({}); }
  // Lines of the text holding Needle.
  int CountLines(const QString& Text, const QString& Needle) { return int(Text.split(u'\n').filter(Needle).size()); }

  TempDir dir;
  TReportJob job;
  TReportSettings settings;
  QStringList boxes;
};

TEST_F(ReportsTest, SendingReportListsUpToTheLimitAndTellsTheRest) {
  TListSendingSource source;
  // Every tenth recipient has responded: 25 of 250, with no unsubscribed or undeliverable ones.
  for (int i = 0; i < 250; ++i) source.Statuses << (i % 10 == 0 ? 2 : 0);
  settings.Sending_RecipientsCount = 200;
  settings.Sending_UnsubscribersCount = 0;
  settings.Sending_UndeliverablesCount = 5;
  // The respondents count is left at its default, which has to allow at least the 25 rows checked
  // below.
  ASSERT_TRUE(CreateSendingReport(job, settings, source));
  const QString text = PdfText(job.FileName);
  EXPECT_TRUE(text.contains("Campaign Sending Report"));
  EXPECT_TRUE(text.contains("Spring <Newsletter>"));
  EXPECT_EQ(CountLines(text, "@example.com>"), 200);
  EXPECT_EQ(CountLines(text, "And 50 further recipients..."), 1);
  EXPECT_TRUE(text.contains("Recipients that responded to campaign"));
  EXPECT_EQ(CountLines(text, "Responded 01/02/2026"), 25);
  EXPECT_FALSE(text.contains("Recipients that unsubscribed during campaign"));
  // No undeliverables: the page says so.
  const QStringList pages = text.split(u'\f');
  // pdftotext ends each page with a form feed, so the last piece of the split is empty and the
  // last page is at size - 2.
  ASSERT_GE(pages.size(), 2);
  EXPECT_TRUE(pages.at(pages.size() - 2).contains("Recipients undeliverable during campaign"));
  EXPECT_TRUE(pages.at(pages.size() - 2).contains("None"));
  const int withRespondents = PdfPages(job.FileName);

  settings.Sending_RespondentsCount = 0;
  ASSERT_TRUE(CreateSendingReport(job, settings, source));
  EXPECT_FALSE(PdfText(job.FileName).contains("Recipients that responded to campaign"));
  // The 25 respondents fit on one page, so switching them off removes exactly that one.
  EXPECT_EQ(PdfPages(job.FileName), withRespondents - 1);
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(ReportsTest, SendingPageOnScreenStopsWhenFull) {
  TListSendingSource source;
  for (int i = 0; i < 250; ++i) source.Statuses << 0;
  QImage screen(600, 400, QImage::Format_RGB32);
  screen.fill(Qt::white);
  QPainter painter(&screen);
  TReportPage page = InitPDFPage({false, 96, false}, 9);
  // The geometry is that of a letter page; right and bottom are pulled in to the 600 x 400 image
  // so that the page fills early.
  page.Right = screen.width() - page.Margin;
  page.Bottom = screen.height() - page.Margin;
  TReportCanvas canvas(painter, page, TPDFReportStyle(), {});
  canvas.StartReportPage();
  OutputSendingReportPage(canvas, source, 200, srpRecipients);
  EXPECT_TRUE(canvas.PageFull());
  EXPECT_EQ(canvas.Pages(), 1);
  // Some overshoot is allowed, as the row that fills the page and the closing row may pass the
  // edge. Drawing 200 rows would go far beyond it.
  EXPECT_LT(canvas.Y(), screen.height() + 200);
}

// A list of groups held in memory.
class TListGroupSource : public IGroupReportSource {
public:
  QStringList Groups = {"Members", "Board"};
  int HistoryItems = 0;
  // False plays a group that exists but has no entry in the membership view.
  bool MembershipItem = true;
  bool Restored = false;
  bool GroupExists(const QString& Group) override { return Groups.contains(Group); }
  QStringList SummaryLines(const QString& Group) override {
    return {ReportLine("Name", Group.isEmpty() ? "Whole list" : Group), ReportLine("*Counts", ""),
            ReportLine("Members", "12")};
  }
  TReportChart GroupPie(const QString&) override { return SolidChart(Qt::yellow); }
  bool SelectMembership(const QString&) override { return MembershipItem; }
  bool SelectActivity(const QString&) override { return true; }
  TReportChart MembershipChart() override { return SolidChart(Qt::cyan); }
  TReportChart ActivityChart() override { return SolidChart(Qt::magenta); }
  TReportChart SendingChart() override { return SolidChart(Qt::gray); }
  QString MembershipListText() override { return "Unique members"; }
  QList<TGroupReportRow> GroupRows(int Max) override {
    QList<TGroupReportRow> rows;
    // Offers up to 700 rows but honours Max, so the number printed shows which limit the report
    // asked for.
    for (int i = 0; i < 700 && i < Max; ++i) rows.append({QStringLiteral("Group %1").arg(i), "5 (10%)", "", ""});
    return rows;
  }
  QList<TGroupPeriodRow> ActivityRows(const QString&) override {
    // Two months in rising order, written as year and month: 202601 is January 2026. The movements
    // 0 and -3 test how the sign is printed.
    TGroupPeriodRow a, b;
    a.Month = 202601;
    a.Subscribes = 1234;
    a.Movement = 0;
    b.Month = 202602;
    b.Movement = -3;
    return {a, b};
  }
  QList<TGroupPeriodRow> SendingRows() override { return ActivityRows(QString()); }
  int TimeScale() override { return ctsMonth; }
  bool AllowMemberSending() override { return false; }
  QStringList HistoryLines(const QString&, int Max) override {
    QStringList lines;
    for (int i = 0; i < HistoryItems && i < Max; ++i) lines << ReportLine("01/02/2026", QStringLiteral("Joined %1").arg(i));
    return lines;
  }
  void Restore() override { Restored = true; }
};

TEST_F(ReportsTest, GroupReportOfTheWholeList) {
  TListGroupSource source;
  // An empty group name stands for the whole list.
  ASSERT_TRUE(CreateGroupReport(job, settings, source, QString(), "Whole List Report"));
  EXPECT_TRUE(source.Restored);
  const QString text = PdfText(job.FileName);
  const QStringList pages = text.split(u'\f');
  EXPECT_TRUE(pages.at(0).contains("Whole List Report"));
  EXPECT_TRUE(pages.at(1).contains("Membership History"));
  EXPECT_FALSE(pages.at(0).contains("Membership History"));
  EXPECT_TRUE(pages.at(0).contains("Whole list"));
  EXPECT_TRUE(text.contains("Membership History"));
  EXPECT_TRUE(text.contains("Group Membership"));
  // At most 500 group rows.
  EXPECT_EQ(CountLines(text, "5 (10%)"), kMaxGroupReportRows);
  EXPECT_TRUE(text.contains("Grouped by Month"));
  // Read from the last row backwards, with the movement's sign.
  const QString activity = pages.at(pages.size() - 3);
  EXPECT_LT(activity.indexOf("Feb 2026"), activity.indexOf("Jan 2026"));
  // The thousands are separated, and a movement of 0 is printed with a plus sign.
  EXPECT_TRUE(activity.contains(QRegularExpression("Jan 2026\\s+1,234\\s+0\\s+0\\s+\\+0")));
  EXPECT_TRUE(activity.contains(QRegularExpression("Feb 2026\\s+0\\s+0\\s+0\\s+-3")));
  EXPECT_TRUE(pages.at(pages.size() - 2).contains("Admin Messages"));
  EXPECT_TRUE(pages.at(pages.size() - 2).contains("Responses"));
  // The history is of one group only.
  EXPECT_FALSE(text.contains(QRegularExpression("^History", QRegularExpression::MultilineOption)));
}

TEST_F(ReportsTest, GroupReportOfOneGroupHoldsHistoryCountRows) {
  TListGroupSource source;
  source.HistoryItems = 300;
  settings.Groups_HistoryCount = 120;
  settings.Groups_ActivityDetail = false;
  settings.Groups_ActivityGraph = false;
  // With 300 items on offer and a count of 120, the history must stop at 120. Sending and group
  // membership belong to the whole list, so they must be missing here without being switched off.
  ASSERT_TRUE(CreateGroupReport(job, settings, source, "Board", "Board Report"));
  const QString text = PdfText(job.FileName);
  EXPECT_EQ(CountLines(text, "Joined "), 120);
  EXPECT_FALSE(text.contains("Group Membership"));
  EXPECT_FALSE(text.contains("Sending"));
  EXPECT_FALSE(text.contains("Activity"));
  // First page, membership, then the history from the third page on.
  const QStringList pages = text.split(u'\f');
  ASSERT_GE(pages.size(), 3);
  EXPECT_TRUE(pages.at(1).contains("Membership History"));
  // The history has to start on a page of its own and not fill up the membership page.
  EXPECT_FALSE(pages.at(1).contains("Joined "));
  EXPECT_TRUE(pages.at(2).contains("History"));
  EXPECT_TRUE(pages.at(2).contains("Joined 0"));
}

TEST_F(ReportsTest, GroupReportOfAMissingGroupShowsTheBoxAndWritesNothing) {
  TListGroupSource source;
  EXPECT_FALSE(CreateGroupReport(job, settings, source, "Nobody", "Report"));
  EXPECT_EQ(boxes, QStringList{kGroupReportFailure});
  EXPECT_FALSE(QFile::exists(job.FileName));
  // A group the membership view has no item for ends the same way.
  source.MembershipItem = false;
  EXPECT_FALSE(CreateGroupReport(job, settings, source, "Board", "Report"));
  EXPECT_EQ(boxes.size(), 2);
  EXPECT_FALSE(QFile::exists(job.FileName));
  // The folder must be empty, hidden files included, so a failed report may not leave a partly
  // written one behind.
  EXPECT_TRUE(QDir(QString::fromStdString(dir.path().string())).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Implements both interfaces, which is why the tests pass the same object twice to
// CreateMemberReport.
class TListMember : public IMemberReportLines, public IMemberReportImages {
public:
  int History = 0;
  bool WithMap = false;
  QString GetReportTitle() override { return "Ann <b>Example</b>"; }
  QStringList GetReportLines(TMemberReportLines Kind, int Max) override {
    switch (Kind) {
      case TMemberReportLines::Header: return {ReportLine("E-mail", "ann@example.com")};
      case TMemberReportLines::Address: return {ReportLine("City", "Springfield")};
      // Replacing each pair of letters gives thirty single letters with blanks between them, a
      // long value that can be wrapped.
      case TMemberReportLines::Membership: return {ReportLine("Joined", QString(60, u'w').replace("ww", "w "))};
      case TMemberReportLines::Custom: return {ReportLine("Shoe size", "<i>42</i>")};
      case TMemberReportLines::History: {
        QStringList lines;
        // Hands out up to five lines more than asked for, so a report that relied on the source to
        // keep the limit would print too many.
        for (int i = 0; i < History && i < Max + 5; ++i) lines << ReportLine("01/02/2026", QStringLiteral("Item %1").arg(i));
        return lines;
      }
    }
    return {};
  }
  QImage Photo() override {
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
  }
  QImage Map() override {
    // A null image stands for a map that could not be captured.
    if (!WithMap) return QImage();
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    return image;
  }
  TReportChart ActivityChart() override { return SolidChart(Qt::darkRed); }
};

TEST_F(ReportsTest, MemberReportSectionsHistoryLimitAndMapPage) {
  TListMember member;
  member.History = 300;
  settings.Member_HistoryCount = 150;
  ASSERT_TRUE(CreateMemberReport(job, settings, member, member));
  const QString text = PdfText(job.FileName);
  EXPECT_TRUE(text.contains("Ann <b>Example</b>"));
  EXPECT_TRUE(text.contains("Membership Information"));
  EXPECT_TRUE(text.contains("Other Details"));
  EXPECT_TRUE(text.contains("<i>42</i>"));
  EXPECT_TRUE(text.contains("Member Activity"));
  EXPECT_EQ(CountLines(text, "Item "), 150);
  // No map could be captured: no map page.
  EXPECT_FALSE(text.contains("Map"));
  const int pages = PdfPages(job.FileName);
  member.WithMap = true;
  ASSERT_TRUE(CreateMemberReport(job, settings, member, member));
  EXPECT_EQ(PdfPages(job.FileName), pages + 1);

  settings.Member_CustomFields = false;
  settings.Member_Information = false;
  settings.Member_HistoryCount = 0;
  settings.Member_Graph = false;
  settings.Member_Map = false;
  ASSERT_TRUE(CreateMemberReport(job, settings, member, member));
  // With these sections off, what remains of the report must fit on the first page, without blank
  // pages for the missing parts.
  EXPECT_EQ(PdfPages(job.FileName), 1);
  EXPECT_FALSE(PdfText(job.FileName).contains("Other Details"));
}

}  // namespace
