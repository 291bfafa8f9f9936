/*
 * Converts colour values to and from settings text and QColor. Text conversion goes through one
 * name table in both directions and falls back to numbers, so a colour without a name still
 * survives being written and read. The QColor functions handle plain colours only, since system
 * colours and the special values have no fixed red, green and blue.
 */
#include "foundation/ColorRoutines.h"

#include "foundation/AsciiCase.h"

namespace {

struct TColorName {
  TColor Color;
  const char* Name;
};

// The set top byte makes the signed result negative, which TColorToQColor uses to recognise system
// colours.
constexpr TColor Sys(int Index) { return static_cast<TColor>(0xFF000000u | unsigned(Index)); }

// Both directions scan from the top, so if two entries shared a colour, the first name would be
// the one written.
const TColorName kColorNames[] = {
    {0x000000, "clBlack"},      {0x000080, "clMaroon"},     {0x008000, "clGreen"},
    {0x008080, "clOlive"},      {0x800000, "clNavy"},       {0x800080, "clPurple"},
    {0x808000, "clTeal"},       {0x808080, "clGray"},       {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},        {0x00FF00, "clLime"},       {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},       {0xFF00FF, "clFuchsia"},    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},      {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},      {0xA4A0A0, "clMedGray"},    {Sys(10), "clActiveBorder"},
    {Sys(2), "clActiveCaption"}, {Sys(12), "clAppWorkSpace"}, {Sys(1), "clBackground"},
    {Sys(15), "clBtnFace"},     {Sys(20), "clBtnHighlight"}, {Sys(16), "clBtnShadow"},
    {Sys(18), "clBtnText"},     {Sys(9), "clCaptionText"},   {clDefault, "clDefault"},
    {Sys(27), "clGradientActiveCaption"}, {Sys(28), "clGradientInactiveCaption"},
    {Sys(17), "clGrayText"},    {Sys(13), "clHighlight"},    {Sys(14), "clHighlightText"},
    {Sys(26), "clHotLight"},    {Sys(11), "clInactiveBorder"}, {Sys(3), "clInactiveCaption"},
    {Sys(19), "clInactiveCaptionText"}, {Sys(24), "clInfoBk"}, {Sys(23), "clInfoText"},
    {Sys(4), "clMenu"},         {Sys(30), "clMenuBar"},      {Sys(29), "clMenuHighlight"},
    {Sys(7), "clMenuText"},     {clNone, "clNone"},          {Sys(0), "clScrollBar"},
    {Sys(21), "cl3DDkShadow"},  {Sys(22), "cl3DLight"},      {Sys(5), "clWindow"},
    {Sys(6), "clWindowFrame"},  {Sys(8), "clWindowText"},
};

}  // namespace

TColor StringToColorDef(const QString& S, TColor Default) {
  const QString text = S.trimmed();
  for (const TColorName& c : kColorNames)
    if (SameText(text, QLatin1String(c.Name))) return c.Color;
  bool ok = false;
  qint64 v;
  if (text.startsWith(u'$'))
    v = text.mid(1).toLongLong(&ok, 16);
  else if (AsciiStartsWith(text, QStringLiteral("0x")))
    v = text.mid(2).toLongLong(&ok, 16);
  else
    v = text.toLongLong(&ok, 10);
  // The range covers the signed and the unsigned reading of 32 bits. "$FF00000F" is 4278190095 and
  // "-16777201" is the same bit pattern, so both give clBtnFace. Text that is no number, the empty
  // one included, gives Default.
  if (!ok || v < -2147483648LL || v > 0xFFFFFFFFLL) return Default;
  return static_cast<TColor>(static_cast<quint32>(v));
}

QString ColorToText(TColor Color) {
  for (const TColorName& c : kColorNames)
    if (c.Color == Color) return QLatin1String(c.Name);
  // Formatted as unsigned so that a negative value gets no minus sign, and padded to eight digits:
  // 0x123456 becomes "$00123456".
  return u'$' + QString::number(static_cast<quint32>(Color), 16).toUpper().rightJustified(8, u'0');
}

QColor TColorToQColor(TColor Color) {
  // System colours are negative, and clNone and clDefault lie above 0xFFFFFF, so this one test
  // excludes them all.
  if (Color < 0 || Color > 0xFFFFFF) return QColor();
  // Red is in the lowest byte: 0x0000FF gives red 255, green 0, blue 0.
  return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

TColor QColorToTColor(const QColor& Color) {
  if (!Color.isValid()) return clNone;
  return static_cast<TColor>(Color.red() | (Color.green() << 8) | (Color.blue() << 16));
}
