#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "gui/incoming/dlgRetrievalAccountEdit.h"
#include "gui/incoming/tests/SetupScreenshots.h"
#include "gui/outlook/OutlookFolderCombo.h"
#include "gui/outlook/dlgGetOLFolder.h"
#include "outlook/tests/MailClientFixture.h"

namespace qvt::test {
namespace {

// The wizard with Outlook as the e-mail software, over the folder-backed store.
class AccountWizardMailClient : public TOutlookTest<TDiskMailEnv> {
protected:
  void SetUp() override {
    TOutlookTest<TDiskMailEnv>::SetUp();
    SetDatabaseSettings(IncludeTrailingSlash(QString::fromStdString(Dir.path().string())), true);
  }
  void TearDown() override {
    SetDatabaseSettings(QString(), false);
    TOutlookTest<TDiskMailEnv>::TearDown();
  }
  // Picks the folder at Path in the next folder picker.
  static void PickFolder(const QStringList& Path) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, Path] {
      auto* dlg = qobject_cast<TdlgGetOLFolder*>(QApplication::activeModalWidget());
      if (!dlg || !dlg->isVisible() || !dlg->Filled()) return;
      timer->stop();
      timer->deleteLater();
      auto* tree = dlg->findChild<QTreeWidget*>("trvOutlookFolders");
      QTreeWidgetItem* item = nullptr;
      for (const QString& text : Path) {
        const int n = item ? item->childCount() : tree->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < n; ++i) {
          QTreeWidgetItem* c = item ? item->child(i) : tree->topLevelItem(i);
          if (c->text(0) == text) next = c;
        }
        if (next) next->setExpanded(true);
        item = next;
        if (!item) break;
      }
      EXPECT_NE(item, nullptr) << Path.join('/').toStdString();
      if (item) tree->setCurrentItem(item);
      dlg->findChild<QPushButton*>("btnOK")->click();
    });
    timer->start(10);
  }
  TempDir Dir;
  TRetrievalAccounts accounts;
};

}  // namespace

TEST_F(AccountWizardMailClient, AnOutlookFolderIsPickedCheckedAndMovedFromWithItsChecks) {
  TRetrievalAccount account;
  account.Clear();
  TdlgRetrievalAccountEdit wizard(TAccountPurpose::Ordinary, false, account, accounts, TMailSoftware::Outlook);
  wizard.show();
  EXPECT_EQ(wizard.rdbremOLEorMAPI->text(), "From Microsoft Outlook");
  wizard.rdbremOLEorMAPI->setChecked(true);
  wizard.btnNextClick();
  ASSERT_EQ(wizard.Page(), TAccountWizardPage::OLFolder);
  EXPECT_EQ(wizard.lblHeading->text(), "Outlook Retrieval Folder");
  EXPECT_TRUE(wizard.btnTestFolder->isVisibleTo(&wizard));
  PickFolder({"Personal Folders", "Lists"});
  wizard.btnOLFolderSelect->click();
  EXPECT_EQ(GetOutlookFolderFromCombo(wizard.cmbOLFolder).Path, "Lists");
  wizard.btnNextClick();
  ASSERT_EQ(wizard.Page(), TAccountWizardPage::OutlookDisposal) << Boxes->texts.join('|').toStdString();
  EXPECT_TRUE(Boxes->texts.isEmpty()) << "the folder tests as valid: " << Boxes->texts.join('|').toStdString();
  EXPECT_EQ(wizard.edtOutlookAccountName->text(), "Outlook Folder: Lists");
  EXPECT_TRUE(wizard.rdbOutlookUMAAddToErrors->isEnabled()) << "other folders than the Inbox may move other messages";

  wizard.rdbOutlookAPAMoveToFolder->setChecked(true);
  PickFolder({"Personal Folders", "Lists"});
  wizard.btnOutlookAPASelect->click();
  wizard.btnFinishClick();
  EXPECT_NE(wizard.result(), QDialog::Accepted);
  EXPECT_EQ(Boxes->texts.value(0), "You have specified the same source and destination folder for mailing list message checking!");
  PickFolder({"Personal Folders", "Lists", "Clients"});
  wizard.btnOutlookAPASelect->click();
  SetupScreenshot(wizard, "TdlgRetrievalAccountEdit_Outlook");
  wizard.btnFinishClick();
  ASSERT_EQ(wizard.result(), QDialog::Accepted);
  const TRetrievalAccount result = wizard.Account();
  EXPECT_EQ(result.AccountType, kOutlookAccount);
  EXPECT_EQ(result.OutlookFolder.Path, "Lists");
  EXPECT_EQ(result.AfterProcessingAction, 2);
  EXPECT_EQ(result.AfterProcessingFolder.Path, "Lists//Clients");
  EXPECT_EQ(result.ID, account.ID);
}

}  // namespace qvt::test
