/*
 * Loads and saves the table dialog's values in one ini section and checks them when the dialog is
 * accepted. Reading starts from a copy of the caller's values and replaces them key by key, so a
 * missing key keeps what the caller had. Reading and writing share the section name and must use
 * the same key names. The image check serves both sides: reading silently empties a bad image,
 * while the dialog's check refuses it with a message.
 */
#include "messages/editor/TableDefaults.h"

#include <QFileInfo>

#include "foundation/ColorRoutines.h"
#include "foundation/HtmlRoutines.h"
#include "foundation/IniRoutines.h"
#include "messages/EmbeddedImageFiles.h"

namespace {
const QString kTableSection = QStringLiteral("HTML_Table_Defaults");

int ReadInt(TCustomIniFile& Ini, const char* Key, int Default) {
  return ReadIniInteger(Ini, kTableSection, QLatin1String(Key), Default);
}
bool ReadBool(TCustomIniFile& Ini, const char* Key, bool Default) {
  return ReadIniBool(Ini, kTableSection, QLatin1String(Key), Default);
}
QColor ReadColor(TCustomIniFile& Ini, const char* Key, const QColor& Default) {
  return TColorToQColor(ReadIniColor(Ini, kTableSection, QLatin1String(Key), QColorToTColor(Default)));
}
// The default goes through the same check, so an image from the current values is emptied too if
// its file has gone.
QString ReadImage(TCustomIniFile& Ini, const char* Key, const QString& Default) {
  const QString image = Ini.ReadString(kTableSection, QLatin1String(Key), Default);
  return TTableRules::ImageIsValid(image) ? image : QString();
}
template <typename E>
E ReadAlign(TCustomIniFile& Ini, const char* Key, E Default, int Count) {
  // The stored number is tested before the cast, so a damaged key cannot produce a value outside
  // the enum. With a Count of 4, a stored 3 is taken, while 4 or -1 gives Default. Count is passed
  // by hand and has to grow with the enum.
  const int v = ReadInt(Ini, Key, static_cast<int>(Default));
  return v >= 0 && v < Count ? static_cast<E>(v) : Default;
}
}  // namespace

TTableDefaults ReadTableDefaults(TCustomIniFile& Ini, const TTableDefaults& Current) {
  // The copy also carries over Caption, which has no key. The references t and c point into d, so
  // the assignments below fill the returned value.
  TTableDefaults d = Current;
  THtmlTableAttributes& t = d.Table;
  THtmlCellAttributes& c = d.Cell;
  // Counts are taken as stored, without a range check; TTableRules::Check tests them for a new
  // table.
  d.ColumnCount = ReadInt(Ini, "ColumnCount", d.ColumnCount);
  d.RowCount = ReadInt(Ini, "RowCount", d.RowCount);
  t.Width = ReadInt(Ini, "TableWidth", t.Width);
  t.WidthIsPercent = ReadBool(Ini, "TableWidthIsPercentage", t.WidthIsPercent);
  t.CellSpacing = ReadInt(Ini, "CellSpacing", t.CellSpacing);
  t.CellPadding = ReadInt(Ini, "CellPadding", t.CellPadding);
  t.Alignment = ReadAlign(Ini, "TableAlignment", t.Alignment, 4);
  t.BorderSize = ReadInt(Ini, "BorderWidth", t.BorderSize);
  t.BorderColor = ReadColor(Ini, "TableBorderColor", t.BorderColor);
  t.BackgroundColor = ReadColor(Ini, "TableBackgroundColor", t.BackgroundColor);
  t.BackgroundImage = ReadImage(Ini, "TableBackground", t.BackgroundImage);
  c.HorzAlignment = ReadAlign(Ini, "CellHorzAlignment", c.HorzAlignment, 4);
  c.VertAlignment = ReadAlign(Ini, "CellVertAlignment", c.VertAlignment, 5);
  c.BorderColor = ReadColor(Ini, "CellBorderColor", c.BorderColor);
  c.BackgroundColor = ReadColor(Ini, "CellBackgroundColor", c.BackgroundColor);
  c.BackgroundImage = ReadImage(Ini, "CellBackground", c.BackgroundImage);
  c.Width = ReadInt(Ini, "CellWidth", c.Width);
  c.WidthIsPercent = ReadBool(Ini, "CellWidthIsPercentage", c.WidthIsPercent);
  c.Height = ReadInt(Ini, "CellHeight", c.Height);
  c.HeightIsPercent = ReadBool(Ini, "CellHeightIsPercentage", c.HeightIsPercent);
  // The key has the opposite sense, so both the default and the result are negated. With NoWrap
  // true and no key, the default is false and NoWrap comes back true; dropping one negation would
  // flip it on each read.
  c.NoWrap = !ReadBool(Ini, "CellWrapText", !c.NoWrap);
  return d;
}

