/*
 * Runs the modal folder picker, and the folder combo that can open it, over a disk folder store.
 * Because a modal picker blocks its caller, each test first arms a timer through WhenPickerShows
 * and then makes the blocking call; the timer's work clicks about in the picker and closes it.
 * Values seen inside the picker go into locals of the test, which checks them after the call
 * returns. Refusals show up as message texts in Boxes, which the tests compare or expect to be
 * empty.
 */
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "foundation/TextFiles.h"
#include "gui/outlook/OutlookFolderCombo.h"
#include "gui/outlook/dlgGetOLFolder.h"
#include "outlook/OutlookFolderComboList.h"
#include "outlook/tests/MailClientFixture.h"
#include "testsupport/TempDir.h"

using namespace qvt::test;

namespace {

// The picker over the folder store of a temporary folder.
class FolderPicker : public TOutlookTest<TDiskMailEnv> {
protected:
  // Runs Work on the picker once it shows with its tree filled; Work ends it.
  void WhenPickerShows(const std::function<void(TdlgGetOLFolder&)>& Work) {
    // Must be called before the call that opens the picker: the timer fires inside the picker's
    // own event loop. Work is copied into the handler, but what it captures by reference has to
    // live until the picker has closed.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, Work] {
      auto* dlg = qobject_cast<TdlgGetOLFolder*>(QApplication::activeModalWidget());
      // The timer repeats every 10 ms, so a tick that comes before the tree is filled just waits
      // for the next one.
      if (!dlg || !dlg->isVisible() || !dlg->Filled()) return;
      // Stopped before Work runs, as Work may process events itself and another tick would start
      // it a second time. The timer is deleted later because this code is running in its own
      // signal.
      timer->stop();
      timer->deleteLater();
      Work(*dlg);
    });
    timer->start(10);
  }
  static QTreeWidget* Tree(TdlgGetOLFolder& Dlg) { return Dlg.findChild<QTreeWidget*>("trvOutlookFolders"); }
  // Walks down from the top level, matching one text per level, and returns null at the first text
  // not found. It sees just the items already loaded, so a folder below an unexpanded one can be
  // missing although the store has it.
  static QTreeWidgetItem* Item(TdlgGetOLFolder& Dlg, const QStringList& Path) {
    QTreeWidgetItem* item = nullptr;
    for (const QString& text : Path) {
      QTreeWidgetItem* next = nullptr;
      const int n = item ? item->childCount() : Tree(Dlg)->topLevelItemCount();
      for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* c = item ? item->child(i) : Tree(Dlg)->topLevelItem(i);
        if (c->text(0) == text) next = c;
      }
      if (!next) return nullptr;
      item = next;
    }
    return item;
  }
  static void Click(TdlgGetOLFolder& Dlg, const char* Button) {
    QTest::mouseClick(Dlg.findChild<QPushButton*>(Button), Qt::LeftButton);
  }
  TempDir Dir;
};

TEST_F(FolderPicker, AFolderThreeLevelsDeepIsShownSelectedWithOnlyItsPathLoaded) {
  TOutlookFolder folder;
  // The folder is given by its entry ID alone; the picker has to find the way to it and fills in
  // Path on OK.
  folder.EntryID = Env.Year->EntryID();
  QString current;
  bool visible = false;
  int archiveChildren = -1;
  QTreeWidgetItem::ChildIndicatorPolicy archivePolicy{};
  WhenPickerShows([&](TdlgGetOLFolder& dlg) {
    QTreeWidgetItem* item = Tree(dlg)->currentItem();
    current = item ? item->text(0) : QString();
    // Qt gives an invalid rectangle for an item under a collapsed parent, so a valid one shows
    // that the parents were expanded.
    visible = item && Tree(dlg)->visualItemRect(item).isValid();
    QTreeWidgetItem* archive = Item(dlg, {"Archive"});
    archiveChildren = archive->childCount();
    archivePolicy = archive->childIndicatorPolicy();
    EXPECT_EQ(dlg.findChild<QLabel*>("lblHeading")->text(), "Select an Outlook folder:");
    EXPECT_TRUE(dlg.grab().save(QStringLiteral(QVT_BUILD_DIR "/TdlgGetOLFolder.png"), "PNG"));
    Click(dlg, "btnOK");
  });
  ASSERT_TRUE(SelectOutlookFolder(nullptr, "Select an Outlook folder:", folder));
  EXPECT_EQ(current, "2024");
  EXPECT_TRUE(visible);
  // No child items but a forced expand indicator: Archive's subfolders are not read yet, and the
  // user can still open it.
  EXPECT_EQ(archiveChildren, 0);
  EXPECT_EQ(archivePolicy, QTreeWidgetItem::ShowIndicator);
  EXPECT_EQ(folder.EntryID, Env.Year->EntryID());
  EXPECT_EQ(folder.Path, "Lists//Clients//2024");
  EXPECT_TRUE(Boxes->texts.isEmpty());
}

