/*
 * Runs the letter and label merges over small made-up recipient lists and compares the outcome
 * with what was reported, recorded and put into the document or PDF. Person and People make the
 * recipients, Letter makes the content, and Job ties both to a merge job whose callbacks note
 * progress and printed addresses. The tests go from the parts to the whole: the start and end of a
 * range, the merge of one document, the label geometry, then complete runs. The PDF tests read
 * their result back with the pdfinfo, pdftotext and pdftoppm programs, so these must be installed
 * where the tests run.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

#include "importexport/documents/MergeFields.h"
#include "importexport/letters/LabelDef.h"
#include "importexport/letters/LabelLayout.h"
#include "importexport/letters/LetterDocumentMerge.h"
#include "importexport/letters/LetterMergeRun.h"
#include "importexport/letters/LetterRecipients.h"
#include "importexport/letters/PrintExtents.h"
#include "importexport/letters/tests/LetterRecipientList.h"
#include "messages/PersonalizationMerge.h"
#include "messages/RecipientFieldValues.h"
#include "testsupport/PythonRun.h"

namespace {

using qvt::test::RunProgramOutput;

using TListRecipients = qvt::test::TLetterRecipientList;

TLetterRecipient Person(const QString& First, int Exclusion = 0) {
  TLetterRecipient r;
  r.Address = First.toLower() + "@example.com";
  r.DisplayName = First + " Doe";
  r.Values = {"FIRSTNAME=" + First, "COMPANY=Riverton"};
  r.Exclusion = Exclusion;
  return r;
}

// Numbers start at 1 and are padded to three digits, so the recipient at position 3 is Person004.
// The expected texts below build the same padding with arg(i, 3, 10, '0').
QList<TLetterRecipient> People(int N) {
  QList<TLetterRecipient> list;
  for (int i = 0; i < N; ++i) list << Person(QStringLiteral("Person%1").arg(i + 1, 3, 10, QLatin1Char('0')));
  return list;
}

// The merge of the messages layer, the administrator as sender.
QString FieldText(const QString& Name, const TLetterRecipient& R) {
  const QStringList defaults;
  QStringList fields;
  // The names found in the text come first, because the replacement below takes them as its list
  // of fields.
  GetPersonalizationFieldsUsedInMessage(fields, Name, false, nullptr, false);
  QString out;
  ReplacePersonalizationFields(Name, false, {R.DisplayName, R.Address}, fields, R.Values, &defaults,
                               {"The Club", "club@example.org"}, QString(), QString(), QString(), out);
  return out;
}

// "Dear <FirstName>," and a line with the town.
std::unique_ptr<QTextDocument> Letter() {
  auto d = std::make_unique<QTextDocument>();
  RegisterMergeFields(*d);
  QTextCursor c(d.get());
  c.insertText("Dear ");
  InsertMergeField(c, "%FirstName%");
  c.insertText(",");
  c.insertBlock();
  c.insertText("Company: ");
  InsertMergeField(c, "%Company%");
  return d;
}

// The job keeps a pointer to List, and its callbacks keep the pointers Progress and Printed, so
// all of these must outlive the job. Either list may be null, and then nothing is noted.
TLetterMergeJob Job(TListRecipients& List, QStringList* Progress = nullptr, QStringList* Printed = nullptr) {
  TLetterMergeJob j;
  j.Recipients = &List;
  j.FieldText = &FieldText;
  // Returning true lets the run go on; tests of cancelling put in a callback that returns false at
  // some point.
  j.Progress = [Progress](const QString& Text, int, int) {
    if (Progress) *Progress << Text;
    return true;
  };
  j.Printed = [Printed](const TLetterRecipient& R) {
    if (Printed) *Printed << R.Address;
  };
  return j;
}

// Each test gets a fixture of its own and with it a fresh temporary directory, which is removed at
// the end, so no PDF of one test is seen by another.
class LetterPdfTest : public ::testing::Test {
 protected:
  QString Pdf() const { return fDir.filePath("run.pdf"); }
  // The tests keep the writer in an inner block, so that it is destroyed, and the PDF complete,
  // before Pages or Text open the file.
  std::unique_ptr<QPdfWriter> Writer() {
    auto w = std::make_unique<QPdfWriter>(Pdf());
    w->setResolution(300);
    w->setPageSize(QPageSize(QPageSize::A4));
    return w;
  }
  // Gives -1 when the output has no page count, which no expected number matches. EXPECT is used
  // because ASSERT can't be used in a function that returns a value.
  int Pages() const {
    bool ok = false;
    const QString info = RunProgramOutput("pdfinfo", {Pdf()}, &ok);
    EXPECT_TRUE(ok) << "pdfinfo failed";
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  }
  // Pages count from 1, and 0 stands for the whole document. The final "-" makes pdftotext write
  // to its output instead of a file.
  QString Text(int Page = 0) const {
    QStringList a = {"-layout"};
    if (Page > 0) a << "-f" << QString::number(Page) << "-l" << QString::number(Page);
    return RunProgramOutput("pdftotext", a << Pdf() << "-");
  }
  QTemporaryDir fDir;
};

// An edge is reached at once as a start and never as an end. A number is compared with the
// position from 0 and holds from there on: 2 is not reached at position 1, but is at 2 and still
// at 5. A name must equal the whole address or the whole display name in any case, so "Ann" does
// not match "Ann Smith".
TEST(PrintExtents, StartAndEndTests) {
  struct Case {
    TPrintExtentKind Kind;
    int Number;
    QString Name;
    int Position;
    bool Start, End;
  };
  const Case cases[] = {
      {TPrintExtentKind::Edge, 0, "", 4, true, false},
      {TPrintExtentKind::Number, 2, "", 1, false, false},
      {TPrintExtentKind::Number, 2, "", 2, true, true},
      {TPrintExtentKind::Number, 2, "", 5, true, true},
      {TPrintExtentKind::Name, 0, "ANN@example.com", 0, true, true},
      {TPrintExtentKind::Name, 0, "ann smith", 0, true, true},
      {TPrintExtentKind::Name, 0, "Ann", 0, false, false},
  };
  for (const Case& c : cases) {
    const TPrintExtent e{c.Kind, c.Number, c.Name};
    EXPECT_EQ(StartExtentReached(e, c.Position, "ann@example.com", "Ann Smith"), c.Start) << c.Name.toStdString();
    EXPECT_EQ(EndExtentReached(e, c.Position, "ann@example.com", "Ann Smith"), c.End) << c.Name.toStdString();
  }
}

// Skipped is the number of progress calls, one for each recipient passed over. Person004 is at
// position 3, so three are skipped. A name that isn't there passes all six and leaves the list on
// the last, position 5. With the end at number 1 and the start at person005, the seek stops at
// position 1 after two calls, since the end is met first.
TEST(PrintExtents, SeekingTheStart) {
  struct Case {
    TPrintExtent Start, End;
    TSeekResult Result;
    int Position;
    int Skipped;
  };
  const Case cases[] = {
      {{TPrintExtentKind::Edge, 0, ""}, {}, TSeekResult::Found, 0, 0},
      {{TPrintExtentKind::Name, 0, "Person004 Doe"}, {}, TSeekResult::Found, 3, 3},
      {{TPrintExtentKind::Number, 2, ""}, {}, TSeekResult::Found, 2, 2},
      {{TPrintExtentKind::Name, 0, "nobody@example.com"}, {}, TSeekResult::NotFound, 5, 6},
      {{TPrintExtentKind::Name, 0, "person005@example.com"},
       {TPrintExtentKind::Number, 1, ""},
       TSeekResult::EndBeforeStart,
       1,
       2},
  };
  for (const Case& c : cases) {
    // Seeking moves the list, so each case needs a new one.
    TListRecipients list(People(6));
    QStringList progress;
    const TSeekResult r = SeekStartRecipient(list, c.Start, c.End, [&](const QString& T, int, int) {
      progress << T;
      return true;
    });
    EXPECT_EQ(r, c.Result) << c.Start.Name.toStdString();
    EXPECT_EQ(list.Position(), c.Position) << c.Start.Name.toStdString();
    EXPECT_EQ(progress.size(), c.Skipped) << c.Start.Name.toStdString();
    // A start at the edge skips nobody, and first() must not be called on an empty list.
    if (!progress.isEmpty()) {
      EXPECT_EQ(progress.first(), "Skipping recipient 1");
    }
  }
  EXPECT_EQ(SeekFailureMessage(TSeekResult::NotFound),
            "The address you specified from which to start printing was not found.");
  EXPECT_EQ(SeekFailureMessage(TSeekResult::EndBeforeStart),
            "You have reached your finishing address before your starting address was found!");
  // The callback refuses at the first skipped recipient, long before position 4 is reached.
  TListRecipients list(People(6));
  EXPECT_EQ(
      SeekStartRecipient(list, {TPrintExtentKind::Number, 4, ""}, {}, [](const QString&, int, int) { return false; }),
      TSeekResult::Cancelled);
}

TEST(LetterDocumentMerge, ValuesAreInsertedAsTextInTheFieldsFormat) {
  QTextDocument d;
  RegisterMergeFields(d);
  QTextCursor c(&d);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  c.setCharFormat(bold);
  InsertMergeField(c, "%FirstName%");
  c.insertText(" and ");
  InsertMergeField(c, "%Company%");
  TLetterRecipient r = Person("Ann");
  // The first name looks like a field, RTF and HTML at once. It must come out literally: a second
  // pass over the merged text would turn %Company% into Ely, and inserting it as HTML would lose
  // the tags.
  r.Values = {"FIRSTNAME=%Company% {\\b x} <b>y</b>", "COMPANY=Ely"};
  const std::unique_ptr<QTextDocument> merged =
      MergeLetterDocument(d, [&](const QString& Name) { return FieldText(Name, r); });
  EXPECT_EQ(merged->toPlainText(), "%Company% {\\b x} <b>y</b> and Ely");
  EXPECT_TRUE(MergeFieldNames(*merged).isEmpty());
  QTextCursor first(merged.get());
  // A cursor's charFormat is that of the character before it, so position 1 tells the format of
  // the first character.
  first.setPosition(1);
  EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
  // A field is one object replacement character in the document. Both must still be there, because
  // the same content is merged again for the next recipient.
  EXPECT_EQ(d.toPlainText().count(QChar::ObjectReplacementCharacter), 2) << "the content is left as it was";
}

TEST(LetterDocumentMerge, ConditionalBlockPrintsTheBranchThatHolds) {
  QTextDocument d;
  QTextCursor c(&d);
  // The whole block, conditions and branches, goes in as a single field.
  const QString block = "%CONDITION:Company=Ely%Ely branch%CONDITION:ELSE%Other branch%CONDITION:END%";
  InsertMergeField(c, block);
  for (const auto& [town, expected] :
       {std::pair{QString("Ely"), QString("Ely branch")}, std::pair{QString("York"), QString("Other branch")}}) {
    TLetterRecipient r = Person("Ann");
    // The result of the condition is handed in as a value of its own, COMPANY~ELY, next to the
    // town. The two must agree: for York it is False and the ELSE branch is expected.
    r.Values = {"COMPANY=" + town, "COMPANY~ELY=" + QString(town == "Ely" ? "True" : "False")};
    const auto merged = MergeLetterDocument(d, [&](const QString& Name) { return FieldText(Name, r); });
    EXPECT_EQ(merged->toPlainText(), expected) << town.toStdString();
  }
}

// The sheet has two columns, so labels 0 and 1 share the first row and label 2 starts the second
// below label 0. Measures are in inches.
TEST(LabelLayout, CellsLeftToRightThenDown) {
  TLabelDef def = LetterLabelSheet();
  // A gap and a padding are set explicitly so that the sums below show them.
  ASSERT_TRUE(def.SetMeasure(TLabelMeasure::HorzGap, 0.25));
  ASSERT_TRUE(def.SetMeasure(TLabelMeasure::Padding, 0.1));
  ASSERT_EQ(LabelsPerSheet(def), 14);
  const QRectF a = LabelCellRect(def, 0), b = LabelCellRect(def, 1), c = LabelCellRect(def, 2);
  EXPECT_DOUBLE_EQ(a.left(), def.Measure(TLabelMeasure::LeftMargin));
  EXPECT_DOUBLE_EQ(a.top(), def.Measure(TLabelMeasure::TopMargin));
  // For a QRectF, right() and bottom() are the true edges, without the offset of one that QRect
  // has, so the gap can be added directly.
  EXPECT_DOUBLE_EQ(b.left(), a.right() + 0.25);
  EXPECT_DOUBLE_EQ(b.top(), a.top());
  EXPECT_DOUBLE_EQ(c.left(), a.left());
  EXPECT_DOUBLE_EQ(c.top(), a.bottom() + def.Measure(TLabelMeasure::VertGap));
  EXPECT_EQ(LabelCellRect(def, 14), a) << "the next sheet starts again at the top";
  EXPECT_EQ(LabelContentRect(def, 0), a.adjusted(0.1, 0.1, -0.1, -0.1));
  EXPECT_NEAR(LabelSheetPageSize(def).size(QPageSize::Inch).width(), 8.5, 1e-6);
}

// Eight recipients with a limit of five show that the limit ends the run, and that this still
// counts as Finished. The Printed callback must stay silent in a test print, though the progress
// is reported as usual.
TEST_F(LetterPdfTest, TestPrintOfFiveLettersRecordsNothing) {
  TListRecipients list(People(8));
  QStringList progress, printed;
  TLetterMergeJob j = Job(list, &progress, &printed);
  j.Test = true;
  j.Limit = 5;
  const auto letter = Letter();
  {
    auto w = Writer();
    const TMergeRunOutcome o = PrintLetterRun(j, *letter, *w);
    EXPECT_EQ(o.Result, TMergeRunResult::Finished);
    EXPECT_EQ(o.Count, 5);
  }
  EXPECT_EQ(Pages(), 5);
  for (int i = 1; i <= 5; ++i) {
    // simplified() folds the blanks and line breaks that -layout puts in, so that contains()
    // doesn't depend on the spacing.
    const QString page = Text(i).simplified();
    EXPECT_TRUE(page.contains(QStringLiteral("Dear Person%1,").arg(i, 3, 10, QLatin1Char('0')))) << page.toStdString();
    EXPECT_TRUE(page.contains("Company: Riverton")) << page.toStdString();
  }
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_EQ(progress.first(), "Printing letter for Person001 Doe");
}

// Positions count from 0 and the end is included, so numbers 2 to 6 print Person003 to Person007.
// In the cancel case the third progress call returns false; the skip of Person002 is reported
// through the same callback, and 001 and 003 are expected as printed.
TEST_F(LetterPdfTest, ExclusionsRangesAndCancel) {
  struct Case {
    const char* Name;
    TPrintExtent Start, End;
    int CancelAfter;  // progress calls before a cancel; -1 never
    QStringList Printed;
  };
  QList<TLetterRecipient> people = People(8);
  people[1].Exclusion = 7;                           // no postal address: skipped
  people[2].Exclusion = kLetterExclusionOnVacation;  // on vacation: printed
  const Case cases[] = {
      {"all", {}, {}, -1, {"001", "003", "004", "005", "006", "007", "008"}},
      {"numbers 3 to 7",
       {TPrintExtentKind::Number, 2, ""},
       {TPrintExtentKind::Number, 6, ""},
       -1,
       {"003", "004", "005", "006", "007"}},
      {"cancel after two", {}, {}, 3, {"001", "003"}},
  };
  for (const Case& c : cases) {
    TListRecipients list(people);
    QStringList progress, printed;
    TLetterMergeJob j = Job(list, &progress, &printed);
    j.Start = c.Start;
    j.End = c.End;
    int calls = 0;
    j.Progress = [&](const QString& T, int, int) {
      progress << T;
      // With -1 the first test already holds and calls isn't counted. With 3, calls one and two
      // return true and the third false.
      return c.CancelAfter < 0 || ++calls < c.CancelAfter;
    };
    const auto letter = Letter();
    TMergeRunOutcome o;
    {
      auto w = Writer();
      o = PrintLetterRun(j, *letter, *w);
    }
    EXPECT_EQ(o.Result, c.CancelAfter < 0 ? TMergeRunResult::Finished : TMergeRunResult::Cancelled) << c.Name;
    QStringList expected;
    for (const QString& n : c.Printed) expected << "person" + n + "@example.com";
    EXPECT_EQ(printed, expected) << c.Name;
    // Each letter fills one page, so the pages, the greetings in the text and the recorded
    // addresses must agree in number.
    EXPECT_EQ(Pages(), c.Printed.size()) << c.Name;
    EXPECT_EQ(Text().count("Dear Person"), c.Printed.size()) << c.Name;
    // In the numbered range the excluded Person002 lies before the start, so the message about the
    // exclusion is only expected where the run begins at the edge.
    if (c.Start.Kind == TPrintExtentKind::Edge) {
      EXPECT_TRUE(progress.contains("Skipping excluded contact: Person002 Doe")) << c.Name;
    }
  }
}

// The limit counts sheets, not labels: 10 sheets of 14 make 140. Of 200 recipients 140 are made
// and MoreLabels is set; with exactly 140 nothing is left over and it stays false. A limit of 0
// means no limit.
TEST(LabelBuild, TenSheetsAtMostAndTheContentStays) {
  const auto label = Letter();
  const QString before = label->toHtml();
  for (const auto& [count, limit, made, more] : {std::tuple{200, 10, 140, true}, std::tuple{100, 10, 100, false},
                                                 std::tuple{200, 0, 200, false}, std::tuple{140, 10, 140, false}}) {
    TListRecipients list(People(count));
    QStringList progress;
    TLetterMergeJob j = Job(list, &progress);
    j.Test = true;
    j.Limit = limit;
    QTextDocument labels;
    const TMergeRunOutcome o = BuildLabelRun(j, *label, 14, labels);
    EXPECT_EQ(o.Result, TMergeRunResult::Finished);
    EXPECT_EQ(o.Count, made) << count;
    EXPECT_EQ(LabelCount(labels), made) << count;
    EXPECT_EQ(o.MoreLabels, more) << count;
    EXPECT_EQ(LabelAt(labels, made - 1)->toPlainText(),
              QStringLiteral("Dear Person%1,\nCompany: Riverton").arg(made, 3, 10, QLatin1Char('0')));
    // Test is true in all four cases, so the word "preview" depends on the limit alone.
    EXPECT_EQ(progress.first(),
              limit > 0 ? "Generating preview label for Person001 Doe" : "Generating label for Person001 Doe");
  }
  TListRecipients list(People(30));
  TLetterMergeJob j = Job(list);
  int calls = 0;
  j.Progress = [&](const QString&, int, int) { return ++calls < 5; };
  QTextDocument labels;
  EXPECT_EQ(BuildLabelRun(j, *label, 14, labels).Result, TMergeRunResult::Cancelled);
  // Compared after all the runs, the cancelled one included, since the label content is reused for
  // each recipient.
  EXPECT_EQ(label->toHtml(), before);
}

// The empty document adds a label of its own, which makes three; removing the blank paragraph
// leaves two labels with the text in order.
TEST(LabelBuild, BlankParagraphsThatOnlyBeginALabelGo) {
  QTextDocument labels, one, empty;
  one.setPlainText("Ann");
  AppendLabel(labels, one);
  AppendLabel(labels, empty);
  AppendLabel(labels, one);
  RemoveBlankBreakParagraphs(labels);
  EXPECT_EQ(LabelCount(labels), 2);
  EXPECT_EQ(labels.toPlainText(), "Ann\nAnn");
}

TEST_F(LetterPdfTest, EachLabelInsideItsCellWithTheReturnAddressOnTop) {
  TLabelDef sheet = LetterLabelSheet();
  sheet.Caption = "Club, 1 High St";
  ASSERT_TRUE(sheet.SetMeasure(TLabelMeasure::Padding, 0.2));
  TListRecipients list(People(16));
  QTextDocument labels;
  const auto label = Letter();
  // Sixteen labels on sheets of 14 need a second page. The checks below look at the first page
  // only.
  ASSERT_EQ(BuildLabelRun(Job(list), *label, LabelsPerSheet(sheet), labels).Count, 16);
  {
    auto w = Writer();
    QString error;
    ASSERT_TRUE(PrintLabelDocument(labels, sheet, *w, error)) << error.toStdString();
  }
  EXPECT_EQ(Pages(), 2);
  // Word boxes in points: each label's words lie inside its cell's content.
  const QString bbox = RunProgramOutput("pdftotext", {"-bbox", "-f", "1", "-l", "1", Pdf(), "-"});
  const QRegularExpression word(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
  int found = 0;
  for (auto it = word.globalMatch(bbox); it.hasNext();) {
    const auto m = it.next();
    const QString text = m.captured(5);
    // The two digits captured give the label: "Person014," is recipient 14 and so cell 13. Words
    // without such a name are passed over.
    const QRegularExpressionMatch n = QRegularExpression("Person0(\\d\\d)").match(text);
    if (!n.hasMatch()) continue;
    const int index = n.captured(1).toInt() - 1;
    const QRectF content = LabelContentRect(sheet, index);
    const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                     QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    // The layout is in inches and pdftotext gives points, 72 to the inch. The comparison allows
    // one point of rounding on each side.
    const QRectF area(content.left() * 72, content.top() * 72, content.width() * 72, content.height() * 72);
    EXPECT_TRUE(area.adjusted(-1, -1, 1, 1).contains(box)) << text.toStdString() << " of label " << index;
    ++found;
  }
  // Without this count the loop would pass just as well if no word had matched.
  EXPECT_EQ(found, 14);
  // The return address is the first line of each label.
  const QStringList lines = Text(1).split('\n', Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.first().contains("Club, 1 High St")) << lines.first().toStdString();
  EXPECT_EQ(Text(1).count("Club, 1 High St"), 14);
  // The rendered page: ink only inside the label cells.
  const QString png = fDir.filePath("sheet");
  // With -singlefile no page number is added to the name, so the image is sheet.png.
  RunProgramOutput("pdftoppm", {"-png", "-r", "36", "-f", "1", "-l", "1", "-singlefile", Pdf(), png});
  QImage image(png + ".png");
  ASSERT_FALSE(image.isNull());
  // Writer sets A4, but the scale takes the page as 8.5 inches wide, the width of the label sheet.
  // At 36 dots per inch that is 306 pixels.
  const double k = image.width() / 8.5;  // pixels per inch
  int ink = 0, stray = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Lighter pixels count as paper. The margin of one pixel below allows for soft edges of the
      // letters.
      if (qGray(image.pixel(x, y)) > 200) continue;
      ++ink;
      bool inside = false;
      for (int i = 0; i < 14 && !inside; ++i) {
        const QRectF c = LabelContentRect(sheet, i);
        inside = QRectF(c.left() * k - 1, c.top() * k - 1, c.width() * k + 2, c.height() * k + 2).contains(x, y);
      }
      if (!inside) ++stray;
    }
  // An empty page would have no stray ink either, so some ink is required.
  EXPECT_GT(ink, 0);
  EXPECT_EQ(stray, 0);
}

}  // namespace
