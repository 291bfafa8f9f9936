/*
 * Checks how menu entries are built, filled from lists, cleared and popped up, for plain Qt menus
 * and for the preview menu. Entries are added through the helpers and then read back from the
 * menu; handlers count or record their calls, so a triggered entry proves which handler ran and
 * with which sender. Ownership matters throughout: actions belong to the menu's parent widget and
 * not to the menu, which decides what survives when a menu is emptied. The preview tests work on
 * real files in a temporary folder, because the filling code checks that files exist.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "foundation/tests/MessageRecorder.h"
#include "foundation/tests/TempFolderTest.h"
#include "gui/controls/AdvPreviewMenu.h"
#include "gui/controls/MenuRoutines.h"

namespace {

TEST(MenuRoutines, AnItemTakesItsCaptionAsHintAndKeepsTheDefaultImageWithoutOne) {
  QWidget owner;
  QMenu menu(&owner);
  int clicks = 0;
  // The empty hint is replaced by the caption, both as status tip and as tool tip. The item is
  // disabled, checked and hidden, the reverse of what the simple variant below gives, so a swapped
  // argument would show.
  QAction* item = AddMenuItem(&menu, "Open", "", false, true, -1, 7, [&](QAction*) { ++clicks; }, false);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->statusTip(), "Open");
  EXPECT_EQ(item->toolTip(), "Open");
  EXPECT_EQ(MenuItemImageIndex(item), -1);
  EXPECT_TRUE(item->icon().isNull());
  EXPECT_FALSE(item->isEnabled());
  EXPECT_TRUE(item->isChecked());
  EXPECT_FALSE(item->isVisible());
  EXPECT_EQ(MenuItemTag(item), 7);
  // The parent is the menu's owner, so the action can outlive its place in the menu.
  EXPECT_EQ(item->parent(), &owner);
  EXPECT_EQ(menu.actions(), QList<QAction*>{item});

  // The handler captures the pointer by reference because it's still unset while this line runs;
  // it is read only at the trigger, after the assignment. The 10 then proves that the sender was
  // this very action.
  QAction* simple = AddMenuItemSimple(&menu, "Save", 3, [&](QAction* sender) { clicks += sender == simple ? 10 : 1; },
                                      "Save the file", 2);
  EXPECT_EQ(simple->statusTip(), "Save the file");
  EXPECT_EQ(MenuItemImageIndex(simple), 3);
  EXPECT_TRUE(simple->isEnabled());
  EXPECT_FALSE(simple->isChecked());
  simple->trigger();
  EXPECT_EQ(clicks, 10);

  QAction* separator = AddMenuSeparator(&menu);
  EXPECT_TRUE(separator->isSeparator());
  EXPECT_EQ(MenuItemImageIndex(separator), -1);
}

TEST(MenuRoutines, SubItemsGoUnderAMenuItemAndOtherParentsAreRefused) {
  QWidget owner;
  QMenu menu(&owner);
  QAction* recent = AddMenuItemSimple(&menu, "Recent", -1, nullptr);
  // Adding below an action creates its submenu when there is none yet, so the caller needn't make
  // one.
  QAction* file = AddMenuItemSimple(recent, "a.qvt", -1, nullptr);
  ASSERT_NE(recent->menu<QMenu*>(), nullptr);
  EXPECT_EQ(recent->menu<QMenu*>()->actions(), QList<QAction*>{file});

  // Collects the messages that the refused calls below report, so that they can be compared as
  // text.
  MessageRecorder messages;
  QPushButton button;
  EXPECT_EQ(AddMenuItemSimple(&button, "x", -1, nullptr), nullptr);
  ClearMenuItems(&button);
  // A class derived from QMenu is not one of the two kinds either.
  class TOwnMenu : public QMenu {};
  TOwnMenu derived;
  EXPECT_EQ(AddMenuSeparator(&derived), nullptr);
  // One message for each refused call: two for the button and one for the derived menu.
  EXPECT_EQ(messages.texts, QStringList({"control is not supported", "control is not supported",
                                         "control is not supported"}));
  EXPECT_TRUE(derived.actions().isEmpty());
}

TEST(MenuRoutines, ClearingKeepsTheItemsWithTheirOwnerAndClearingItemsDestroysThem) {
  QWidget owner;
  QMenu menu(&owner);
  // A guarded pointer turns null once its action is destroyed, which tells an action that was only
  // taken out of the menu from one that was deleted.
  QList<QPointer<QAction>> items;
  for (const char* caption : {"One", "Two", "Three", "Four"}) items << AddMenuItemSimple(&menu, caption, -1, nullptr);
  ClearPopupMenu(&menu);
  EXPECT_TRUE(menu.actions().isEmpty());
  for (const QPointer<QAction>& item : items) {
    ASSERT_FALSE(item.isNull());
    EXPECT_EQ(item->parent(), &owner);
  }

  for (const QPointer<QAction>& item : items) menu.addAction(item);
  // The items must be back in the menu first, since this call destroys what the menu holds. No
  // events are processed before the check, so a deferred deletion would fail it.
  ClearMenuItems(&menu);
  EXPECT_TRUE(menu.actions().isEmpty());
  for (const QPointer<QAction>& item : items) EXPECT_TRUE(item.isNull());
}

TEST(MenuRoutines, AListFillsTheMenuAfterOrWithoutClearing) {
  QWidget owner;
  QMenu menu(&owner);
  AddMenuItemSimple(&menu, "Old", -1, nullptr);
  QStringList clicked;
  FillPopupMenuFromList(&menu, {"alpha", "beta"}, 4, [&](QAction* a) { clicked << a->text(); }, false);
  // Without clearing, the two entries join "Old" and make 3; the second call clears first and
  // leaves 2.
  ASSERT_EQ(menu.actions().size(), 3);
  FillPopupMenuFromList(&menu, {"alpha", "beta"}, 4, [&](QAction* a) { clicked << a->text(); }, true);
  ASSERT_EQ(menu.actions().size(), 2);
  for (QAction* a : menu.actions()) {
    EXPECT_EQ(a->statusTip(), a->text());
    EXPECT_EQ(MenuItemTag(a), -1);
    EXPECT_EQ(MenuItemImageIndex(a), 4);
    EXPECT_TRUE(a->isEnabled());
  }
  menu.actions()[1]->trigger();
  EXPECT_EQ(clicked, QStringList{"beta"});
}

TEST(MenuRoutines, APopupOpensUnderTheControlsLeftEdge) {
  QWidget window;
  window.resize(400, 300);
  auto* button = new QPushButton("Menu", &window);
  button->setGeometry(40, 60, 100, 30);
  // The window has to be shown before screen positions are compared, as showing it may move it.
  window.show();
  QMenu menu(&window);
  AddMenuItemSimple(&menu, "Item", -1, nullptr);
  PopupMenuBelowControl(&menu, button);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(PopupComponent(&menu), button);
  // The 30 is the button's height, so the menu's top left corner touches the button's bottom left
  // one.
  EXPECT_EQ(PointBelowControl(button), button->mapToGlobal(QPoint(0, 30)));
  EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 30)));
  menu.hide();
}

using PreviewMenuTest = TempFolderTest;

TEST_F(PreviewMenuTest, FilesFollowASeparatorAndMissingOrMaskedFilesAreSkipped) {
  QWidget window;
  TAdvPreviewMenu menu;
  AddPreviewMenuSubItem(&menu, "New", "A new list", "Create a list", 1, nullptr, 0);
  AddPreviewMenuSubItem(&menu, "Open", "Open a list", "Open a list", 2, nullptr, 0);
  // Each skipped file fails one test only: b.txt exists but doesn't match the mask, while gone.qvt
  // matches but doesn't exist.
  const QString a = Write("a.qvt"), b = Write("b.txt"), c = Write("c.qvt");
  QStringList clicked;
  FillPreviewMenuWithFiles(&window, &menu, {a, Path("gone.qvt"), b, c}, 9,
                           [&](TAdvPreviewSubMenuItem* i) { clicked << i->HintNotes.join(""); }, false, "*.qvt", 5);
  // The separator takes no entry of its own: the flag is set on "Open", the last item already
  // there. Two items and two files make 4.
  ASSERT_EQ(menu.SubMenuItemCount(), 4);
  EXPECT_FALSE(menu.SubMenuItem(0)->Separator);
  EXPECT_TRUE(menu.SubMenuItem(1)->Separator);
  EXPECT_EQ(menu.SubMenuItem(2)->Title, "a.qvt");
  EXPECT_EQ(menu.SubMenuItem(2)->HintNotes, QStringList{a});
  EXPECT_EQ(menu.SubMenuItem(3)->Title, "c.qvt");
  EXPECT_EQ(menu.SubMenuItem(3)->ImageIndex, 9);
  EXPECT_EQ(menu.SubMenuItem(3)->Tag, 5);
  // "Open" was added without a handler, so this click must leave the record empty.
  menu.SubMenuItem(1)->Click();
  menu.SubMenuItem(3)->Click();
  EXPECT_EQ(clicked, QStringList{c});

  // Without a mask every existing file is taken; ClearFirst starts afresh.
  FillPreviewMenuWithFiles(&window, &menu, {a, b}, 9, nullptr, true, "", 0);
  ASSERT_EQ(menu.SubMenuItemCount(), 2);
  EXPECT_EQ(menu.SubMenuItem(1)->Title, "b.txt");
  // After clearing there was no earlier item to mark, so no entry carries the separator flag.
  EXPECT_FALSE(menu.SubMenuItem(1)->Separator);
}

TEST_F(PreviewMenuTest, ALongPathIsShortenedToTheSubMenuWidth) {
  QWidget window;
  TAdvPreviewMenu menu;
  MakeDir("a-rather-long-folder-name/with-another-long-folder-inside/and-one-more-level");
  const QString file = Write("a-rather-long-folder-name/with-another-long-folder-inside/and-one-more-level/list.qvt");
  AddPreviewFileSubItem(&window, &menu, file, 0, nullptr, 0);
  const QFontMetrics fm(window.font());
  ASSERT_EQ(menu.SubMenuItemCount(), 1);
  // Measured with the font of the window that was passed in; 240 is the width limit in force
  // before the test sets its own.
  EXPECT_LE(fm.horizontalAdvance(menu.SubMenuItem(0)->Notes.join("")), 240);
  EXPECT_NE(menu.SubMenuItem(0)->Notes.join(""), file);
  EXPECT_EQ(menu.SubMenuItem(0)->HintNotes, QStringList{file});
  menu.SetSubMenuItemWidth(2000);
  // The new width applies to items added from here on, so the same path now fits uncut. The hint
  // holds the full path in either case.
  AddPreviewFileSubItem(&window, &menu, file, 0, nullptr, 0);
  EXPECT_EQ(menu.SubMenuItem(1)->Notes, QStringList{file});
}

}  // namespace