TEST_F(FolderPicker, RefusalsKeepThePickerOpen) {
  // Both cases pick the Inbox. The first allows it but wants a Contacts folder, the second takes
  // other kinds of folder but not the Inbox, so each gives its own message.
  const struct {
    bool AllowInbox, ContactsOnly;
    const char* Message;
  } cases[] = {
      {true, true, "You have not selected a Contacts folder."},
      {false, false, "You cannot select the Inbox.  Choose a different folder."},
  };
  for (const auto& c : cases) {
    Boxes->texts.clear();
    bool stillOpen = false;
    WhenPickerShows([&](TdlgGetOLFolder& dlg) {
      Tree(dlg)->setCurrentItem(Item(dlg, {"Personal Folders", "Inbox"}));
      Click(dlg, "btnOK");
      // Read between the refused OK and Cancel; after Cancel the picker is closed in either case.
      stillOpen = dlg.isVisible();
      Click(dlg, "btnCancel");
    });
    TOutlookFolder folder = StrToOutlookFolder("Archive//Old");
    EXPECT_FALSE(SelectOutlookFolderEx(nullptr, "Pick", folder, c.AllowInbox, c.ContactsOnly));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Boxes->texts, QStringList{c.Message});
    EXPECT_EQ(folder.Path, "Archive//Old");  // unchanged
  }
}

TEST_F(FolderPicker, NewFolderWithEntryIDNavigationOffShowsNoSubfolderUntilOpenedAgain) {
  Debug.NavigateOutlookByEntryID = false;
  int children = -1;
  WhenPickerShows([&](TdlgGetOLFolder& dlg) {
    // Takes the place of the prompt for the name; returning true means the name was entered and
    // accepted.
    dlg.AskFolderName = [](QString& Name) {
      Name = "Older";
      return true;
    };
    QTreeWidgetItem* old = Item(dlg, {"Archive", "Old"});
    ASSERT_NE(old, nullptr);
    Tree(dlg)->setCurrentItem(old);
    Click(dlg, "btnNewFolder");
    // Counted right after the folder is made. The store has "Older" by then, but the item in the
    // open tree gains no child; a second picker reads the folders anew and shows one.
    children = old->childCount();
    Click(dlg, "btnCancel");
  });
  TOutlookFolder folder;
  EXPECT_FALSE(SelectOutlookFolder(nullptr, "Pick", folder));
  EXPECT_EQ(children, 0);
  EXPECT_NE(Env.Old->Folder("Older"), nullptr);
  int again = -1;
  WhenPickerShows([&](TdlgGetOLFolder& dlg) {
    again = Item(dlg, {"Archive", "Old"})->childCount();
    Click(dlg, "btnCancel");
  });
  SelectOutlookFolder(nullptr, "Pick", folder);
  EXPECT_EQ(again, 1);
  EXPECT_TRUE(Boxes->texts.isEmpty());
}

TEST_F(FolderPicker, NewFolderNamesMustBePlain) {
  WhenPickerShows([&](TdlgGetOLFolder& dlg) {
    dlg.AskFolderName = [](QString& Name) {
      // A name with path parts is refused with a message, and nothing is made under the Inbox.
      Name = "../escape";
      return true;
    };
    Tree(dlg)->setCurrentItem(Item(dlg, {"Personal Folders", "Inbox"}));
    Click(dlg, "btnNewFolder");
    Click(dlg, "btnCancel");
  });
  TOutlookFolder folder;
  SelectOutlookFolder(nullptr, "Pick", folder);
  ASSERT_EQ(Boxes->texts.size(), 1);
  EXPECT_TRUE(Boxes->texts[0].contains("cannot be the name of a folder"));
  EXPECT_TRUE(Env.Inbox->Folders().isEmpty());
}

