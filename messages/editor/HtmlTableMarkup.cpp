/*
 * Turns table and cell records into HTML attributes and reads them back. Writing goes from a
 * record to a list of name and value pairs, then through AttributeMarkup to text, which
 * HtmlTableMarkup puts into a whole new table. Reading first makes the attribute names lower case,
 * then parses each value with a helper that falls back to a default on bad input. Both directions
 * share the keyword arrays, so a keyword is spelt in one place.
 */
#include "messages/editor/HtmlTableMarkup.h"

#include "foundation/HtmlRoutines.h"

namespace {
// Indexed by the number of THtmlHorzAlign and, below, THtmlVertAlign: the order must follow the
// enums, and entry 0 stays empty for Default.
const char* kHorzNames[] = {"", "left", "right", "center"};
const char* kVertNames[] = {"", "top", "middle", "bottom", "baseline"};

QString Size(int Value, bool Percent) { return QString::number(Value) + (Percent ? QStringLiteral("%") : QString()); }

void AddColor(THtmlAttributeList& List, const char* Name, const QColor& Color) {
  if (Color.isValid()) List.append({QLatin1String(Name), ColorToHtmlColor(Color)});
}

void AddSize(THtmlAttributeList& List, const char* Name, int Value, bool Percent) {
  // Size 0 means none, so the attribute is left out rather than written as 0.
  if (Value > 0) List.append({QLatin1String(Name), Size(Value, Percent)});
}

// A size attribute: its number and whether it ends in "%".
void ReadSize(const QString& Text, int& Value, bool& Percent) {
  // "50 %" gives 50 with Percent true and "120" gives 120 with Percent false; "12px", "-5" and "0"
  // all end as 0.
  const QString t = Text.trimmed();
  Percent = t.endsWith(u'%');
  bool ok = false;
  const int v = (Percent ? t.chopped(1) : t).trimmed().toInt(&ok);
  Value = ok && v > 0 ? v : 0;
  // Without a usable size the unit returns to percent, the records' own default, so an element
  // with no width compares equal to a fresh record in these two fields.
  if (Value == 0) Percent = true;
}

// Unlike ReadSize this accepts 0 as a real value; a missing, negative or non-numeric text such as
// "2px" gives Default.
int ReadNumber(const QMap<QString, QString>& A, const char* Name, int Default) {
  const auto it = A.constFind(QLatin1String(Name));
  if (it == A.constEnd()) return Default;
  bool ok = false;
  const int v = it->trimmed().toInt(&ok);
  return ok && v >= 0 ? v : Default;
}

QColor ReadColor(const QMap<QString, QString>& A, const char* Name) {
  const QString t = A.value(QLatin1String(Name)).trimmed();
  // An invalid QColor stands for no colour, and AddColor skips it when writing.
  if (t.isEmpty()) return QColor();
  if (t.startsWith(u'#')) return HtmlColorToColor(t);
  return QColor::fromString(t);  // a colour name
}

// N comes from the array, so each enum is searched in its own list. "MIDDLE" against kVertNames
// stops at i = 2, which is THtmlVertAlign::Middle; an unknown or missing keyword gives 0, Default.
template <typename E, size_t N>
E ReadKeyword(const QMap<QString, QString>& A, const char* Name, const char* (&Names)[N]) {
  const QString t = A.value(QLatin1String(Name)).trimmed();
  for (size_t i = 1; i < N; ++i)
    if (t.compare(QLatin1String(Names[i]), Qt::CaseInsensitive) == 0) return static_cast<E>(i);
  return static_cast<E>(0);
}

QMap<QString, QString> LowerNames(const QMap<QString, QString>& A) {
  QMap<QString, QString> out;
  // Names differing only in case fall together and the later key wins: "WIDTH" sorts before
  // "width", so the value of "width" stays.
  for (auto it = A.constBegin(); it != A.constEnd(); ++it) out.insert(it.key().toLower(), it.value());
  return out;
}
}  // namespace

const QStringList& TableAttributeNames() {
  static const QStringList names{"width", "align", "border", "bordercolor", "bgcolor", "background",
                                 "cellspacing", "cellpadding"};
  return names;
}

const QStringList& CellAttributeNames() {
  static const QStringList names{"align", "valign", "bordercolor", "bgcolor", "background", "width", "height",
                                 "nowrap"};
  return names;
}

THtmlAttributeList TableAttributeValues(const THtmlTableAttributes& T) {
  THtmlAttributeList list;
  AddSize(list, "width", T.Width, T.WidthIsPercent);
  const int align = static_cast<int>(T.Alignment);
  // The range test keeps a number cast into the enum from reading outside kHorzNames; Default
  // writes nothing.
  if (align > 0 && align < 4) list.append({QStringLiteral("align"), QLatin1String(kHorzNames[align])});
  // Border, cellspacing and cellpadding are written even at 0, with negatives raised to 0, because
  // browsers use a spacing and padding of their own when those attributes are absent.
  list.append({QStringLiteral("border"), QString::number(qMax(0, T.BorderSize))});
  AddColor(list, "bordercolor", T.BorderColor);
  AddColor(list, "bgcolor", T.BackgroundColor);
  if (!T.BackgroundImage.isEmpty()) list.append({QStringLiteral("background"), T.BackgroundImage});
  list.append({QStringLiteral("cellspacing"), QString::number(qMax(0, T.CellSpacing))});
  list.append({QStringLiteral("cellpadding"), QString::number(qMax(0, T.CellPadding))});
  return list;
}

