/*
 * Fills a menu from sent history records and draft files on disk, then checks its order, tags,
 * images and hints. Drafts are placed among the history by file date, newest first, while the
 * history rows are picked by task type. An item's tag is the record's index for a sent message and
 * -1 for a draft, whose path travels in the item's data instead. The click handler receives the
 * item and can tell the two kinds apart by that tag.
 */
#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>

#include "foundation/DateRoutines.h"
#include "foundation/FileRoutines.h"
#include "gui/controls/MenuRoutines.h"
#include "gui/memberdb/RecentMessagesMenu.h"
#include "memberdb/tests/SendHistoryFixture.h"
#include "messages/MessageFile.h"

namespace qvt::test {
namespace {

// The sending history with draft message files beside it.
class RecentMessagesMenuTest : public SendHistoryTest {
protected:
  // A draft message file dated Date.
  QString AddDraft(const QString& name, const QString& subject, TDateTime date) {
    const QString file = Folder() + "/" + name;
    EXPECT_TRUE(SaveMessageToFileSimple(file, subject, "draft body", "draft body", false, nullptr));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    // The date is set after saving, because writing the file stamps it with the current time;
    // setFileTime also needs the file to be open.
    EXPECT_TRUE(f.setFileTime(DateTimeToQDateTime(date), QFileDevice::FileModificationTime));
    return file;
  }
  static QStringList Captions(const QMenu& menu) {
    QStringList captions;
    for (const QAction* a : menu.actions()) captions << a->text();
    return captions;
  }
  static QList<int> Tags(const QMenu& menu) {
    QList<int> tags;
    for (const QAction* a : menu.actions()) tags << MenuItemTag(a);
    return tags;
  }
  static QList<int> Images(const QMenu& menu) {
    QList<int> images;
    for (const QAction* a : menu.actions()) images << MenuItemImageIndex(a);
    return images;
  }
};

TEST_F(RecentMessagesMenuTest, RecentMessagesMenuInterleavesDraftsByDate) {
  AddSent("Old news", kEmail, day + 1);                                              // record 1
  // Records 2 and 3 share a subject, and only the newer one, 3, may appear in the menu.
  AddSent("Weekly digest", kEmail, day + 2);                                         // 2
  AddSent("Weekly digest", kEmail, day + 3);                                         // 3
  AddSent("SMS alert", kSms, day + 4);                                               // 4
  // Records 5 and 6 must stay out of the menu: one is added with a final false, the other has no
  // subject.
  AddSent("Member post", kEmail, day + 5, false);                                    // 5
  AddSent("", kEmail, day + 6);                                                      // 6
  AddSent("A very long subject line that runs past thirty characters", kEmail, day + 7);  // 7
  // The draft dates fall between those of the records, so the expected order by day offset is 9,
  // 7, 3, 2.5, 1, 0.5.
  const QString newest = AddDraft("~QVTDraft.qvt", "Party plans", day + 9);
  const QString middle = AddDraft("~QVTDraft(1).qvt", "Half done", day + 2.5);
  const QString oldest = AddDraft("~QVTDraft(2).qvt", "Ancient idea", day + 0.5);
  // gone.qvt is never created, and a draft without a file must be left out without an error.
  const QStringList drafts{newest, Folder() + "/gone.qvt", middle, oldest};

  // Filling the menu has to walk the history table; the row chosen here shows later whether the
  // position was put back.
  ASSERT_TRUE(dm->tblSendLog->Locate("Index", 4, 0));
  QMenu menu;
  menu.setMinimumWidth(160);
  // This item must be gone afterwards, as a fill replaces the menu's content instead of adding to
  // it.
  menu.addAction("stale item");
  QList<int> clicked;
  FillRecentMessagesMenu(*dm, &menu, drafts, [&](QAction* item) { clicked << MenuItemTag(item); }, kEmail);

  const QString draft = QStringLiteral("Draft ");
  // A draft's caption is its date, not its subject, which goes into the hint. The long subject is
  // cut to 27 characters plus three dots, 30 in all.
  EXPECT_EQ(Captions(menu), (QStringList{draft + DateTimeToFriendlyText(true, true, GetFileDate(newest, false)),
                                         "A very long subject line th...", "Weekly digest",
                                         draft + DateTimeToFriendlyText(true, true, GetFileDate(middle, false)),
                                         "Old news",
                                         draft + DateTimeToFriendlyText(true, true, GetFileDate(oldest, false))}));
  EXPECT_EQ(Tags(menu), (QList<int>{-1, 7, 3, -1, 1, -1}));
  // Image 3 stands for a draft and 1 for an e-mail; the SMS fill further down gives 2.
  EXPECT_EQ(Images(menu), (QList<int>{3, 1, 1, 3, 1, 3}));
  const QList<QAction*> items = menu.actions();
  ASSERT_EQ(items.size(), 6);
  // Hints: the subjects fitted to the menu width less 10 pixels.
  const QFontMetrics metrics(menu.font());
  const QString longHint = items[1]->toolTip();
  EXPECT_TRUE(longHint.endsWith("...")) << longHint.toStdString();
  // The menu's minimum width was set to 160, which leaves 150 for the hint.
  EXPECT_LE(metrics.horizontalAdvance(longHint), 150);
  EXPECT_EQ(items[2]->toolTip(), "Weekly digest");
  EXPECT_EQ(items[0]->toolTip(), "Party plans");
  EXPECT_EQ(items[3]->toolTip(), "Half done");
  EXPECT_EQ(items[0]->data().toString(), newest);
  EXPECT_EQ(items[0]->statusTip(), newest);
  // Every item runs the handler with its tag; the history stays on its row.
  items[1]->trigger();
  items[3]->trigger();
  EXPECT_EQ(clicked, (QList<int>{7, -1}));
  EXPECT_EQ(dm->tblSendLog->FieldByName("Index")->AsInteger(), 4);
  EXPECT_FALSE(dm->tblSendLog->Filtered());

  // Another task type offers its own rows; the drafts come all the same.
  FillRecentMessagesMenu(*dm, &menu, {newest}, nullptr, kSms);
  EXPECT_EQ(Tags(menu), (QList<int>{-1, 4}));
  EXPECT_EQ(Images(menu), (QList<int>{3, 2}));
  // With neither drafts nor rows of this type the menu ends up empty, so the items of the fill
  // before are cleared even then.
  FillRecentMessagesMenu(*dm, &menu, {}, nullptr, kLetter);
  EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(RecentMessagesMenuTest, RecentMessagesMenuHoldsTenHistoryItemsBesideTheDrafts) {
  for (int i = 1; i <= 14; ++i) AddSent(QStringLiteral("Issue %1").arg(i), kEmail, day + i);
  const QString draft = AddDraft("~QVTDraft.qvt", "Next issue", day + 20);
  QMenu menu;
  FillRecentMessagesMenu(*dm, &menu, {draft}, nullptr, kEmail);
  const QStringList captions = Captions(menu);
  // Ten of the 14 sent messages, Issue 14 down to Issue 5, plus the one draft, which does not use
  // up a history place.
  ASSERT_EQ(captions.size(), 11);
  EXPECT_TRUE(captions.first().startsWith("Draft "));
  EXPECT_EQ(captions.mid(1, 2), (QStringList{"Issue 14", "Issue 13"}));
  EXPECT_EQ(captions.last(), "Issue 5");
  // The hint fits the default width of 240 pixels.
  EXPECT_EQ(menu.actions().at(1)->toolTip(), "Issue 14");
}

}  // namespace
}  // namespace qvt::test
