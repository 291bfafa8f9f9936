#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// A label sheet definition: a sheet of equal labels, so many across and
// down, with the sheet's size, the margins from its edges to the labels,
// the gaps between labels and the padding inside each, in inches or
// centimetres. Its stored form is 40 bytes (see ToBytes). Every setter
// refuses a value the definition cannot hold and then leaves the field as
// it was.

constexpr int kLabelDefSize = 40;  // bytes of the stored form
constexpr double kCentimetresPerInch = 2.54;

// The measures of a definition, in their stored order.
enum class TLabelMeasure {
  LeftMargin,
  RightMargin,
  TopMargin,
  BottomMargin,
  HorzGap,
  VertGap,
  SheetWidth,
  SheetHeight,
  Padding,
};
constexpr int kLabelMeasureCount = 9;

class TLabelDef {
public:
  QString Name;     // the name it is listed under
  QString Caption;  // the return address printed at the top of each label

  int Columns() const { return fColumns; }
  int Rows() const { return fRows; }
  bool Inches() const { return fInches; }
  double Measure(TLabelMeasure Which) const { return fMeasures[static_cast<int>(Which)]; }

  // Counts of 1 to 255; false (unchanged) otherwise.
  bool SetColumns(int Value);
  bool SetRows(int Value);
  // Sheet sizes above 0, other measures 0 or more, all finite and within
  // the range of the stored 32-bit float; false (unchanged) otherwise.
  bool SetMeasure(TLabelMeasure Which, double Value);
  // The unit flag alone; the measures are not converted.
  void SetInchesFlag(bool Inches) { fInches = Inches; }
  // Every measure converted to the unit (x or / 2.54) when it differs.
  void ConvertTo(bool Inches);

  // label width = (sheet width - left - right - (columns - 1) x gap) / columns
  double LabelWidth() const;
  double LabelHeight() const;
  // Columns from a label width: the whole labels that fit the printable
  // width, the gap sharing what is left (0 for one column). False
  // (unchanged) when not even one label fits or Width is not above 0.
  bool SetLabelWidth(double Width);
  bool SetLabelHeight(double Height);
  // The copy that shows one label: a sheet of left + label width + right by
  // top + label height + bottom, one label across and down.
  TLabelDef SingleLabel() const;

  // The 40 bytes: columns, rows, unit flag (1 inches), reserved, then the
  // nine measures as little-endian 32-bit floats.
  QByteArray ToBytes() const;
  // Takes Bytes when they are exactly 40 and every measure is finite;
  // counts and measures then go through the setters, so refused values keep
  // the field. With a unit flag other than Inches the measures are
  // converted and the flag stays Inches. False (unchanged) otherwise.
  bool FromBytes(const QByteArray& Bytes, bool Inches);

private:
  int fColumns = 1;
  int fRows = 1;
  bool fInches = true;
  quint8 fReserved = 0;
  std::array<double, kLabelMeasureCount> fMeasures{0, 0, 0, 0, 0, 0, 1, 1, 0};
};

// The two built-in sheets, 2 x 7 labels without gaps.
TLabelDef LetterLabelSheet();  // "Letter, 2 x 7 Labels", inches
TLabelDef A4LabelSheet();      // "A4, 2 x 7 Labels", centimetres

// The display name: "Letter" for an inch sheet of 8.5 x 11 within 0.1, "A4"
// for a centimetre sheet of 21 x 29.7 within 0.1, else the size as
// `%s x %s"` or "%s x %s cm" (one decimal at most); then ", %d x %d Labels"
// with the columns and rows.
QString DescribeLabelDef(const TLabelDef& Def);
