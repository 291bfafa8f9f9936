#include <gtest/gtest.h>

#include <QLocale>
#include <QObject>
#include <QTimer>

#include "foundation/ColorRoutines.h"
#include "foundation/DateTimeText.h"
#include "foundation/MiscRoutines.h"

TEST(ColorRoutines, NamesAndNumbersBothWays) {
  EXPECT_EQ(StringToColorDef("clRed", clBlack), 0x0000FF);
  EXPECT_EQ(StringToColorDef("CLRED", clBlack), 0x0000FF);
  EXPECT_EQ(StringToColorDef("$00FF8000", clBlack), 0xFF8000);
  EXPECT_EQ(StringToColorDef("255", clBlack), 255);
  EXPECT_EQ(StringToColorDef("$FF00000F", clBlack), static_cast<TColor>(0xFF00000F));
  EXPECT_EQ(StringToColorDef("clNotAColour", 7), 7);
  EXPECT_EQ(StringToColorDef("", 7), 7);
  EXPECT_EQ(StringToColorDef("$1FFFFFFFF", 7), 7);
  EXPECT_EQ(ColorToText(0x0000FF), "clRed");
  EXPECT_EQ(ColorToText(0x123456), "$00123456");
  for (TColor c : {TColor(0xABCDEF), clNone, clDefault, static_cast<TColor>(0xFF00000F), TColor(0x0F)})
    EXPECT_EQ(StringToColorDef(ColorToText(c), -1), c) << ColorToText(c).toStdString();
}

TEST(DateTimeText, LocaleFormReadsBack) {
  const QLocale previous;
  for (const QLocale& loc : {QLocale(QLocale::English, QLocale::UnitedStates),
                             QLocale(QLocale::German, QLocale::Germany), QLocale::c()}) {
    QLocale::setDefault(loc);
    const TDateTime value = QDateTimeToDateTime(QDateTime(QDate(2031, 3, 4), QTime(13, 5, 9)));
    const QString text = DateTimeToText(value);
    EXPECT_TRUE(text.contains(QStringLiteral("2031"))) << text.toStdString();
    EXPECT_DOUBLE_EQ(StrToDateTimeDefault(text, -1), value) << text.toStdString();
    const TDateTime midnight = QDateTimeToDateTime(QDateTime(QDate(2031, 3, 4), QTime(0, 0)));
    EXPECT_FALSE(DateTimeToText(midnight).contains(u':')) << DateTimeToText(midnight).toStdString();
    EXPECT_DOUBLE_EQ(StrToDateTimeDefault(DateTimeToText(midnight), -1), midnight);
  }
  QLocale::setDefault(previous);
  EXPECT_EQ(StrToDateTimeDefault("", 5), 5);
  EXPECT_EQ(StrToDateTimeDefault("not a date", 5), 5);
  EXPECT_EQ(StrToDateTimeDefault(DateTimeToText(111001), 5), 5);  // after 27 November 2203
  EXPECT_DOUBLE_EQ(StrToDateTimeDefault(DateTimeToText(110999), 5), 110999);
}

TEST(MiscRoutines, RectanglesPointsAndClasses) {
  const QRect r(QPoint(10, 20), QPoint(29, 59));
  EXPECT_EQ(GetRectWidth(r), 20);
  EXPECT_EQ(GetRectHeight(r), 40);
  EXPECT_EQ(MakePoint(3, 4), QPoint(3, 4));
  QTimer timer;
  EXPECT_EQ(SafeClassType(&timer), &QTimer::staticMetaObject);
  EXPECT_EQ(SafeClassType(nullptr), nullptr);
}

TEST(ColorRoutines, PlainColoursAsQColorBothWays) {
  EXPECT_EQ(TColorToQColor(clRed), QColor(255, 0, 0));
  EXPECT_EQ(TColorToQColor(0x563412), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(QColorToTColor(QColor(0x12, 0x34, 0x56)), 0x563412);
  for (TColor none : {clNone, clDefault, static_cast<TColor>(0xFF00000F)}) EXPECT_FALSE(TColorToQColor(none).isValid());
  EXPECT_EQ(QColorToTColor(QColor()), clNone);
}
