#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/incoming/IncomingSetupServices.h"
#include "gui/incoming/dlgExportMessageToCSV.h"
#include "gui/incoming/dlgFolderProcessingTaskEdit.h"
#include "gui/incoming/dlgTaskListEdit.h"
#include "gui/incoming/tests/SetupScreenshots.h"
#include "gui/incoming/webforms/SchemaCombo.h"
#include "gui/outlook/OutlookFolderCombo.h"
#include "incoming/RetrievalAccounts.h"
#include "tasks/automated/tests/AutomatedTestSupport.h"

namespace qvt::test {
namespace {

TOutlookFolder FolderOf(const char* Path) {
  TOutlookFolder f;
  f.Init(QString::fromUtf8(Path));
  return f;
}

class FolderTaskEditor : public AutomatedMessagesTest {
protected:
  void SetUp() override {
    AutomatedMessagesTest::SetUp();
    TIncomingSetupProviders p;
    p.Database = [this] { return dm.get(); };
    p.Accounts = [this] { return &accounts; };
    InstallIncomingSetupServices(std::move(p));
    tasks = SettingsFolderPath("RetrievalTasks.ddt");
    AddGroup("General");
    AddGroup("News");
  }
  void TearDown() override {
    InstallIncomingSetupServices({});
    AutomatedMessagesTest::TearDown();
  }
  static void SetFolder(QComboBox* Combo, const char* Path) {
    FillOutlookFolderCombo(Combo, FolderOf(Path), QString(), false, QString());
  }

