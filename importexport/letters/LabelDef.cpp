/*
 * Holds the geometry of a label sheet and moves it between units and a fixed-size byte record.
 * Sheet size, margins, gaps and counts are what is stored; label width and height are derived from
 * them, and setting one works backwards to a count and a gap. The setters refuse bad values and
 * leave the old ones, so callers learn of a refusal from the result.
 */
#include "importexport/letters/LabelDef.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/NumberRoutines.h"

namespace {

// Four single bytes come first: columns, rows, unit and a reserved value that is carried through
// unchanged.
constexpr int kMeasuresOffset = 4;
constexpr quint8 kUnitInches = 1;
constexpr quint8 kUnitCentimetres = 0;
// A count is stored in one byte.
constexpr int kMaxCount = 255;

bool IsSheetSize(TLabelMeasure Which) {
  return Which == TLabelMeasure::SheetWidth || Which == TLabelMeasure::SheetHeight;
}

void PutFloat(QByteArray& Out, int Offset, double Value) {
  const float f = static_cast<float>(Value);
  quint32 bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  // Lowest byte first whatever the machine's own order, so records can be exchanged; GetFloat
  // mirrors this.
  for (int i = 0; i < 4; ++i) Out[Offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

float GetFloat(const QByteArray& In, int Offset) {
  quint32 bits = 0;
  for (int i = 0; i < 4; ++i) bits |= quint32(static_cast<quint8>(In[Offset + i])) << (8 * i);
  float f = 0;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Columns (or rows) and gap from a label size along one side.
bool FitLabels(double Printable, double Size, int& Count, double& Gap) {
  // Written as a negation so that NaN is refused too.
  if (!(Size > 0) || !std::isfinite(Printable)) return false;
  const double fit = std::floor(Printable / Size);
  if (!(fit >= 1) || fit > kMaxCount) return false;
  Count = static_cast<int>(fit);
  // With 20 printable and a size of 9, two labels fit and the remaining 2 becomes the one gap. A
  // single label has no gap, which also avoids dividing by zero.
  Gap = Count == 1 ? 0 : (Printable - Size * Count) / (Count - 1);
  return true;
}

QString Number(double Value) { return FloatToStrFixed(1, true, Value); }

}  // namespace

bool TLabelDef::SetColumns(int Value) {
  if (Value < 1 || Value > kMaxCount) return false;
  fColumns = Value;
  return true;
}

bool TLabelDef::SetRows(int Value) {
  if (Value < 1 || Value > kMaxCount) return false;
  fRows = Value;
  return true;
}

bool TLabelDef::SetMeasure(TLabelMeasure Which, double Value) {
  // Measures are saved as 32-bit floats, so a value beyond that range could not be stored.
  if (!std::isfinite(Value) || std::fabs(Value) > std::numeric_limits<float>::max()) return false;
  // A sheet side must be above zero; margins, gaps and padding may be zero.
  if (IsSheetSize(Which) ? !(Value > 0) : Value < 0) return false;
  fMeasures[static_cast<int>(Which)] = Value;
  return true;
}

void TLabelDef::ConvertTo(bool Inches) {
  if (Inches == fInches) return;
  for (double& m : fMeasures) m = Inches ? m / kCentimetresPerInch : m * kCentimetresPerInch;
  fInches = Inches;
}

double TLabelDef::LabelWidth() const {
  return (Measure(TLabelMeasure::SheetWidth) - Measure(TLabelMeasure::LeftMargin) -
          Measure(TLabelMeasure::RightMargin) - (fColumns - 1) * Measure(TLabelMeasure::HorzGap)) /
         fColumns;
}

double TLabelDef::LabelHeight() const {
  return (Measure(TLabelMeasure::SheetHeight) - Measure(TLabelMeasure::TopMargin) -
          Measure(TLabelMeasure::BottomMargin) - (fRows - 1) * Measure(TLabelMeasure::VertGap)) /
         fRows;
}

bool TLabelDef::SetLabelWidth(double Width) {
  int count = 0;
  double gap = 0;
  const double printable =
      Measure(TLabelMeasure::SheetWidth) - Measure(TLabelMeasure::LeftMargin) - Measure(TLabelMeasure::RightMargin);
  // Nothing changes when no label fits. When just one does, LabelWidth afterwards gives the whole
  // printable width, not the width asked for: 12 on 20 printable yields one column of 20.
  if (!FitLabels(printable, Width, count, gap)) return false;
  fColumns = count;
  fMeasures[static_cast<int>(TLabelMeasure::HorzGap)] = gap;
  return true;
}

bool TLabelDef::SetLabelHeight(double Height) {
  int count = 0;
  double gap = 0;
  const double printable =
      Measure(TLabelMeasure::SheetHeight) - Measure(TLabelMeasure::TopMargin) - Measure(TLabelMeasure::BottomMargin);
  if (!FitLabels(printable, Height, count, gap)) return false;
  fRows = count;
  fMeasures[static_cast<int>(TLabelMeasure::VertGap)] = gap;
  return true;
}

TLabelDef TLabelDef::SingleLabel() const {
  TLabelDef single;
  // Copying through the byte record rounds the measures to float precision. The record has no
  // texts, so Name and Caption are copied separately.
  single.FromBytes(ToBytes(), fInches);
  single.Name = Name;
  single.Caption = Caption;
  // The sheet shrinks to one label plus its margins, so the label keeps its size once the counts
  // become 1. For LetterLabelSheet that is 0.2 + 4.05 + 0.2 = 4.45 inches.
  single.SetMeasure(TLabelMeasure::SheetWidth,
                    Measure(TLabelMeasure::LeftMargin) + LabelWidth() + Measure(TLabelMeasure::RightMargin));
  single.SetMeasure(TLabelMeasure::SheetHeight,
                    Measure(TLabelMeasure::TopMargin) + LabelHeight() + Measure(TLabelMeasure::BottomMargin));
  single.fColumns = 1;
  single.fRows = 1;
  return single;
}

QByteArray TLabelDef::ToBytes() const {
  QByteArray out(kLabelDefSize, '\0');
  out[0] = static_cast<char>(fColumns);
  out[1] = static_cast<char>(fRows);
  out[2] = static_cast<char>(fInches ? kUnitInches : kUnitCentimetres);
  out[3] = static_cast<char>(fReserved);
  for (int i = 0; i < kLabelMeasureCount; ++i) PutFloat(out, kMeasuresOffset + 4 * i, fMeasures[i]);
  return out;
}

bool TLabelDef::FromBytes(const QByteArray& Bytes, bool Inches) {
  if (Bytes.size() != kLabelDefSize) return false;
  std::array<double, kLabelMeasureCount> values{};
  for (int i = 0; i < kLabelMeasureCount; ++i) {
    const float f = GetFloat(Bytes, kMeasuresOffset + 4 * i);
    // Leaves before any member is touched, so a refused record does not alter the object.
    if (!std::isfinite(f)) return false;
    values[i] = f;
  }
  // Any unit byte other than 1 is taken as centimetres. The values are converted to the unit the
  // caller asks for.
  const bool storedInches = static_cast<quint8>(Bytes[2]) == kUnitInches;
  if (storedInches != Inches)
    for (double& v : values) v = Inches ? v / kCentimetresPerInch : v * kCentimetresPerInch;
  // Results of the setters are ignored here: a count of 0 or a negative measure in the record
  // leaves the member's previous value, and the call still returns true.
  SetColumns(static_cast<quint8>(Bytes[0]));
  SetRows(static_cast<quint8>(Bytes[1]));
  fReserved = static_cast<quint8>(Bytes[3]);
  fInches = Inches;
  for (int i = 0; i < kLabelMeasureCount; ++i) SetMeasure(static_cast<TLabelMeasure>(i), values[i]);
  return true;
}

namespace {

// A built-in sheet of 2 x 7 labels without gaps.
TLabelDef BuiltInSheet(bool Inches, double Width, double Height, double Side, double TopBottom) {
  TLabelDef d;
  d.SetInchesFlag(Inches);
  d.SetColumns(2);
  d.SetRows(7);
  d.SetMeasure(TLabelMeasure::SheetWidth, Width);
  d.SetMeasure(TLabelMeasure::SheetHeight, Height);
  d.SetMeasure(TLabelMeasure::LeftMargin, Side);
  d.SetMeasure(TLabelMeasure::RightMargin, Side);
  d.SetMeasure(TLabelMeasure::TopMargin, TopBottom);
  d.SetMeasure(TLabelMeasure::BottomMargin, TopBottom);
  d.SetMeasure(TLabelMeasure::Padding, 0.16);
  // Comes last because the description is made from the unit, sheet size and counts set above.
  d.Name = DescribeLabelDef(d);
  return d;
}

}  // namespace

TLabelDef LetterLabelSheet() { return BuiltInSheet(true, 8.5, 11, 0.2, 0.7); }

TLabelDef A4LabelSheet() { return BuiltInSheet(false, 21, 29.7, 0.5, 1.5); }

QString DescribeLabelDef(const TLabelDef& Def) {
  const double w = Def.Measure(TLabelMeasure::SheetWidth);
  const double h = Def.Measure(TLabelMeasure::SheetHeight);
  // Allows a difference of 0.1 in the sheet's own unit; the tiny extra keeps rounding error from
  // refusing a difference of exactly 0.1.
  const auto near = [](double A, double B) { return std::fabs(A - B) <= 0.1 + 1e-9; };
  QString sheet;
  if (Def.Inches() && near(w, 8.5) && near(h, 11))
    sheet = QStringLiteral("Letter");
  else if (!Def.Inches() && near(w, 21) && near(h, 29.7))
    sheet = QStringLiteral("A4");
  else if (Def.Inches())
    sheet = QStringLiteral("%1 x %2\"").arg(Number(w), Number(h));
  else
    sheet = QStringLiteral("%1 x %2 cm").arg(Number(w), Number(h));
  return QStringLiteral("%1, %2 x %3 Labels").arg(sheet).arg(Def.Columns()).arg(Def.Rows());
}
