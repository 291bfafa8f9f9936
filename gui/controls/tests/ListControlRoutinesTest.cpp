/*
 * Checks the owner-draw helpers and the list and combo box helpers against real Qt widgets. The
 * drawing tests paint into an image in memory and judge the layout or height that the call
 * returns, backed by a few pixels. The list tests change a box through a helper, then read texts,
 * selection and current row back through the small functions at the top, so one comparison covers
 * content and order. Every test builds its own widgets, but within a test the steps build on one
 * another and can't be reordered freely.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>

#include "foundation/Exceptions.h"
#include "gui/controls/ImageList.h"
#include "gui/controls/ListControlRoutines.h"
#include "gui/controls/OwnerDrawRoutines.h"

namespace {

QStringList Texts(const QListWidget& Box) {
  QStringList out;
  for (int i = 0; i < Box.count(); ++i) out << Box.item(i)->text();
  return out;
}

// Rows come out in ascending order, whatever order they were selected in, so the expected lists
// must be ascending too.
QList<int> SelectedRows(const QListWidget& Box) {
  QList<int> out;
  for (int i = 0; i < Box.count(); ++i)
    if (Box.item(i)->isSelected()) out << i;
  return out;
}

QStringList ComboTexts(const QComboBox& Combo) {
  QStringList out;
  for (int i = 0; i < Combo.count(); ++i) out << Combo.itemText(i);
  return out;
}

}  // namespace

TEST(OwnerDraw, ShadowDepthFollowsTheFontSize) {
  // The sizes sit on both sides of each step: 20 still gives 1 and 21 gives 2, 60 gives 2 and 61
  // gives 3.
  const std::pair<int, int> cases[] = {{8, 1}, {20, 1}, {21, 2}, {60, 2}, {61, 3}, {100, 3}, {101, 4}};
  for (const auto& [size, depth] : cases) EXPECT_EQ(GetShadowDepth(size), depth) << size;
  // The result is the negated angle brought into one full turn: 90 becomes -90 + 360 = 270, and
  // -450 becomes 450 - 360 = 90.
  EXPECT_EQ(NormalizeAngle(90), 270);
  EXPECT_EQ(NormalizeAngle(-90), 90);
  EXPECT_EQ(NormalizeAngle(720), 0);
  EXPECT_EQ(NormalizeAngle(-450), 90);
}

TEST(OwnerDraw, MeasuringDrawsNothingAndAddsTheShadowDepth) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  TTextDrawOptions o;
  o.MeasureOnly = true;
  o.SetFont = true;
  o.FontSize = 12;
  const int plain = DrawTextEx(&p, QRect(0, 0, 200, 100), "Ag", o);
  // With no depth set, the effect adds 1, the same depth that sizes 8 and 20 give above. The
  // explicit depth of 5 further down replaces that 1 and isn't added to it.
  o.Effect = 1;
  EXPECT_EQ(DrawTextEx(&p, QRect(0, 0, 200, 100), "Ag", o), plain + 1);
  o.ShadowDepth = 5;
  EXPECT_EQ(DrawTextEx(&p, QRect(0, 0, 200, 100), "Ag", o), plain + 5);
  p.end();
  EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
  // One white pixel could miss text drawn elsewhere, so the whole image is also compared with one
  // that was never painted on.
  QImage blank(200, 100, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_EQ(image, blank);
}

TEST(OwnerDraw, ListItemOnOtherControlsIsRefused) {
  QImage image(100, 20, QImage::Format_RGB32);
  QPainter p(&image);
  QPlainTextEdit memo;
  QLineEdit edit;
  EXPECT_THROW(DrawListItem(&memo, &p, QRect(0, 0, 100, 20), "x", nullptr, -1, false), EError);
  try {
    DrawListItem(&edit, &p, QRect(0, 0, 100, 20), "x", nullptr, -1, false);
    // Reached only when nothing was thrown; without it a silent return would pass the test.
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Unsupported Control Type");
  }
}

TEST(OwnerDraw, ListItemDefaultsPlaceImageTextAndSuffix) {
  QImage canvas(300, 20, QImage::Format_RGB32);
  QPainter p(&canvas);
  QListWidget list;
  TImageList images(QSize(16, 16));
  QPixmap red(16, 16);
  red.fill(Qt::red);
  images.Add(red);
  TListItemDrawOptions o;
  o.Images = &images;
  o.ImageIndex = 0;
  o.Suffix = "(3)";
  TListItemLayout at = DrawListItemEx(&list, &p, QRect(0, 0, 300, 20), "Group", o);
  // The 16 pixel image is centred in the 20 pixel row, (20 - 16) / 2 = 2 from the top. The text
  // starts 3 pixels after it, at 2 + 16 + 3 = 21.
  EXPECT_EQ(at.Image, QRect(2, 2, 16, 16));
  EXPECT_EQ(at.TextAt.x(), 21);
  EXPECT_EQ(at.SuffixLeft, 200);
  o.RightAlignSuffix = true;
  at = DrawListItemEx(&list, &p, QRect(0, 0, 300, 20), "Group", o);
  // A right-aligned suffix ends by the row's right side: its width plus 3 is taken off 296, which
  // is 4 less than the row width of 300.
  EXPECT_EQ(at.SuffixLeft, 296 - (QFontMetrics(list.font()).horizontalAdvance("(3)") + 3));
  TListItemDrawOptions none;
  none.EllipsisMode = 1;
  // The row starts at x 100, yet the text is expected at 4, so the returned position doesn't
  // include the row's own offset. In 40 pixels the name can't fit and must end in the ellipsis
  // character.
  at = DrawListItemEx(&list, &p, QRect(100, 0, 40, 20), "A rather long group name", none);
  EXPECT_EQ(at.TextAt.x(), 4);
  EXPECT_TRUE(at.Text.endsWith(QChar(0x2026))) << at.Text.toStdString();
  p.end();
  // This point lies inside the image rectangle checked above, so the red shows that the icon was
  // painted and not just laid out.
  EXPECT_EQ(canvas.pixelColor(5, 5), QColor(Qt::red));
}

TEST(ListControls, CheckStatesAsTextAndBack) {
  QListWidget box;
  for (const char* s : {"a", "b", "c", "d", "e"}) AddCheckListItem(&box, s, false);
  // The string covers the first three items; the last argument decides for those beyond its end.
  // So d and e become checked, which gives 10111 and a count of 4.
  SetCheckStates(&box, "101", true);
  QString states;
  EXPECT_EQ(GetCheckStates(&box, states), 4);
  EXPECT_EQ(states, "10111");
  EXPECT_EQ(FirstCheckedIndex(&box), 0);
  EXPECT_EQ(CountCheckedItems(&box), 4);
  UncheckAllItems(&box);
  EXPECT_FALSE(HasCheckedItem(&box));
  EXPECT_EQ(FirstCheckedIndex(&box), -1);
  SetCheckStates(&box, "0001", false);
  EXPECT_EQ(FirstCheckedIndex(&box), 3);
  CheckAllItems(&box);
  EXPECT_EQ(CountCheckedItems(&box), 5);
}

TEST(ListControls, MovingTheCurrentItemWrapsAround) {
  QListWidget box;
  box.addItems({"a", "b", "c"});
  box.setCurrentRow(0);
  // Row 0 has nothing above it, so "a" goes to the end and the current row follows it to 2. Moving
  // down from the last row brings it back to the front.
  MoveListItemIndex(&box, -1);
  EXPECT_EQ(Texts(box), QStringList({"b", "c", "a"}));
  EXPECT_EQ(box.currentRow(), 2);
  MoveListItemsDown(&box);
  EXPECT_EQ(Texts(box), QStringList({"a", "b", "c"}));
  EXPECT_EQ(box.currentRow(), 0);
  EXPECT_TRUE(box.item(0)->isSelected());
}

TEST(ListControls, SelectedItemsMoveWithoutWrappingOrPassingABarrier) {
  QListWidget box;
  // Multiple selection changes the rule of the test above: an item at the edge stays there, and it
  // blocks the selected item next to it.
  box.setSelectionMode(QAbstractItemView::MultiSelection);
  box.addItems({"0", "1", "2", "3", "4"});
  box.item(0)->setSelected(true);
  box.item(1)->setSelected(true);
  MoveListItemsUp(&box);
  EXPECT_EQ(Texts(box), QStringList({"0", "1", "2", "3", "4"}));
  box.clearSelection();
  box.item(1)->setSelected(true);
  box.item(3)->setSelected(true);
  // Items 1 and 3 each swap with the unselected one above them, and the selection travels along to
  // rows 0 and 2.
  MoveListItemsUp(&box);
  EXPECT_EQ(Texts(box), QStringList({"1", "0", "3", "2", "4"}));
  EXPECT_EQ(SelectedRows(box), QList<int>({0, 2}));
  box.clearSelection();
  box.item(3)->setSelected(true);
  box.item(4)->setSelected(true);
  MoveListItemsDown(&box);
  EXPECT_EQ(Texts(box), QStringList({"1", "0", "3", "2", "4"}));
  box.clearSelection();
  // After the earlier moves row 2 holds the text "3" and row 4 holds "4", so only "3" has room to
  // swap, with "2".
  box.item(2)->setSelected(true);
  box.item(4)->setSelected(true);
  MoveListItemsDown(&box);  // 4 stays at the edge and 2 may go up to it
  EXPECT_EQ(Texts(box), QStringList({"1", "0", "2", "3", "4"}));
  EXPECT_EQ(SelectedRows(box), QList<int>({3, 4}));
}

TEST(ListControls, DeletingAndSettingTheListIndex) {
  QListWidget box;
  box.addItems({"a", "b", "c"});
  // An index outside the list is clamped: 9 becomes the last row, 2, and -4 further down becomes
  // row 0.
  SetListBoxIndex(&box, 9);
  EXPECT_EQ(box.currentRow(), 2);
  DeleteSelectedListItem(&box);
  EXPECT_EQ(Texts(box), QStringList({"a", "b"}));
  // Deleting the last row makes the new last row current, so a repeated delete always has a target
  // until the list is empty.
  EXPECT_EQ(box.currentRow(), 1);
  SetListBoxIndex(&box, -4);
  DeleteSelectedListItem(&box);
  EXPECT_EQ(Texts(box), QStringList({"b"}));
  EXPECT_EQ(box.currentRow(), 0);
  box.setCurrentRow(-1);
  DeleteSelectedListItem(&box);  // no current item: nothing deleted, first selected
  EXPECT_EQ(Texts(box), QStringList({"b"}));
  EXPECT_EQ(box.currentRow(), 0);
}

TEST(ListControls, ComboTextsAndNumbers) {
  QComboBox combo;
  combo.addItems({"10", "abc", "30"});
  EXPECT_EQ(GetItemInt(&combo, 0), 10);
  // Text that isn't a number and an index past the end both give -1, so a caller can't tell them
  // apart.
  EXPECT_EQ(GetItemInt(&combo, 1), -1);
  EXPECT_EQ(GetItemInt(&combo, 7), -1);
  SetComboInt(&combo, 30, -1);
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(GetComboInt(&combo, -5), 30);
  // The last argument is the fallback index for a text that isn't found: -1 leaves nothing
  // selected, while 8 is clamped to the last row, 2.
  SetComboText(&combo, "none", -1);
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(GetComboText(&combo), "");
  SetComboText(&combo, "none", 8);
  EXPECT_EQ(combo.currentIndex(), 2);
  SetComboIndex(&combo, -3);
  EXPECT_EQ(combo.currentIndex(), 0);
  QComboBox editable;
  editable.setEditable(true);
  editable.addItems({"x"});
  // An editable box takes the text itself although no item matches it, so the fallback index isn't
  // used.
  SetComboText(&editable, "typed", 0);
  EXPECT_EQ(editable.currentText(), "typed");
}

TEST(ListControls, RecentItemsMoveToThePositionAndTheListIsCut) {
  QComboBox combo;
  combo.addItems({"a", "b", "c", "d", "e"});
  int changes = 0;
  QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
  AddComboRecentItem(&combo, "d", 10, 0, -1);
  EXPECT_EQ(ComboTexts(combo), QStringList({"d", "a", "b", "c", "e"}));
  combo.clear();
  for (int i = 0; i < 12; ++i) combo.addItem(QString::number(i));
  combo.setCurrentIndex(11);
  // Filling the box and selecting row 11 emit the signal too; the count must restart here to cover
  // just the helper's own work.
  changes = 0;
  AddComboRecentItem(&combo, "new", 10, 0, 20);
  // The limit of 10 doesn't count the new item: "new" plus "0" to "9" makes 11, and "10" and "11"
  // are cut.
  EXPECT_EQ(combo.count(), 11);
  EXPECT_EQ(combo.itemText(0), "new");
  EXPECT_EQ(combo.itemText(10), "9");
  EXPECT_EQ(combo.currentIndex(), 0);  // the selected item was cut away
  EXPECT_EQ(changes, 0);
  // A find beyond the search limit counts as none: the item is added again.
  AddComboRecentItem(&combo, "9", 0, 0, 3);
  EXPECT_EQ(combo.itemText(0), "9");
  // A limit of 0 cuts nothing, so the 11 items grow to 12.
  EXPECT_EQ(combo.count(), 12);
}

TEST(OwnerDraw, ListBoxItemDropsTheSuffixWhenItDoesNotFit) {
  QImage canvas(300, 20, QImage::Format_RGB32);
  QPainter p(&canvas);
  QListWidget list;
  TImageList images(QSize(16, 16));
  images.Add(QPixmap(16, 16));
  TListItemLayout at = DrawListBoxItem(&list, &p, QRect(0, 0, 300, 20), "Name", -1, -1, -1, -1, true, 0, &images,
                                       " (12)", false);
  // The text follows the image after a gap of 3: 1 + 16 + 3 = 20. Without an image it starts at 1,
  // as the narrow case shows.
  EXPECT_EQ(at.TextAt.x(), 20);
  EXPECT_EQ(at.Image, QRect(1, 2, 16, 16));
  EXPECT_EQ(at.Text, "Name (12)");
  at = DrawListBoxItem(&list, &p, QRect(0, 0, 300, 20), "Name", -1, -1, -1, -1, true, 0x8000, &images, "", false);
  EXPECT_TRUE(at.Image.isNull());
  // Just wide enough for the name and its margins, so the suffix is left out whole and the name
  // isn't shortened.
  const int narrow = QFontMetrics(list.font()).horizontalAdvance("Name") + 1 + 2;
  at = DrawListBoxItem(&list, &p, QRect(0, 0, narrow, 20), "Name", -1, -1, -1, -1, true, -1, nullptr, " (12)", false);
  EXPECT_EQ(at.TextAt.x(), 1);
  EXPECT_EQ(at.Text, "Name");
  QComboBox combo;
  EXPECT_THROW(DrawListBoxItem(&combo, &p, QRect(0, 0, 9, 9), "x", -1, -1, -1, -1, false, -1, nullptr, "", false),
               EError);
}
