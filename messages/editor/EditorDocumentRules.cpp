/*
 * Text and character set rules of the message editor, kept apart from any control: they work on
 * strings and on a state passed in by the caller. CharSetToSend and ChooseCharSet change that
 * state, so the order of their calls matters; the other functions only compute a result.
 */
#include "messages/editor/EditorDocumentRules.h"

#include "foundation/HtmlRoutines.h"

// Drops whatever stands before the tag FindHtmlTag locates, such as a doctype. At position 0 there
// is nothing to drop.
QString NormalizeHTMLSource(const QString& Text, bool AddDoctype, const QString& EmptyDocument) {
  if (Text.isEmpty() || AddDoctype || Text == EmptyDocument) return Text;
  const qsizetype at = FindHtmlTag(Text);
  return at > 0 ? Text.mid(at) : Text;
}

bool IsDocumentEmpty(const QString& BodyMarkup) {
  if (BodyMarkup == QLatin1String("\r\n") || BodyMarkup.isEmpty() || BodyMarkup == QLatin1String("ERROR") ||
      BodyMarkup.compare(QLatin1String("<BODY></BODY>"), Qt::CaseInsensitive) == 0)
    return true;
  return BodyMarkup.size() < 100 && !BodyMarkup.contains(QLatin1String("<BODY"), Qt::CaseInsensitive);
}

// The size goes on first, so the FACE tag ends up outermost. Size 0 or an empty Face adds no tag.
QString WrapInFontTags(const QString& Text, const QString& Face, int Size) {
  QString result = Text;
  if (Size > 0)
    result = QStringLiteral("<FONT SIZE=\"%1\">").arg(PointsToHtmlFontSize(Size)) + result + QLatin1String("</FONT>");
  if (!Face.isEmpty()) result = QStringLiteral("<FONT FACE=\"%1\">").arg(Face) + result + QLatin1String("</FONT>");
  return result;
}

QString EncodeAsEntities(const QString& Text) {
  QString out;
  out.reserve(Text.size());
  // Going through UCS-4 turns a surrogate pair into one reference: U+1F600 becomes &#128512;.
  // Markup is ASCII and passes unchanged.
  for (const uint c : Text.toUcs4()) {
    if (c < 128) out += QChar(c);
    else out += QStringLiteral("&#%1;").arg(c);
  }
  return out;
}

QString CharSetToSend(TCharSetState& S) {
  // "Auto-Set" is turned into a flag and an empty choice, so later calls no longer see the word.
  if (S.ChosenCharSet == QLatin1String("Auto-Set")) {
    S.AlwaysSpecifyCharSet = true;
    S.ChosenCharSet.clear();
    S.PendingCharSet = QStringLiteral("-");
  }
  QString result = S.ChosenCharSet;
  // With the flag set, the character set of a ready HTML document wins even over an explicit
  // choice.
  if (S.AlwaysSpecifyCharSet && S.HTMLMode && S.Ready && !S.DocumentCharSet.isEmpty()) {
    result = S.DocumentCharSet;
  } else if (S.AlwaysSpecifyCharSet && result.isEmpty()) {
    if (!S.Ready) result.clear();
    else if (S.HTMLMode && !S.DocumentCharSet.isEmpty()) result = S.DocumentCharSet;
    else result = S.DefaultCharSet;
  }
  if (result.compare(QLatin1String("Unicode"), Qt::CaseInsensitive) == 0)
    result = S.AlwaysSpecifyCharSet ? S.DefaultCharSet : QString();
  return result;
}

bool ChooseCharSet(TCharSetState& S, const QString& Name) {
  if (Name == QLatin1String("_Get") || Name == QLatin1String("Auto-Set")) return false;
  if (Name == QLatin1String("Default")) {
    S.ChosenCharSet.clear();
    S.PendingCharSet.clear();
  } else {
    S.ChosenCharSet = Name;
    S.PendingCharSet = Name;
  }
  // Before the editor is ready the name stays in PendingCharSet; afterwards "-" replaces it, and
  // true tells the caller to act now.
  if (!S.Ready) return false;
  S.PendingCharSet = QStringLiteral("-");
  return true;
}

QString DocumentCharSetToApply(const TCharSetState& S) {
  return S.ChosenCharSet.isEmpty() ? S.DefaultCharSet : S.ChosenCharSet;
}

TEncodingChoice ChooseEncoding(const QString& MenuValue, bool AlwaysSpecifyCharSet, bool SourceCodePreservation) {
  TEncodingChoice c{AlwaysSpecifyCharSet, SourceCodePreservation, false,
                    MenuValue == QLatin1String("Default") ? QString() : MenuValue};
  // Automatic leaves SourceCodePreservation as it was passed in.
  if (c.Value == QLatin1String("Auto-Set")) {
    c.AlwaysSpecifyCharSet = true;
    return c;
  }
  c.AlwaysSpecifyCharSet = false;
  c.SetCharSet = true;
  if (IsWesternCharSet(c.Value)) c.SourceCodePreservation = true;
  else if (!c.Value.isEmpty() && c.Value.compare(QLatin1String("unicode"), Qt::CaseInsensitive) != 0)
    c.SourceCodePreservation = false;
  return c;
}

QList<TEncodingMenuItem> EncodingMenuItems(const QStringList& FileLines, bool FileRead, const QString& CurrentCharSet,
                                           bool AlwaysSpecifyCharSet) {
  QStringList lines = FileRead ? FileLines : QStringList{QStringLiteral("Default#")};
  // Prepending runs backwards: "Automatic" is added last to stand first, above the separator.
  lines.prepend(QStringLiteral("-"));
  lines.prepend(QStringLiteral("Automatic#Auto-Set"));
  QList<TEncodingMenuItem> items;
  for (const QString& line : lines) {
    TEncodingMenuItem item;
    if (line == QLatin1String("-")) {
      item.Separator = true;
      items << item;
      continue;
    }
    // "Western#iso-8859-1" gives the caption "Western" and the value "iso-8859-1"; a line without
    // "#" is all caption.
    const qsizetype hash = line.indexOf(QLatin1Char('#'));
    item.Caption = hash < 0 ? line : line.left(hash);
    item.Value = hash < 0 ? QString() : line.mid(hash + 1);
    if (item.Caption.isEmpty()) continue;
    if (item.Value == QLatin1String("Auto-Set")) item.Checked = AlwaysSpecifyCharSet;
    else if (AlwaysSpecifyCharSet) item.Checked = false;
    else {
      // The menu's "Default" entry stands for the empty choice.
      const QString value = item.Value == QLatin1String("Default") ? QString() : item.Value;
      item.Checked = value.compare(CurrentCharSet, Qt::CaseInsensitive) == 0;
    }
    items << item;
  }
  return items;
}

// " UTF-8 " and an empty name give false, "iso-8859-1" gives true.
bool SavedSourceNeedsEntities(const QString& CharSet) {
  const QString name = CharSet.trimmed();
  return !name.isEmpty() && name.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) != 0 &&
         name.compare(QLatin1String("utf8"), Qt::CaseInsensitive) != 0;
}
