/*
 * Checks the help panel's rule functions against expected values written out in the tests: page
 * titles, the page for a mode, mode boxes, tasks and links. The tests call the functions directly
 * and open no window. They share no state, so they can run in any order. Most tables are indexed
 * by page or task number, so a new page or task needs an entry in each table that lists them.
 */
#include "dialogs/help/HelpPanelRules.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TEST(HelpPanelRules, PagesTitlesAndModes) {
  // The position in this list is the page number. The loop below reads one title for each page up
  // to kHelpPageCount, so a further page needs its title added here first.
  const QStringList titles = {"Features of Quorvant", "Mailing List Modes", "Message Center Modes",
                              "History and Processing Modes", "Graphs and Statistics Modes"};
  for (int i = 0; i < kHelpPageCount; ++i) EXPECT_EQ(GetHelpPageTitle(i), titles.at(i));
  EXPECT_TRUE(GetHelpPageTitle(-1).isEmpty());
  EXPECT_TRUE(GetHelpPageTitle(kHelpPageCount).isEmpty());

  // Each pair is a mode and the page expected for it, with -1 for no page. Only a page's own mode
  // leads to it: 2 gives page 1 and 7 gives page 2, while 3, which lies between them, gives -1.
  const QList<QPair<int, int>> modes = {{1, 0}, {2, 1}, {7, 2}, {12, 3}, {20, 4},
                                        {0, -1}, {3, -1}, {11, -1}, {21, -1}, {-1, -1}};
  for (const auto& [mode, page] : modes) EXPECT_EQ(HelpPageForMode(mode), page) << mode;
}

TEST(HelpPanelRules, ModeBoxesCoverEveryModeOfTheirPageOnce) {
  // Each page's boxes switch to the modes between its own mode and the next
  // page's, each exactly once.
  const int firstMode[] = {1, 3, 8, 13, 21};
  // Both arrays are indexed by page, and entry 0 is a filler because page 0 has no boxes. Page 2
  // belongs to mode 7 and page 3 to mode 12, so the boxes of page 2 may use modes 8 to 11.
  const int lastMode[] = {1, 6, 11, 19, 26};
  QSet<int> seen;
  for (const THelpModeBox& box : HelpModeBoxes()) {
    // These two checks must end the test on failure, because the page is used as an array index
    // right after them.
    ASSERT_GE(box.Page, 1);
    ASSERT_LT(box.Page, kHelpPageCount);
    EXPECT_GE(box.Mode, firstMode[box.Page]) << box.Title.toStdString();
    EXPECT_LE(box.Mode, lastMode[box.Page]) << box.Title.toStdString();
    EXPECT_FALSE(box.Title.isEmpty());
    EXPECT_FALSE(box.Detail.isEmpty());
    EXPECT_FALSE(seen.contains(box.Mode)) << box.Mode;
    seen.insert(box.Mode);
  }
  // The sum is the size of each page's range: 3 to 6, 8 to 11, 13 to 19 and 21 to 26. With the
  // range and duplicate checks above, a total of 21 proves that no mode is left out.
  EXPECT_EQ(seen.size(), 4 + 4 + 7 + 6);
}

