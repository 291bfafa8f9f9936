/*
 * Turns label definitions into text lines and back, and keeps the list of those lines in a file.
 * Callers work with the raw lines: loading fills a list, selecting finds an index in it, and
 * reading turns one line into a definition. Saving adds the current definition and writes the
 * whole list again.
 */
#include "importexport/letters/LabelDefFile.h"

#include <algorithm>

#include "foundation/TextFiles.h"

namespace {

constexpr int kHexDigits = 2 * kLabelDefSize;

// QByteArray::fromHex skips characters that are not hex digits, so they are refused here before
// they could shift the bytes that follow.
bool IsHexDigits(const QString& Text) {
  return std::all_of(Text.begin(), Text.end(), [](QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
  });
}

}  // namespace

QString GetLabelDefName(const QString& Line) {
  const qsizetype eq = Line.indexOf(u'=');
  return eq < 0 ? Line : Line.left(eq);
}

QString LabelDefLine(const TLabelDef& Def) {
  return DescribeLabelDef(Def) + u'=' + QString::fromLatin1(Def.ToBytes().toHex().toUpper());
}

void AddLabelDefLine(QStringList& Lines, TLabelDef& Def) {
  Def.Name = DescribeLabelDef(Def);
  Lines.append(LabelDefLine(Def));
}

bool ReadLabelDefLine(const QString& Line, bool Inches, TLabelDef& Def) {
  Def.Name = GetLabelDefName(Line);
  const qsizetype eq = Line.indexOf(u'=');
  if (eq < 0) return false;
  const QString hex = Line.mid(eq + 1).trimmed();
  // On this path Def keeps its measures but already carries the name of the line.
  if (hex.size() != kHexDigits || !IsHexDigits(hex)) return false;
  return Def.FromBytes(QByteArray::fromHex(hex.toLatin1()), Inches);
}

void LoadLabelDefs(const QString& FileName, bool Inches, QStringList& Lines, QString& DefaultName) {
  Lines.clear();
  bool ok = false;
  for (const QString& line : ReadTextLines(FileName, &ok))
    if (!line.trimmed().isEmpty()) Lines.append(line);
  if (Lines.isEmpty()) {
    Lines.append(LabelDefLine(LetterLabelSheet()));
    Lines.append(LabelDefLine(A4LabelSheet()));
  }
  DefaultName = Inches ? LetterLabelSheet().Name : A4LabelSheet().Name;
}

bool SaveLabelDefs(const QString& FileName, const QStringList& Lines, TLabelDef Current) {
  QStringList sorted = Lines;
  AddLabelDefLine(sorted, Current);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
  // Whole lines are compared, so two definitions with the same name but different digits both
  // stay.
  const auto last = std::unique(sorted.begin(), sorted.end(), [](const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
  });
  sorted.erase(last, sorted.end());
  return WriteTextLines(FileName, sorted);
}

int SelectLabelDefLine(const QStringList& Lines, const QString& Selected, const QString& DefaultName) {
  if (Lines.isEmpty()) return -1;
  // The "=" in the prefix makes the whole name count: "A4" does not find "A4, 2 x 7 Labels=".
  const QString prefix = (Selected.isEmpty() ? DefaultName : Selected) + u'=';
  for (int i = 0; i < Lines.size(); ++i)
    if (Lines[i].startsWith(prefix, Qt::CaseInsensitive)) return i;
  return 0;
}
