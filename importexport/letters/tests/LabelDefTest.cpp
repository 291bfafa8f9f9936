/*
 * Checks the label sheet definitions and the paper sizes: the geometry worked out from a sheet's
 * measures, the stored 40-byte form, the "name=hex" lines, and the file that holds them. Most
 * tests start from the built-in Letter or A4 sheet of 2 x 7 labels, change one thing and look at
 * what follows. Where a value must be refused, the state before and after is compared.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/TextFiles.h"
#include "importexport/letters/LabelDef.h"
#include "importexport/letters/LabelDefFile.h"
#include "importexport/letters/PaperSizes.h"

namespace {

// Measures are stored as 32-bit floats, so most decimal values come back slightly off and can't be
// compared exactly.
constexpr double kEps = 1e-4;

TEST(LabelGeometry, BuiltInSheetsGiveTheirLabelSizes) {
  const TLabelDef letter = LetterLabelSheet();
  EXPECT_NEAR(letter.LabelWidth(), 4.05, kEps);
  EXPECT_NEAR(letter.LabelHeight(), 1.3714, kEps);
  const TLabelDef a4 = A4LabelSheet();
  EXPECT_NEAR(a4.LabelWidth(), 10, kEps);
  EXPECT_NEAR(a4.LabelHeight(), 3.8143, kEps);
}

TEST(LabelGeometry, LabelSizeSetsCountsAndGaps) {
  TLabelDef d = LetterLabelSheet();  // printable 8.1 x 9.6 in
  // Three labels of 2.5 in fit into 8.1 in; the remaining 0.6 in is shared by the two gaps between
  // them.
  ASSERT_TRUE(d.SetLabelWidth(2.5));
  EXPECT_EQ(d.Columns(), 3);
  EXPECT_NEAR(d.Measure(TLabelMeasure::HorzGap), (8.1 - 7.5) / 2, kEps);
  // Only one label of 5 in fits. With no neighbour there is no gap, and the rest of the width must
  // not turn up as one.
  ASSERT_TRUE(d.SetLabelWidth(5));
  EXPECT_EQ(d.Columns(), 1);
  EXPECT_EQ(d.Measure(TLabelMeasure::HorzGap), 0);
  // Three rows use 9 of 9.6 in, leaving 0.3 in for each of the two gaps.
  ASSERT_TRUE(d.SetLabelHeight(3));
  EXPECT_EQ(d.Rows(), 3);
  EXPECT_NEAR(d.Measure(TLabelMeasure::VertGap), 0.3, kEps);
}

// Comparing the stored bytes catches a change to any stored field, not only to the one being set.
// 8.2 is just over the printable 8.1 in.
TEST(LabelGeometry, LabelWiderThanThePrintableWidthChangesNothing) {
  TLabelDef d = LetterLabelSheet();
  const QByteArray before = d.ToBytes();
  EXPECT_FALSE(d.SetLabelWidth(8.2));
  EXPECT_FALSE(d.SetLabelWidth(0));
  EXPECT_FALSE(d.SetLabelHeight(-1));
  EXPECT_EQ(d.ToBytes(), before);
}

// The copy's sheet is one label plus the margins on either side, so the label must keep its size
// although the sheet shrinks around it.
TEST(LabelGeometry, SingleLabelCopyIsOneLabelWithTheSheetsMargins) {
  const TLabelDef sheet = LetterLabelSheet();
  const TLabelDef one = sheet.SingleLabel();
  EXPECT_EQ(one.Columns(), 1);
  EXPECT_EQ(one.Rows(), 1);
  EXPECT_NEAR(one.Measure(TLabelMeasure::SheetWidth), 0.2 + 4.05 + 0.2, kEps);
  EXPECT_NEAR(one.Measure(TLabelMeasure::SheetHeight), 0.7 + 1.3714 + 0.7, kEps);
  EXPECT_NEAR(one.LabelWidth(), sheet.LabelWidth(), kEps);
  EXPECT_NEAR(one.LabelHeight(), sheet.LabelHeight(), kEps);
}

TEST(LabelDefinition, RefusedValuesLeaveTheFieldUnchanged) {
  struct Case {
    TLabelMeasure Which;
    double Value;
  };
  // Negative lengths, a sheet side of 0, a NaN, and a value too large for a 32-bit float.
  const Case refused[] = {{TLabelMeasure::LeftMargin, -0.1}, {TLabelMeasure::HorzGap, -1},
                          {TLabelMeasure::SheetWidth, 0},    {TLabelMeasure::SheetHeight, -3},
                          {TLabelMeasure::Padding, -0.5},    {TLabelMeasure::TopMargin, std::nan("")},
                          {TLabelMeasure::SheetWidth, 1e300}};
  for (const Case& c : refused) {
    TLabelDef d = LetterLabelSheet();
    const double before = d.Measure(c.Which);
    EXPECT_FALSE(d.SetMeasure(c.Which, c.Value)) << c.Value;
    EXPECT_EQ(d.Measure(c.Which), before);
  }
  TLabelDef d = LetterLabelSheet();
  // The counts are stored in one byte each, so 256 would not fit; 0 columns would leave nothing to
  // divide the width by.
  EXPECT_FALSE(d.SetColumns(0));
  EXPECT_FALSE(d.SetRows(256));
  EXPECT_EQ(d.Columns(), 2);
  EXPECT_EQ(d.Rows(), 7);
  // Zero is a valid margin, though not a valid sheet side.
  EXPECT_TRUE(d.SetMeasure(TLabelMeasure::LeftMargin, 0));
}

TEST(LabelDefinition, DisplayNames) {
  struct Case {
    bool Inches;
    double Width, Height;
    const char* Name;
  };
  // A sheet 0.05 in off on both sides is still named Letter, one 0.2 in off is described by its
  // numbers, rounded to one decimal (27.94 to 27.9). The last case has A4's numbers with the inch
  // flag set, so the name must depend on the unit too.
  const Case cases[] = {{true, 8.5, 11, "Letter, 2 x 7 Labels"},   {true, 8.55, 11.05, "Letter, 2 x 7 Labels"},
                        {true, 8.7, 11, "8.7 x 11\", 2 x 7 Labels"}, {false, 21, 29.7, "A4, 2 x 7 Labels"},
                        {false, 21.5, 27.94, "21.5 x 27.9 cm, 2 x 7 Labels"},
                        {true, 21, 29.7, "21 x 29.7\", 2 x 7 Labels"}};
  for (const Case& c : cases) {
    TLabelDef d = LetterLabelSheet();
    d.SetInchesFlag(c.Inches);
    d.SetMeasure(TLabelMeasure::SheetWidth, c.Width);
    d.SetMeasure(TLabelMeasure::SheetHeight, c.Height);
    EXPECT_EQ(DescribeLabelDef(d), QString::fromUtf8(c.Name));
  }
}

TEST(LabelDefinition, StoredFormIsFortyLittleEndianBytes) {
  const QByteArray b = LetterLabelSheet().ToBytes();
  ASSERT_EQ(b.size(), kLabelDefSize);
  // 2 columns, 7 rows and the inch flag, a byte each. The floats have their low byte first: 8.5 is
  // 0x41080000, stored as 00 00 08 41.
  EXPECT_EQ(b.left(4).toHex(), "02070100");
  EXPECT_EQ(b.mid(28, 4).toHex(), "00000841");  // 8.5f
  EXPECT_EQ(b.mid(32, 4).toHex(), "00003041");  // 11.0f
}

TEST(LabelDefLines, BuiltInLinesDecodeToTheirTable) {
  QStringList lines;
  QString defaultName;
  // With no file at this path the list consists of the two built-in sheets. The flag picks which
  // of them is the default: Letter for inches, A4 for centimetres, as the last call shows.
  LoadLabelDefs("/nonexistent/quorvant/Labels.ddt", true, lines, defaultName);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(defaultName, "Letter, 2 x 7 Labels");
  TLabelDef letter;
  ASSERT_TRUE(ReadLabelDefLine(lines[0], true, letter));
  EXPECT_EQ(letter.Name, "Letter, 2 x 7 Labels");
  EXPECT_EQ(letter.Columns(), 2);
  EXPECT_EQ(letter.Rows(), 7);
  EXPECT_NEAR(letter.Measure(TLabelMeasure::LeftMargin), 0.2, kEps);
  EXPECT_NEAR(letter.Measure(TLabelMeasure::TopMargin), 0.7, kEps);
  EXPECT_NEAR(letter.Measure(TLabelMeasure::Padding), 0.16, kEps);
  EXPECT_NEAR(letter.Measure(TLabelMeasure::SheetWidth), 8.5, kEps);
  TLabelDef a4;
  ASSERT_TRUE(ReadLabelDefLine(lines[1], false, a4));
  EXPECT_EQ(a4.Name, "A4, 2 x 7 Labels");
  EXPECT_FALSE(a4.Inches());
  EXPECT_NEAR(a4.Measure(TLabelMeasure::SheetHeight), 29.7, kEps);
  EXPECT_NEAR(a4.Measure(TLabelMeasure::BottomMargin), 1.5, kEps);
  LoadLabelDefs("/nonexistent/quorvant/Labels.ddt", false, lines, defaultName);
  EXPECT_EQ(defaultName, "A4, 2 x 7 Labels");
}

// The line holds centimetres but is read for an inch editor, so lengths are converted (21 cm to
// about 8.27 in) while counts stay as they are.
TEST(LabelDefLines, CentimetreLineReadsInInchesDividedBy254) {
  const QString line = LabelDefLine(A4LabelSheet());
  TLabelDef d;
  ASSERT_TRUE(ReadLabelDefLine(line, true, d));
  EXPECT_TRUE(d.Inches());
  EXPECT_NEAR(d.Measure(TLabelMeasure::SheetWidth), 21 / 2.54, kEps);
  EXPECT_NEAR(d.Measure(TLabelMeasure::TopMargin), 1.5 / 2.54, kEps);
  EXPECT_EQ(d.Columns(), 2);
  EXPECT_EQ(d.ToBytes()[2], 1);  // the unit flag is the editor's
}

TEST(LabelDefLines, DamagedLinesKeepOnlyTheirName) {
  // Taking the part after '=' leaves 80 hex digits for the 40 bytes. Digits 8 to 15 are bytes 4 to
  // 7, and 0000C07F read low byte first is 0x7FC00000, a NaN.
  const QString good = LabelDefLine(A4LabelSheet()).section(u'=', 1);
  QString nan = good;
  nan.replace(8, 8, QStringLiteral("0000C07F"));  // the left margin as a NaN
  // Two digits short, two too many, a non-hex letter and a minus sign at the right length, a
  // number that is not one, and a line without '='.
  const QString damaged[] = {"Short=" + good.left(78),    "Long=" + good + "00",
                             "Bad=" + good.left(79) + "G", "Sign=-" + good.left(79),
                             "NaN=" + nan,                 "NoHex"};
  for (const QString& line : damaged) {
    TLabelDef d = LetterLabelSheet();
    const QByteArray before = d.ToBytes();
    EXPECT_FALSE(ReadLabelDefLine(line, true, d)) << line.toStdString();
    // The name is taken over even though the line is refused; the measures stay those of the sheet
    // passed in.
    EXPECT_EQ(d.Name, GetLabelDefName(line));
    EXPECT_EQ(d.ToBytes(), before) << line.toStdString();
  }
}

TEST(LabelDefLines, ZeroCountsInALineAreRefused) {
  TLabelDef stored = LetterLabelSheet();
  QByteArray bytes = stored.ToBytes();
  // Byte 0 is the column count. The sheet read into is set to 3 columns, unlike either built-in
  // sheet, so a 3 afterwards shows that the zero was ignored while the line as a whole was
  // accepted.
  bytes[0] = 0;
  TLabelDef d = A4LabelSheet();
  d.SetColumns(3);
  ASSERT_TRUE(ReadLabelDefLine("Odd=" + QString::fromLatin1(bytes.toHex()), true, d));
  EXPECT_EQ(d.Columns(), 3);
  EXPECT_EQ(d.Rows(), 7);
}

TEST(LabelDefFile, SavingSortsDropsDuplicatesAndAddsTheCurrentSheet) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Labels.ddt");
  QStringList lines;
  QString defaultName;
  LoadLabelDefs(file, true, lines, defaultName);
  TLabelDef current = LetterLabelSheet();
  current.SetColumns(3);
  // Every line is passed twice, and the current sheet with its 3 columns is in none of them: two
  // distinct lines plus the added one make three, sorted by name.
  ASSERT_TRUE(SaveLabelDefs(file, lines + lines, current));
  bool ok = false;
  const QStringList saved = ReadTextLines(file, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(saved.size(), 3);
  EXPECT_TRUE(saved[0].startsWith("A4, 2 x 7 Labels="));
  EXPECT_TRUE(saved[1].startsWith("Letter, 2 x 7 Labels="));
  EXPECT_TRUE(saved[2].startsWith("Letter, 3 x 7 Labels="));
  EXPECT_EQ(saved[0], lines[1]);  // written back as read
  // Saving with a sheet that is already listed must add nothing, so the file stays the same.
  ASSERT_TRUE(SaveLabelDefs(file, saved, LetterLabelSheet()));
  EXPECT_EQ(ReadTextLines(file), saved);
}

TEST(LabelDefFile, ExistingFileIsTheListAndSelectionFollowsTheName) {
  QTemporaryDir dir;
  const QString file = dir.filePath("Labels.ddt");
  // An A4 sheet under a name of its own, and an empty line that loading must drop, which leaves
  // two entries.
  const QStringList stored = {"Mine=" + LabelDefLine(A4LabelSheet()).section(u'=', 1), "",
                              LabelDefLine(LetterLabelSheet())};
  ASSERT_TRUE(WriteTextLines(file, stored));
  QStringList lines;
  QString defaultName;
  LoadLabelDefs(file, false, lines, defaultName);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(SelectLabelDefLine(lines, "Letter, 2 x 7 Labels", defaultName), 1);
  EXPECT_EQ(SelectLabelDefLine(lines, "Mine", defaultName), 0);
  // "Min" is no entry's full name, yet an index is still expected as long as the list has entries.
  // An empty name goes by the default name, and only the empty list gives -1.
  EXPECT_EQ(SelectLabelDefLine(lines, "Min", defaultName), 0);
  EXPECT_EQ(SelectLabelDefLine(lines, QString(), "Letter, 2 x 7 Labels"), 1);
  EXPECT_EQ(SelectLabelDefLine({}, "Mine", defaultName), -1);
}

TEST(PaperSizes, CustomFirstThenStandardSizesMatchedBySize) {
  const QList<TPaperSize> inches = FillPaperSizes(true);
  // Just a lower limit, as the number of standard sizes depends on Qt.
  ASSERT_GT(inches.size(), 10);
  EXPECT_EQ(inches[0].Name, "Custom Size");
  const int letter = MatchPaperSize(inches, 8.5, 11, true);
  // Index 0 would mean "Custom Size", that is, no match.
  ASSERT_GT(letter, 0);
  EXPECT_NEAR(inches[letter].Width, 8.5, kEps);
  const QList<TPaperSize> cm = FillPaperSizes(false);
  const int a4 = MatchPaperSize(cm, 21, 29.7, false);
  ASSERT_GT(a4, 0);
  EXPECT_EQ(cm[a4].Name, "A4");
  // No standard size is 20 x 20 cm, and a side of 0 is turned down before any comparison.
  EXPECT_EQ(MatchPaperSize(cm, 20, 20, false), 0);
  EXPECT_EQ(MatchPaperSize(cm, 0, 29.7, false), 0);
}

}  // namespace