TEST_F(FolderPicker, ComboShowsTheChosenFolderTenOthersAndOtherFolder) {
  const QString list = QString::fromStdString(Dir.file("OutlookFolders.ddt"));
  QStringList lines;
  for (int i = 1; i <= 15; ++i) lines << StrToOutlookFolder(QStringLiteral("Archive//F%1").arg(i)).ToString();
  ASSERT_TRUE(WriteTextLines(list, lines));
  QComboBox combo;
  SetUpOutlookFolderCombo(&combo);
  const TOutlookFolder chosen = StrToOutlookFolder("Archive//F12");
  SetOutlookFolderCombo(&combo, chosen, list, true);
  // One chosen folder, ten from the list and "Other Folder..." make 12. F12 is at index 0, F1 to
  // F10 are at 1 to 10 and the last entry is at 11; F11 and F13 to F15 are left out.
  ASSERT_EQ(combo.count(), 12);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.currentText(), "Archive\\F12");
  EXPECT_EQ(GetOutlookFolderFromCombo(&combo).Path, "Archive//F12");
  EXPECT_EQ(combo.itemText(10), "Archive\\F10");
  EXPECT_EQ(combo.itemText(11), "Other Folder...");
  // The items draw with their images; "Other Folder..." as plain text.
  QImage canvas(200, 20, QImage::Format_ARGB32);
  for (int i : {0, 11}) {
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    DrawOutlookFolderComboItem(&combo, &p, i, QRect(0, 0, 200, 20), false);
    p.end();
    // This pixel lies where an item's image is drawn: item 0 colours it, while item 11 leaves it
    // white.
    const QRgb atImage = canvas.pixel(8, 10);
    EXPECT_EQ(atImage != qRgb(255, 255, 255), i == 0) << i;
  }
  ResetOutlookFolderComboToInbox(&combo);
  EXPECT_EQ(combo.count(), 1);
  EXPECT_TRUE(GetOutlookFolderFromCombo(&combo).IsInbox());
}

TEST_F(FolderPicker, OtherFolderCancelledGoesBackToTheFirstItemAndAPickIsSaved) {
  const QString list = QString::fromStdString(Dir.file("ContactFolders.ddt"));
  QComboBox combo;
  SetOutlookContactsFolderCombo(&combo, TOutlookFolder(), list, true);
  ASSERT_EQ(combo.count(), 2);
  // Index 1 is "Other Folder...". Selecting it opens nothing by itself here; the Check call below
  // opens the picker.
  combo.setCurrentIndex(1);
  WhenPickerShows([&](TdlgGetOLFolder& dlg) {
    EXPECT_EQ(dlg.findChild<QLabel*>("lblHeading")->text(), "Select an Outlook Contacts folder:");
    Click(dlg, "btnCancel");
  });
  CheckOtherContactsFolderInCombo(&combo, list);
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_FALSE(QFileInfo::exists(list));

  const PMailFolder club = Env.Contacts->AddFolder("Club");
  combo.setCurrentIndex(1);
  WhenPickerShows([&](TdlgGetOLFolder& dlg) {
    QTreeWidgetItem* contacts = Item(dlg, {"Personal Folders", "Contacts"});
    // Expanding loads the subfolders; Item could not find "Club" before that.
    contacts->setExpanded(true);
    Tree(dlg)->setCurrentItem(Item(dlg, {"Personal Folders", "Contacts", "Club"}));
    Click(dlg, "btnOK");
  });
  CheckOtherContactsFolderInCombo(&combo, list);
  EXPECT_EQ(GetOutlookFolderFromCombo(&combo).EntryID, club->EntryID());
  const QStringList saved = ReadTextLines(list);
  // The pick is saved in front of the two entries the combo already had.
  ASSERT_EQ(saved.size(), 3);
  EXPECT_EQ(StrToOutlookFolder(saved[0]).EntryID, club->EntryID());
  EXPECT_EQ(saved[1], "Outlook Contacts");
  EXPECT_EQ(saved[2], "Other Folder...");
}

}  // namespace
