/*
 * Tests the table print in two ways: the layout functions by their return values, and whole
 * print-outs by writing a PDF and reading its text, page count or rendered pixels back. The
 * fixture's Print puts each document at one path in a temporary folder, so a later print replaces
 * the earlier one and results must be read in between. Pages are rendered at 72 dpi, which makes a
 * pixel equal to a point and lets margins be compared directly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "importexport/print/TablePrint.h"
#include "importexport/reports/tests/PdfProbe.h"

namespace {

using qvt::test::PdfPageText;
using qvt::test::PdfPages;
using qvt::test::PdfText;
using qvt::test::RenderPdfPage;

class TablePrintTest : public ::testing::Test {
protected:
  QTemporaryDir fDir;
  QString Pdf() const { return fDir.filePath(QStringLiteral("out.pdf")); }
  // The writer is destroyed on return, so the PDF is complete before a test reads it. At 300 dpi
  // PrintTable scales by 300 / 72, about 4.17 pixels a point.
  void Print(const QList<QStringList>& Rows, const TTablePrintOptions& Options) {
    QPdfWriter writer(Pdf());
    writer.setResolution(300);
    PrintTable(Rows, Options, writer);
  }
  // Count includes the heading row, so Rows(150) ends with Member 149.
  static QList<QStringList> Rows(int Count) {
    QList<QStringList> rows{{"Email", "Name"}};
    for (int i = 1; i < Count; ++i) rows << QStringList{QStringLiteral("m%1@example.org").arg(i), QStringLiteral("Member %1").arg(i)};
    return rows;
  }
  // The leftmost column holding ink at 72 dpi (one pixel a point).
  static int FirstInkColumn(const QImage& Page) {
    for (int x = 0; x < Page.width(); ++x)
      for (int y = 0; y < Page.height(); ++y)
        if (qGray(Page.pixel(x, y)) < 128) return x;
    return -1;
  }
  static int InkPixels(const QImage& Page) {
    int n = 0;
    for (int y = 0; y < Page.height(); ++y)
      for (int x = 0; x < Page.width(); ++x) n += qGray(Page.pixel(x, y)) < 200;
    return n;
  }
};

TEST(TablePrintLayout, ColumnsFitTheirLongestCellAndAreCutToTheMaximum) {
  const QList<QStringList> rows{{"ab", QString(200, u'x')}, {"abcd"}};
  EXPECT_EQ(FitColumnWidths(rows, 0), (QList<int>{4, 200}));
  EXPECT_EQ(FitColumnWidths(rows, 70), (QList<int>{4, 70}));
  EXPECT_EQ(FitColumnWidths({{""}}, 70), QList<int>{1});
  EXPECT_EQ(CutToWidth(QString(200, u'x'), 70).size(), 70);
  EXPECT_EQ(CutToWidth("short", 70), "short");
  EXPECT_EQ(PageNumberText(1, 3), "Page 1 of 3");
}

TEST(TablePrintLayout, PagesRunDownTheRowsThenOverTheColumnBands) {
  // Ten rows of 10 points on a body 35 high: 3 a page; two column bands.
  const QList<TTablePage> pages = PaginateTable(10, 10, {60, 60, 500}, 130, 35);
  // Columns of 60 + 60 fit into 130 and 500 does not, which makes two bands; ten rows at 3 a page
  // need 4 pages, so 2 x 4 = 8. The page at index 3 holds the single row 9.
  ASSERT_EQ(pages.size(), 8);
  EXPECT_EQ(pages[0].FirstRow, 0);
  EXPECT_EQ(pages[0].RowCount, 3);
  EXPECT_EQ(pages[0].ColumnCount, 2);
  EXPECT_EQ(pages[3].FirstRow, 9);
  EXPECT_EQ(pages[3].RowCount, 1);
  EXPECT_EQ(pages[4].FirstColumn, 2);  // a column wider than the body has its own band
  EXPECT_EQ(pages[4].ColumnCount, 1);
  EXPECT_TRUE(PaginateTable(0, 10, {60}, 130, 35).isEmpty());
}

TEST_F(TablePrintTest, HeaderAndFooterTextsStandWhereTheyBelong) {
  TTablePrintOptions o;
  o.Heading = "Members of the list";
  o.DateText = "29/12/2026 06:30:00";
  o.ShowDate = o.ShowPageNumbers = true;
  o.Portrait = true;
  Print(Rows(150), o);
  ASSERT_EQ(PdfPages(Pdf()), 3);
  QStringList lines;
  // Blank lines are dropped because the header and footer are looked up as the first and last line
  // of the page.
  for (const QString& line : PdfPageText(Pdf(), 1).split(u'\n'))
    if (!line.trimmed().isEmpty()) lines << line;
  ASSERT_FALSE(lines.isEmpty());
  // The heading at the left and the date at the right of the first line.
  EXPECT_TRUE(lines.first().trimmed().startsWith("Members of the list")) << lines.first().toStdString();
  EXPECT_TRUE(lines.first().trimmed().endsWith("29/12/2026 06:30:00")) << lines.first().toStdString();
  // "Page 1 of 3" centred on the last line.
  const QString footer = lines.last();
  EXPECT_EQ(footer.trimmed(), "Page 1 of 3");
  const int lead = int(footer.indexOf(u'P')), tail = int(footer.size() - footer.trimmed().size() - lead);
  EXPECT_GT(lead, 10);
  EXPECT_LE(std::abs(lead - tail), 40);  // layout text is not padded at the right
  EXPECT_TRUE(PdfPageText(Pdf(), 3).contains("Page 3 of 3"));
  EXPECT_TRUE(PdfPageText(Pdf(), 1).contains("m1@example.org"));
  EXPECT_TRUE(PdfPageText(Pdf(), 3).contains("m149@example.org"));
}

TEST_F(TablePrintTest, DateAndPageNumbersStayOutWhenNotAsked) {
  TTablePrintOptions o;
  o.Heading = "Plain";
  // The date is filled in on purpose: the ShowDate flag alone must keep it off the page.
  o.DateText = "29/12/2026";
  Print(Rows(3), o);
  const QString text = PdfText(Pdf());
  EXPECT_TRUE(text.contains("Plain"));
  EXPECT_FALSE(text.contains("29/12/2026"));
  EXPECT_FALSE(text.contains("Page 1"));
}

TEST_F(TablePrintTest, FirstInkLiesOnTheLeftMarginAndGridLinesOnlyWhenAsked) {
  TTablePrintOptions o;
  o.Heading = "Heading";
  Print(Rows(5), o);
  const QImage plain = RenderPdfPage(Pdf(), 1, 72);
  ASSERT_FALSE(plain.isNull());
  // The heading starts at 25 points and cell texts 2 points further in. The wider tolerance leaves
  // room for the blank edge of the first letter, which a grid line does not have.
  EXPECT_NEAR(FirstInkColumn(plain), 25, 2);
  o.Gridlines = true;
  Print(Rows(5), o);
  const QImage grid = RenderPdfPage(Pdf(), 1, 72);
  EXPECT_NEAR(FirstInkColumn(grid), 25, 1);
  EXPECT_GT(InkPixels(grid), InkPixels(plain) + 200);  // the ruled lines
}

TEST_F(TablePrintTest, OrientationDecidesThePageShape) {
  TTablePrintOptions o;
  Print(Rows(3), o);
  const QImage landscape = RenderPdfPage(Pdf(), 1, 72);
  EXPECT_GT(landscape.width(), landscape.height());
  o.Portrait = true;
  Print(Rows(3), o);
  const QImage portrait = RenderPdfPage(Pdf(), 1, 72);
  EXPECT_LT(portrait.width(), portrait.height());
}

TEST_F(TablePrintTest, ALongColumnIsCutAtTheMaximumWidth) {
  TTablePrintOptions o;
  o.MaxColumnWidth = 70;
  // Cut at 70, the cell keeps 70 of its 130 a's and no b; a run of 71 would mean the cut came too
  // late.
  Print({{"A", QString(130, u'a') + QString(70, u'b')}, {"1", "x"}}, o);
  const QString text = PdfText(Pdf());
  EXPECT_TRUE(text.contains(QString(70, u'a'))) << text.toStdString();
  EXPECT_FALSE(text.contains(QString(71, u'a')));
  EXPECT_FALSE(text.contains(u'b'));
}

TEST_F(TablePrintTest, CopiesPrintTheWholeRunAgain) {
  TTablePrintOptions o;
  o.ShowPageNumbers = true;
  o.Copies = 3;
  o.Portrait = true;
  Print(Rows(100), o);
  // 100 rows need 2 pages, so 3 copies make 6; page 3 begins the second copy, and the numbering
  // starts again with each copy.
  ASSERT_EQ(PdfPages(Pdf()), 6);
  EXPECT_TRUE(PdfPageText(Pdf(), 3).contains("Page 1 of 2"));
  EXPECT_TRUE(PdfPageText(Pdf(), 6).contains("Page 2 of 2"));
}

TEST_F(TablePrintTest, AnEmptyTableIsAnError) {
  TTablePrintOptions o;
  EXPECT_ANY_THROW(Print({}, o));
}

}  // namespace
