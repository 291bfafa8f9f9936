/*
 * Checks how accounts are shown in a list widget, a combo box and a menu, all from the same
 * three-account fixture. Each container holds something else first or is filled twice, so the
 * counts also prove that filling replaces the old content.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>

#include "gui/incoming/RetrievalAccountControls.h"
#include "incoming/RetrievalAccounts.h"

namespace {

// Mixes kinds and states so that filters can be told apart: two POP accounts, one of them enabled,
// and a disabled Outlook account. No ID is assigned here, so the tests read the IDs back through
// GetAccount.
TRetrievalAccounts ThreeAccounts() {
  TRetrievalAccounts accounts;
  const struct {
    const char* Name;
    int Type;
    bool Enabled;
  } rows[] = {{"Lists", kPopAccount, true}, {"Folder", kOutlookAccount, false}, {"Helpdesk", kPopAccount, false}};
  for (const auto& r : rows) {
    TRetrievalAccount a;
    a.Clear();
    a.Name = r.Name;
    a.AccountType = r.Type;
    a.Enabled = r.Enabled;
    if (r.Type == kPopAccount) a.Pop = MakePopSettings(QStringLiteral("pop.example.org"), r.Name, "pw", 4, 995);
    accounts.Add(a);
  }
  return accounts;
}

}  // namespace

TEST(RetrievalAccountControls, ListsShowEachIDAndItsEnabledState) {
  const TRetrievalAccounts accounts = ThreeAccounts();
  QListWidget list;
  list.addItem("old");
  FillList(accounts, &list, true);
  ASSERT_EQ(list.count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list.item(i)->text(), QString::number(accounts.GetAccount(i).ID));
    EXPECT_EQ(list.item(i)->checkState() == Qt::Checked, accounts.GetAccount(i).Enabled);
  }
  FillList(accounts, &list, false);
  ASSERT_EQ(list.count(), 3);
  EXPECT_FALSE(list.item(0)->data(Qt::CheckStateRole).isValid());  // no check box shown

  QComboBox combo;
  combo.addItem("old");
  FillList(accounts, &combo);
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(2), QString::number(accounts.GetAccount(2).ID));
}

TEST(RetrievalAccountControls, MenusOfferOnlyTheKindAskedWithoutTheExcludedAccount) {
  const TRetrievalAccounts accounts = ThreeAccounts();
  const int lists = accounts.GetAccount(0).ID, helpdesk = accounts.GetAccount(2).ID;
  int chosen = 0;
  QMenu menu;
  // Of the two POP accounts "Lists" is excluded by its ID, and "Folder" is of the other kind,
  // which leaves one action.
  FillMenu(accounts, &menu, kPopAccount, lists, [&](int ID) { chosen = ID; });
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), "Helpdesk");
  EXPECT_EQ(menu.actions()[0]->data().toInt(), helpdesk);
  menu.actions()[0]->trigger();
  EXPECT_EQ(chosen, helpdesk);

  // Kind 0 with excluded ID -1 filters nothing out. The count is 3 and not 4 because the earlier
  // action is replaced.
  FillMenu(accounts, &menu, 0, -1, {});
  EXPECT_EQ(menu.actions().size(), 3);
  menu.actions()[1]->trigger();  // no handler: nothing happens
}