TEST(HelpPanelRules, AddressBookTaskBySoftware) {
  struct Case {
    int Software;
    const char* Task;
    const char* HintStart;
    const char* MoreInfo;
  };
  // Software 1 and 4 have their own task text and hint, and only 1 has its own help page. The
  // values 0, 2, 3 and 5 expect the same texts.
  const Case cases[] = {
      {0, "Add e-mail addresses from my Windows Address Book to my mailing list",
       "Select \"Home > Add from Address Book\"", "Synchronizing_Contacts_with_Outlook.htm"},
      {1, "Synchronize my mailing list with Contacts in my Outlook address book",
       "Select \"Home > Sync with Outlook\"", "index7.htm"},
      {2, "Add e-mail addresses from my Windows Address Book to my mailing list",
       "Select \"Home > Add from Address Book\"", "Synchronizing_Contacts_with_Outlook.htm"},
      {3, "Add e-mail addresses from my Windows Address Book to my mailing list",
       "Select \"Home > Add from Address Book\"", "Synchronizing_Contacts_with_Outlook.htm"},
      {4, "Add e-mail addresses from my Eudora address book to my mailing list",
       "Select \"Home > Add from Eudora Address Book\"", "Synchronizing_Contacts_with_Outlook.htm"},
      {5, "Add e-mail addresses from my Windows Address Book to my mailing list",
       "Select \"Home > Add from Address Book\"", "Synchronizing_Contacts_with_Outlook.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Software);
    const QVector<THelpTask> tasks = HelpTasks(c.Software);
    // A wrong size ends the test here, before the list is indexed below.
    ASSERT_EQ(tasks.size(), 10);
    EXPECT_EQ(tasks[kAddressBookTask].Text, c.Task);
    EXPECT_EQ(tasks[kAddressBookTask].DoIt, THelpTaskAction::AddressBook);
    EXPECT_EQ(tasks[kAddressBookTask].MoreInfo, c.MoreInfo);
    EXPECT_TRUE(AddressBookHint(c.Software).startsWith(c.HintStart));
    EXPECT_TRUE(AddressBookHint(c.Software).endsWith("to your mailing list"));
  }
}

TEST(HelpPanelRules, TaskLinks) {
  const QVector<THelpTask> tasks = HelpTasks(0);
  using A = THelpTaskAction;
  // The three arrays run parallel to the task list: entry i belongs to task i. A settings page of
  // -1 means the task has none, so task 5, with no action, has page 9 instead.
  const A doIt[] = {A::CheckForNew, A::AddressBook, A::AddFromOutlook, A::ImportMembers, A::NewEmail,
                    A::None,        A::None,        A::None,           A::ValidateAddresses, A::None};
  const int settings[] = {1, -1, -1, -1, 4, 9, 4, 1, -1, 3};
  const char* info[] = {"index18.htm", "Synchronizing_Contacts_with_Outlook.htm",
                        "Synchronizing_Contacts_with_Outlook.htm", "index12.htm", "index9.htm", "index27.htm",
                        "index23.htm", "index19.htm", "index62.htm", "index20.htm"};
  for (int i = 0; i < tasks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tasks[i].DoIt, doIt[i]);
    EXPECT_EQ(tasks[i].SettingsPage, settings[i]);
    EXPECT_EQ(tasks[i].MoreInfo, info[i]);
    // Every task has a first link for its icon button.
    EXPECT_TRUE(tasks[i].DoIt != A::None || tasks[i].SettingsPage >= 0);
  }
}

TEST(HelpPanelRules, BoxStatesBySettings) {
  struct Case {
    THelpContentInput Input;
    QSet<int> Disabled;
  };
  const Case cases[] = {
      {{0, true, true, false}, {}},
      {{0, false, true, false}, {11}},
      {{0, true, false, false}, {14}},
      {{0, true, true, true}, {23, 25, 26}},
      {{1, false, false, true}, {11, 14, 23, 25, 26}},
  };
  // The whole set of disabled boxes is compared, so a box disabled by mistake fails the test just
  // as a box left enabled does. The last case expects the union of the sets from the three cases
  // before it.
  for (const Case& c : cases) {
    QSet<int> disabled;
    for (const THelpModeBox& box : HelpModeBoxes())
      if (!HelpModeBoxEnabled(box.Mode, c.Input)) disabled.insert(box.Mode);
    EXPECT_EQ(disabled, c.Disabled);
  }
  EXPECT_EQ(kHelpBoxDisabledRgb, (TRgb{242, 242, 242}));
}

TEST(HelpPanelRules, MoreHelpLinks) {
  const QVector<THelpLink>& links = HelpMoreLinks();
  // The list is indexed below, so a wrong size has to stop the test here.
  ASSERT_EQ(links.size(), 5);
  EXPECT_EQ(links[0].Target, "index1.htm");
  EXPECT_EQ(links[1].Target, "index4.htm");
  for (int i = 2; i < 5; ++i) EXPECT_EQ(links[i].Kind, THelpLinkKind::WebPage);
}

}  // namespace
