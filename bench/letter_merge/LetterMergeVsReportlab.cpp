// 5,000 personalized one-page letters (name, company, town and six
// paragraphs) merged through the mail merge and written to one PDF,
// beside a Python script writing the same letters with reportlab. Prints
// both times, their ratio and both page counts (read with pdfinfo).

#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>
#include <map>
#include <memory>

#include "bench/support/BenchProgram.h"
#include "importexport/documents/MergeFields.h"
#include "importexport/letters/LetterMergeRun.h"
#include "importexport/letters/tests/LetterRecipientList.h"
#include "messages/FieldValueSource.h"
#include "messages/PersonalizationTemplate.h"

namespace {

constexpr int kLetters = 5000;
const QString kParagraph = QStringLiteral(
    "The committee met on Tuesday and agreed on the schedule for the spring newsletter. "
    "Please send your articles before the end of the month; late pieces go into the next issue.");

// Names and addresses differ for each letter, while companies repeat after 50 and towns after 300:
// letter 320 has "Club 20" and "Town 20".
QList<TLetterRecipient> Recipients() {
  QList<TLetterRecipient> list;
  for (int i = 0; i < kLetters; ++i) {
    TLetterRecipient r;
    r.Address = QStringLiteral("member.%1@example.org").arg(i);
    r.DisplayName = QStringLiteral("Member%1 Smith").arg(i);
    // The order and the prefixes matter: WriteCsv picks these entries by position and cuts a fixed
    // number of characters off each.
    r.Values = {QStringLiteral("FIRSTNAME=Member%1").arg(i), QStringLiteral("LASTNAME=Smith"),
                QStringLiteral("COMPANY=Club %1").arg(i % 50), QStringLiteral("CITY=Town %1").arg(i % 300)};
    list << r;
  }
  return list;
}

// Writes the recipients for the Python side. mid() skips "FIRSTNAME=" (10 characters), "COMPANY="
// (8) and "CITY=" (5), so letter 7 becomes "Member7,Smith,Club 7,Town 7". Nothing is quoted, which
// works because the generated values hold no commas, quotes or line breaks.
bool WriteCsv(const QString& File, const QList<TLetterRecipient>& List) {
  QFile f(File);
  if (!f.open(QIODevice::WriteOnly)) return false;
  QByteArray out = "FirstName,LastName,Company,Town\n";
  for (const TLetterRecipient& r : List)
    out += (r.Values[0].mid(10) + ",Smith," + r.Values[2].mid(8) + "," + r.Values[3].mid(5) + "\n").toUtf8();
  // A short write and a failed flush both count as failure, so the script doesn't start on an
  // incomplete list.
  return f.write(out) == out.size() && f.flush();
}

// The cursor moves on with each insertion, so the calls run in the order of the page. A field
// added here also needs an entry in the field list in main, which the templates are built from.
std::unique_ptr<QTextDocument> Letter() {
  auto d = std::make_unique<QTextDocument>();
  d->setDefaultFont(QFont(QStringLiteral("Sans"), 11));
  QTextCursor c(d.get());
  InsertMergeField(c, QStringLiteral("%FirstName%"));
  c.insertText(QStringLiteral(" "));
  InsertMergeField(c, QStringLiteral("%LastName%"));
  c.insertBlock();
  InsertMergeField(c, QStringLiteral("%Company%"));
  c.insertBlock();
  InsertMergeField(c, QStringLiteral("%City%"));
  c.insertBlock();
  // The second break leaves an empty line between the address and the salutation.
  c.insertBlock();
  c.insertText(QStringLiteral("Dear "));
  InsertMergeField(c, QStringLiteral("%FirstName%"));
  c.insertText(QStringLiteral(","));
  for (int i = 0; i < 6; ++i) {
    c.insertBlock();
    c.insertText(kParagraph);
  }
  c.insertBlock();
  c.insertText(QStringLiteral("Kind regards from "));
  InsertMergeField(c, QStringLiteral("%Company%"));
  return d;
}

// Returns -1 when pdfinfo can't be run or prints no "Pages:" line, which keeps a failure apart
// from a count of 0.
int PdfPages(const QString& File) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {File});
  p.waitForFinished(60000);
  const auto m =
      QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QGuiApplication is constructed, so this has to be set
  // first. The offscreen plugin needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  AnswerEveryQuestionNo();
  const QString folder = QString::fromStdString(MakeBenchFolder("letter_merge").string());
  const QList<TLetterRecipient> list = Recipients();
  const std::unique_ptr<QTextDocument> letter = Letter();
  const QStringList fields = {QStringLiteral("%City%"), QStringLiteral("%Company%"), QStringLiteral("%FirstName%"),
                              QStringLiteral("%LastName%")};
  TMessageMergeSettings settings;
  settings.HasDefaults = true;
  // One template for each field, built before the clock starts and reused for all letters. Looking
  // up a name that isn't in the map throws.
  std::map<QString, std::unique_ptr<TPersonalizationTemplate>> templates;
  for (const QString& f : fields)
    templates.emplace(f, std::make_unique<TPersonalizationTemplate>(f, fields, TMergeTarget::PlainText, settings));
  TValueListSource values;

  const QString ours = folder + QStringLiteral("/merge.pdf");
  int printed = 0;
  const TBenchTimes merge = TimeBenchWork(false, [&] {
    // The job keeps only a pointer to this list, so it has to live until PrintLetterRun returns.
    qvt::test::TLetterRecipientList recipients(list);
    TLetterMergeJob job;
    job.Recipients = &recipients;
    job.FieldText = [&](const QString& Name, const TLetterRecipient& R) {
      // The value source is shared by all calls, so it's refilled with this recipient's values
      // before the template reads it.
      values.Assign(R.Values);
      QString out;
      templates.at(Name)->Render({R.DisplayName, R.Address}, values, out);
      return out;
    };
    job.Progress = [](const QString&, int, int) { return true; };
    // The writer lives inside the timed work, so the PDF is finished and closed before PdfPages
    // reads it.
    QPdfWriter writer(ours);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    printed = PrintLetterRun(job, *letter, writer).Count;
  });

  const QString csv = folder + QStringLiteral("/recipients.csv");
  const QString theirs = folder + QStringLiteral("/reportlab.pdf");
  // Written outside both timings, and before the script that reads it.
  if (!WriteCsv(csv, list)) return 1;
  int exitCode = -1;
  // The time runs from starting the interpreter to its end, so Python's start-up and imports
  // count.
  const TBenchTimes python = TimeBenchWork(true, [&] {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(QVT_WRITE_LETTERS_SCRIPT), csv, theirs});
    p.waitForFinished(-1);
    // After a crash exitCode() has no meaning, so -1 stands in for it.
    exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  });
  std::printf("letters: %d merged\n", printed);
  std::printf("mail merge to PDF:  %.2f s wall, %.2f s cpu, %d pages\n", merge.Wall, merge.Cpu, PdfPages(ours));
  std::printf("reportlab to PDF:   %.2f s wall, %.2f s cpu, %d pages%s\n", python.Wall, python.Cpu, PdfPages(theirs),
              exitCode == 0 ? "" : " (the script failed)");
  // Below 1 the mail merge was the faster.
  std::printf("ratio (merge / reportlab, wall): %.2f\n", merge.Wall / python.Wall);
  // The exit status rests on the number of merged letters and the script's result. The page counts
  // are printed for the reader and aren't tested.
  return printed == kLetters && exitCode == 0 ? 0 : 1;
}