THtmlAttributeList CellAttributeValues(const THtmlCellAttributes& C) {
  THtmlAttributeList list;
  const int horz = static_cast<int>(C.HorzAlignment);
  if (horz > 0 && horz < 4) list.append({QStringLiteral("align"), QLatin1String(kHorzNames[horz])});
  const int vert = static_cast<int>(C.VertAlignment);
  if (vert > 0 && vert < 5) list.append({QStringLiteral("valign"), QLatin1String(kVertNames[vert])});
  AddColor(list, "bordercolor", C.BorderColor);
  AddColor(list, "bgcolor", C.BackgroundColor);
  if (!C.BackgroundImage.isEmpty()) list.append({QStringLiteral("background"), C.BackgroundImage});
  AddSize(list, "width", C.Width, C.WidthIsPercent);
  AddSize(list, "height", C.Height, C.HeightIsPercent);
  if (C.NoWrap) list.append({QStringLiteral("nowrap"), QStringLiteral("nowrap")});
  return list;
}

THtmlTableAttributes TableAttributesFrom(const QMap<QString, QString>& Attributes) {
  const QMap<QString, QString> a = LowerNames(Attributes);
  THtmlTableAttributes t;
  ReadSize(a.value(QStringLiteral("width")), t.Width, t.WidthIsPercent);
  t.Alignment = ReadKeyword<THtmlHorzAlign>(a, "align", kHorzNames);
  // A fresh record starts at 1 for border, spacing and padding, but an element lacking these
  // attributes reads as 0.
  t.BorderSize = ReadNumber(a, "border", 0);
  t.BorderColor = ReadColor(a, "bordercolor");
  t.BackgroundColor = ReadColor(a, "bgcolor");
  t.BackgroundImage = a.value(QStringLiteral("background"));
  t.CellSpacing = ReadNumber(a, "cellspacing", 0);
  t.CellPadding = ReadNumber(a, "cellpadding", 0);
  return t;
}

THtmlCellAttributes CellAttributesFrom(const QMap<QString, QString>& Attributes) {
  const QMap<QString, QString> a = LowerNames(Attributes);
  THtmlCellAttributes c;
  c.HorzAlignment = ReadKeyword<THtmlHorzAlign>(a, "align", kHorzNames);
  c.VertAlignment = ReadKeyword<THtmlVertAlign>(a, "valign", kVertNames);
  c.BorderColor = ReadColor(a, "bordercolor");
  c.BackgroundColor = ReadColor(a, "bgcolor");
  c.BackgroundImage = a.value(QStringLiteral("background"));
  ReadSize(a.value(QStringLiteral("width")), c.Width, c.WidthIsPercent);
  ReadSize(a.value(QStringLiteral("height")), c.Height, c.HeightIsPercent);
  // The presence of nowrap is what counts in HTML, whatever its value, so the value is not looked
  // at.
  c.NoWrap = a.contains(QStringLiteral("nowrap"));
  return c;
}

QString AttributeMarkup(const THtmlAttributeList& Attributes) {
  QStringList parts;
  // Only values are escaped; names go out as given and must be valid attribute names. An empty
  // list gives an empty text, which HtmlTableMarkup tests for.
  for (const auto& [name, value] : Attributes) parts << name + QStringLiteral("=\"") + EscapeHtmlText(value) + u'"';
  return parts.join(u' ');
}

QString HtmlTableMarkup(int Rows, int Columns, const QString& Caption, const THtmlTableAttributes& Table,
                        const THtmlCellAttributes& Cell) {
  const QString cellAttributes = AttributeMarkup(CellAttributeValues(Cell));
  // The bare tag avoids a stray blank when the cell has no attributes. The non-breaking blank
  // gives the empty cell a line of height.
  const QString cell = (cellAttributes.isEmpty() ? QStringLiteral("<td>") : QStringLiteral("<td %1>").arg(cellAttributes)) +
                       QStringLiteral("&nbsp;</td>");
  // No bare form is needed here, since border, cellspacing and cellpadding are always in the list.
  // A single arg call does not scan the inserted text, so the "%" of a width such as "50%" stays
  // as it is.
  QString html = QStringLiteral("<table %1>").arg(AttributeMarkup(TableAttributeValues(Table)));
  // HTML wants the caption as the table's first child, so it goes in before tbody.
  if (!Caption.isEmpty()) html += QStringLiteral("<caption>") + EscapeHtmlText(Caption) + QStringLiteral("</caption>");
  html += QStringLiteral("<tbody>");
  // The cells are identical, so one is built and repeated: Rows 2 and Columns 3 give two rows of
  // three. Counts below 1 are raised to 1.
  const QString row = QStringLiteral("<tr>") + cell.repeated(qMax(1, Columns)) + QStringLiteral("</tr>");
  html += row.repeated(qMax(1, Rows));
  return html + QStringLiteral("</tbody></table>");
}
