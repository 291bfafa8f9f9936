#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "testsupport/DialogTestSupport.h"
#include "foundation/IniFile.h"
#include "foundation/tests/MessageRecorder.h"
#include "gui/importexport/dlgExport.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/PythonCsv.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

// "Export Members..." in the running program over a fresh home.
using MemberExportProgramTest = MainWindowTest;

TEST_F(MemberExportProgramTest, TheCommandOpensTheDialogAndOKWritesTheFile) {
  TempDir out;
  const QString file = QString::fromStdString(out.file("members.csv"));
  bool shown = false;
  int members = 0;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    MessageRecorder boxes(TMessageAnswer::Yes);
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    TLORNEXTable& m = *db->tblMain;
    m.Append();
    m.FieldByName("Email")->SetAsString("ann@example.com");
    m.FieldByName("FullName")->SetAsString("Ann \"A\", Lee");
    m.Post();
    members = m.RecordCount();
    WhenShown<TdlgExport>([&](TdlgExport& dlg) {
      shown = true;
      dlg.edtFilename->setText(file);
      dlg.rdbExportAll->setChecked(true);
      for (int i = 0; i < dlg.cbxFields->count(); ++i)
        dlg.cbxFields->item(i)->setCheckState(i == 0 || i == 2 ? Qt::Checked : Qt::Unchecked);
      QTest::mouseClick(dlg.btnOK, Qt::LeftButton);
    });
    Window.ActionList().Execute("actExportToFile");
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(shown);
  const QList<QStringList> rows = ReadCsvWithPython(file);
  // The fresh list's own members, and ours.
  ASSERT_GE(rows.size(), 2);
  EXPECT_EQ(rows[0], QStringList({"E-mail", "Full Name"}));
  EXPECT_TRUE(rows.contains(QStringList({"ann@example.com", "Ann \"A\", Lee"})));
  EXPECT_EQ(rows.size(), members + 1);
  TMemIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("Export_Defaults", "DefaultExportFile", QString()), file);
}

}  // namespace
}  // namespace qvt::test