  TRetrievalAccounts accounts;
  QString tasks;
};

TEST_F(FolderTaskEditor, ANewTaskIsWrittenWithItsNameFromActionAndFolder) {
  TdlgTaskListEdit list(TTaskListKind::FolderTasks, tasks, "", "", "", "");
  list.show();
  WhenShown<TdlgFolderProcessingTaskEdit>([](TdlgFolderProcessingTaskEdit& w) {
    EXPECT_EQ(w.windowTitle(), "Folder Processing Task");
    EXPECT_EQ(w.cmbAction->count(), 7);
    EXPECT_EQ(w.cmbAction->currentText(), "Add to mailing list");
    EXPECT_TRUE(w.cmbGroup->isVisibleTo(&w));
    EXPECT_FALSE(w.cmbBounceType->isVisibleTo(&w));
    EXPECT_TRUE(w.chkfrom->isChecked() && w.chkRecipients->isChecked() && !w.chkbody->isChecked());
    {
      MessageAnswers box;
      w.btnOKClick();  // no folder yet
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(box.texts.size(), 1);
    }
    SetFolder(w.cmbProcessFolder, "Personal Folders//Signups");
    EXPECT_EQ(w.Form().DisplayName(), "Add members found in folder, Personal Folders\\Signups");
    SetupScreenshot(w, "TdlgFolderProcessingTaskEdit_Add");
    w.btnOKClick();
    EXPECT_FALSE(w.isVisible());
    if (w.isVisible()) w.reject();
  });
  list.btnAddClick(false);
  ASSERT_EQ(list.lvTasks->count(), 1);
  TMemIniFile ini(tasks);
  const QString section = list.SelectedSection();
  EXPECT_EQ(ini.ReadString(section, "DisplayName", ""), "Add members found in folder, Personal Folders\\Signups");
  EXPECT_EQ(ini.ReadString(section, "Action", ""), "1");
  EXPECT_EQ(ini.ReadString(section, "SelectedRetrievalFields", ""), "1100");
  EXPECT_EQ(ini.ReadString(section, "DisplayImage", ""), "114");
  EXPECT_EQ(ini.ReadString(section, "Group", ""), "General") << "the default group";
}

TEST_F(FolderTaskEditor, ControlsFollowTheActionAndForwardingTakesAllGroups) {
  TdlgFolderProcessingTaskEdit w(dm.get(), accounts, NewFolderTaskForm(""));
  w.show();
  w.cmbAction->setCurrentIndex(4);  // forward
  EXPECT_TRUE(w.cmbGroup->isVisibleTo(&w));
  EXPECT_TRUE(w.cmbGroup->toolTip().startsWith("Specify the group or email"));
  EXPECT_FALSE(w.chkfrom->isEnabled());
  SetFolder(w.cmbProcessFolder, "Personal Folders//Inbound");
  SetupScreenshot(w, "TdlgFolderProcessingTaskEdit_Forward");
  w.cmbGroup->SetText("");
  w.btnOKClick();
  EXPECT_EQ(w.Accepted().Group, "ALL GROUPS");
  EXPECT_EQ(w.Accepted().ActionCode(), 69);

  w.cmbAction->setCurrentIndex(2);  // bounce
  EXPECT_TRUE(w.cmbBounceType->isVisibleTo(&w));
  EXPECT_FALSE(w.cmbGroup->isVisibleTo(&w));
  EXPECT_EQ(w.cmbBounceType->currentIndex(), 0);
  w.cmbAction->setCurrentIndex(5);  // web forms
  EXPECT_TRUE(w.cmbWebFormFormat->isVisibleTo(&w));
  EXPECT_TRUE(w.btnWebFormFormat->isVisibleTo(&w));
  EXPECT_FALSE(w.btnExportSettings->isVisibleTo(&w));
}

TEST_F(FolderTaskEditor, CsvTasksNeedAFileAndMovesNeedAFolder) {
  TdlgFolderProcessingTaskEdit w(dm.get(), accounts, NewFolderTaskForm(""));
  w.show();
  SetFolder(w.cmbProcessFolder, "Personal Folders//Orders");
  w.cmbAction->setCurrentIndex(6);
  EXPECT_TRUE(w.btnExportSettings->isVisible());
  {
    MessageAnswers box;
    w.btnOKClick();
    EXPECT_EQ(box.texts, QStringList{"You have not specifed an export filename."});
  }
  WhenShown<TdlgExportMessageToCSV>([](TdlgExportMessageToCSV& d) {
    EXPECT_FALSE(d.btnOK->isEnabled());
    EXPECT_FALSE(d.chkIsWebForm->isChecked());
    EXPECT_FALSE(d.edtWebFormFieldDelimiter->isEnabled());
    EXPECT_EQ(d.edtWebFormFieldDelimiter->text(), ":") << "the default schema's separator";
    d.edtFilename->setText("/tmp/orders.csv");
    EXPECT_TRUE(d.btnOK->isEnabled());
    d.chkIsWebForm->setChecked(true);
    EXPECT_TRUE(d.edtWebFormFieldDelimiter->isEnabled());
    SetupScreenshot(d, "TdlgExportMessageToCSV");
    d.btnOK->click();
  });
  w.btnExportSettingsClick();
  SetupScreenshot(w, "TdlgFolderProcessingTaskEdit_CSV");
  w.rdbAPMMove->setChecked(true);
  {
    MessageAnswers box;
    w.btnOKClick();
    EXPECT_EQ(box.texts, QStringList{"You have not specified a folder to move processed messages to"});
    EXPECT_TRUE(w.isVisible());
  }
  SetFolder(w.cmbMoveProcessed, "Personal Folders//Orders");
  {
    MessageAnswers box;
    w.btnOKClick();
    EXPECT_EQ(box.texts,
              QStringList{"You have specified the same folder to process and to move your processed messages to."});
  }
  SetFolder(w.cmbMoveProcessed, "Archive//Done");
  w.btnOKClick();
  EXPECT_FALSE(w.isVisible());
  const TRetrievalTask t = FolderTaskOf(w.Accepted());
  EXPECT_EQ(t.ExportFileName, "/tmp/orders.csv");
  EXPECT_EQ(t.WebFormFieldDelimiter, ":");
  EXPECT_EQ(t.AfterMessageProcessing, 2);
}

TEST_F(FolderTaskEditor, AStoredDelimiterOpensTicked) {
  TdlgExportMessageToCSV d("/tmp/a.csv", "=", nullptr);
  EXPECT_TRUE(d.chkIsWebForm->isChecked());
  EXPECT_EQ(d.edtWebFormFieldDelimiter->text(), "=");
  EXPECT_TRUE(d.btnOK->isEnabled());
  d.chkIsWebForm->setChecked(false);
  EXPECT_EQ(d.FieldDelimiter(), "");
}

}  // namespace
}  // namespace qvt::test
