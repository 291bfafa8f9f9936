/*
 * Feeds TExFontComboBox a fixed list of families through SetFamilySource and reads back its items
 * and its chosen font; the last test uses the desktop's own families instead. Changing the source
 * or a filter refills the list, and a chosen font that the new list lacks leaves GetFontName
 * empty.
 */
#include <gtest/gtest.h>

#include "gui/controls/ExFontComboBox.h"

namespace {

// Ten entries that come down to six items: @Gothic, WST_Engl and Default are left out, Verdana is
// listed once, and the order ignores case, with arial before Courier.
QList<TFontFamily> Families() {
  return {{"Verdana", 4},     {"arial", 4},         {"@Gothic", 4}, {"WST_Engl", 4}, {"Default", 4},
          {"Courier", 0},     {"Symbolic", 4 | 0x100}, {"Mincho", 4 | 0x200}, {"Verdana", 0},
          {"Georgia", 4}};
}

QStringList Items(const QComboBox& C) {
  QStringList out;
  for (int i = 0; i < C.count(); ++i) out << C.itemText(i);
  return out;
}

}  // namespace

TEST(FontCombo, ListsFamiliesOnceWithoutVerticalOrDefaultNames) {
  TExFontComboBox combo;
  combo.SetFamilySource(Families);
  EXPECT_EQ(Items(combo), QStringList({"arial", "Courier", "Georgia", "Mincho", "Symbolic", "Verdana"}));
  EXPECT_EQ(combo.ItemFlags(combo.findText("Verdana")), 4);  // the first enumeration's flags
  EXPECT_EQ(combo.GetFontName(), "");  // the desktop's font chosen before is not listed
  combo.Fill(QString());
  EXPECT_EQ(combo.GetFontName(), "arial");
}

TEST(FontCombo, WebSafeNamesMatchExactly) {
  TExFontComboBox combo;
  combo.SetFamilySource(Families);
  combo.SetFontName("Georgia");
  combo.SetWebSafeOnly(true);
  // Lower-case arial drops out here, because web-safe names are compared with their case.
  EXPECT_EQ(Items(combo), QStringList({"Courier", "Georgia", "Verdana"}));
  EXPECT_EQ(combo.GetFontName(), "Georgia");
  combo.SetFamilySource([] { return QList<TFontFamily>{{"Lato", 4}, {"arial", 4}}; });
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.GetFontName(), "");
}

TEST(FontCombo, ScalableOnlyDropsASelectedOtherFont) {
  TExFontComboBox combo;
  combo.SetFamilySource(Families);
  combo.SetFontName("Courier");
  EXPECT_EQ(combo.GetFontName(), "Courier");
  combo.SetTTonly(true);
  // Courier has flags 0 in Families(), so the filter removes it together with the selection.
  EXPECT_EQ(combo.findText("Courier"), -1);
  EXPECT_EQ(combo.GetFontName(), "");
}

TEST(FontCombo, TheDesktopsFamiliesAreListed) {
  TExFontComboBox combo;
  for (const TFontFamily& f : SystemFontFamilies()) {
    if (!f.Name.startsWith('@')) {
      EXPECT_GE(combo.findText(f.Name), 0) << f.Name.toStdString();
    }
  }
  const QPixmap mark = TExFontComboBox::TrueTypeMark(Qt::white);
  EXPECT_EQ(mark.size(), QSize(12, 12));
  EXPECT_EQ(mark.toImage().pixelColor(5, 3), QColor(0, 0, 255));
  EXPECT_EQ(mark.toImage().pixelColor(0, 0), QColor(192, 192, 192));
}