void WriteTableDefaults(TCustomIniFile& Ini, const TTableDefaults& Values, bool WithCell) {
  const THtmlTableAttributes& t = Values.Table;
  const THtmlCellAttributes& c = Values.Cell;
  auto integer = [&Ini](const char* Key, int Value) { WriteIniInteger(Ini, kTableSection, QLatin1String(Key), Value); };
  auto boolean = [&Ini](const char* Key, bool Value) { WriteIniBool(Ini, kTableSection, QLatin1String(Key), Value); };
  auto color = [&Ini](const char* Key, const QColor& Value) {
    WriteIniColor(Ini, kTableSection, QLatin1String(Key), QColorToTColor(Value));
  };
  auto text = [&Ini](const char* Key, const QString& Value) { Ini.WriteString(kTableSection, QLatin1String(Key), Value); };
  integer("ColumnCount", Values.ColumnCount);
  integer("RowCount", Values.RowCount);
  integer("TableWidth", t.Width);
  boolean("TableWidthIsPercentage", t.WidthIsPercent);
  integer("CellSpacing", t.CellSpacing);
  integer("CellPadding", t.CellPadding);
  integer("TableAlignment", static_cast<int>(t.Alignment));
  integer("BorderWidth", t.BorderSize);
  color("TableBorderColor", t.BorderColor);
  color("TableBackgroundColor", t.BackgroundColor);
  text("TableBackground", t.BackgroundImage);
  // Cell keys from an earlier save stay in the file untouched, and the next read still picks them
  // up.
  if (!WithCell) return;
  integer("CellHorzAlignment", static_cast<int>(c.HorzAlignment));
  integer("CellVertAlignment", static_cast<int>(c.VertAlignment));
  color("CellBorderColor", c.BorderColor);
  color("CellBackgroundColor", c.BackgroundColor);
  text("CellBackground", c.BackgroundImage);
  integer("CellWidth", c.Width);
  boolean("CellWidthIsPercentage", c.WidthIsPercent);
  integer("CellHeight", c.Height);
  boolean("CellHeightIsPercentage", c.HeightIsPercent);
  boolean("CellWrapText", !c.NoWrap);
}

bool TTableRules::ImageIsValid(const QString& Image) {
  // A web address is accepted by its form alone. For the rest, isFile refuses folders and missing
  // paths before the content is looked at.
  if (Image.isEmpty() || IsHttpUrl(Image)) return true;
  const QFileInfo file(Image);
  return file.isFile() && IsImageContent(Image);
}

QString TTableRules::Check(const TTableDefaults& Values, bool NewTable) {
  // The lower bounds are needed because two negative counts have a positive product. The product
  // is taken in 64 bits, since 100000 rows by 100000 columns would overflow an int. 100 by 100 is
  // exactly 10000 and passes; 101 by 100 is refused. Counts below 1 get the same message.
  if (NewTable && (Values.RowCount < 1 || Values.ColumnCount < 1 ||
                   qint64(Values.RowCount) * Values.ColumnCount > kMaxCells))
    return kTooManyCells;
  // The table image is checked before the cell image, so only the first message is returned when
  // both are bad.
  if (!ImageIsValid(Values.Table.BackgroundImage)) return kTableImageMissing;
  if (!ImageIsValid(Values.Cell.BackgroundImage)) return kCellImageMissing;
  return QString();
}
