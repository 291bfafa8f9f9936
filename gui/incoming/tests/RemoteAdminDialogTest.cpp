#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "foundation/tests/MessageRecorder.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/memberdb/dlgGroupSelect.h"
#include "incoming/remoteadmin/RemoteAdminSettingsRules.h"
#include "gui/incoming/dlgRemoteAdmin.h"
#include "incoming/remoteadmin/tests/RemoteAdminFixture.h"

namespace qvt::test {
namespace {

class RemoteAdminDialogTest : public RemoteAdminTest {
protected:
  template <class T>
  T* Child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Answers the next group-and-address window with Address and Group.
  void AnswerAddressWindow(const QString& address, const QString& group) {
    QTimer::singleShot(0, [=, this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<TdlgGroupSelect*>(w);
        if (!d || !d->isVisible()) continue;
        captions << d->windowTitle();
        d->edtAddress->setText(address);
        d->cmbGroup->SetText(group);
        d->btnOK->click();
        return;
      }
      AnswerAddressWindow(address, group);
    });
  }
  QStringList captions;
};

TEST_F(RemoteAdminDialogTest, EntriesArePermittedAndOKRefusesUnsafeSettings) {
  MessageRecorder boxes;
  TRemoteAdminCommands s;
  QStringList addresses = {"old@example.com~" + Id(club)};
  TdlgRemoteAdmin dialog(*dm, s, addresses);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Remote Administration Commands");
  auto* allow = Child<QCheckBox>(dialog, "chkRemoteAdminCommands");
  auto* list = Child<QTreeWidget>(dialog, "lbxRACAddresses");
  auto* password = Child<QLineEdit>(dialog, "edtRACPassword");
  auto* usePassword = Child<QCheckBox>(dialog, "chkRACPassword");
  auto* cc = Child<QLineEdit>(dialog, "edtRACCcAddress");
  auto* useCc = Child<QCheckBox>(dialog, "chkRACCcAddress");
  auto* group = Child<QCheckBox>(dialog, "chkRACGroup");
  auto* groupCombo = Child<TXjvCheckTreeViewComboBox>(dialog, "cmbRACGroup");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  // Off: the other controls are disabled; the admin group only with its box.
  EXPECT_FALSE(list->isEnabled());
  allow->setChecked(true);
  EXPECT_TRUE(list->isEnabled());
  EXPECT_FALSE(groupCombo->isEnabled());
  group->setChecked(true);
  EXPECT_TRUE(groupCombo->isEnabled());
  group->setChecked(false);
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(1), "Club");

  AnswerAddressWindow("ann@example.com", "Sales");
  Child<QPushButton>(dialog, "btnAdd")->click();
  EXPECT_EQ(captions, QStringList{"Specify Remote Admin Command Address"});
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(1)->text(0), "ann@example.com");
  EXPECT_EQ(list->topLevelItem(1)->text(1), "Sales");
  // Edit without a selection, then the first entry for all groups.
  list->setCurrentItem(nullptr);
  Child<QPushButton>(dialog, "btnEdit")->click();
  EXPECT_EQ(boxes.texts.value(0), "You have not selected an address to edit");
  list->setCurrentItem(list->topLevelItem(0));
  AnswerAddressWindow("*@example.org", "All Groups");
  Child<QPushButton>(dialog, "btnEdit")->click();
  EXPECT_EQ(list->topLevelItem(0)->text(0), "*@example.org");
  EXPECT_EQ(list->topLevelItem(0)->text(1), "All Groups");

  // Typing checks and unchecks the boxes of the edits.
  QTest::keyClicks(cc, "copies@example.com");
  EXPECT_TRUE(useCc->isChecked());
  // No password: refused, the window stays.
  boxes.texts.clear();
  Child<QPushButton>(dialog, "btnOK")->click();
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith("Remote Admin Commands can only be allowed with a password"));
  QTest::keyClicks(password, "two words");
  EXPECT_TRUE(usePassword->isChecked());
  Child<QPushButton>(dialog, "btnOK")->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(boxes.texts.value(1), "Spaces cannot be used in Remote Admin Command passwords");
  password->clear();
  QTest::keyClicks(password, "Secret1");
  Child<QPushButton>(dialog, "btnOK")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.Settings().AllowRemoteAdminCommands);
  EXPECT_EQ(dialog.Settings().RemoteAdminCommandsPassword, "Secret1");
  EXPECT_EQ(dialog.Settings().RemoteAdminCommandsCcAddress, "copies@example.com");
  EXPECT_EQ(dialog.Settings().RemoteAdminCommandsAdminGroup, "");
  EXPECT_EQ(dialog.Addresses(), (QStringList{"*@example.org", "ann@example.com~" + Id(sales)}));
}

TEST_F(RemoteAdminDialogTest, TheFormRulesDecideWhatOKWrites) {
  TRemoteAdminCommands s;
  s.RemoteAdminCommandsAdminGroup = "Club";
  TRemoteAdminForm f = RemoteAdminFormOf(s, {}, "General");
  EXPECT_TRUE(f.UseAdminGroup);
  EXPECT_FALSE(f.UsePassword);
  f = RemoteAdminFormOf(TRemoteAdminCommands{}, {}, "General");
  EXPECT_EQ(f.AdminGroup, "General");
  EXPECT_FALSE(f.UseAdminGroup);
  // Allowed, but neither address nor group: stays off.
  f.Allow = true;
  f.UsePassword = true;
  f.Password = " Pw ";
  EXPECT_EQ(RemoteAdminFormRefusal(f), "");
  QStringList addresses;
  ApplyRemoteAdminForm(f, s, addresses);
  EXPECT_FALSE(s.AllowRemoteAdminCommands);
  EXPECT_EQ(s.RemoteAdminCommandsPassword, "Pw");
  f.UseAdminGroup = true;
  f.AdminGroup = "Club";
  ApplyRemoteAdminForm(f, s, addresses);
  EXPECT_TRUE(s.AllowRemoteAdminCommands);
  EXPECT_EQ(s.RemoteAdminCommandsAdminGroup, "Club");
  // Off needs no password.
  f.Allow = false;
  f.UsePassword = false;
  EXPECT_EQ(RemoteAdminFormRefusal(f), "");
}

}  // namespace
}  // namespace qvt::test
