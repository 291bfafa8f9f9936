#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "foundation/DateRoutines.h"
#include "foundation/FileRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "gui/memberdb/dlgBlockedListEdit.h"
#include "importexport/ImportRoutines.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/DailyTaskHooks.h"
#include "mainwindow/ImportProgramSettings.h"
#include "mainwindow/MainRibbon.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/AddressValidation.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"
#include "testsupport/FileDialogChoice.h"

namespace {

// The blocked-address list in the program as a user starts it.
class BlockedListProgramTest : public MainWindowTest {
protected:
  static TdmML* Database() { return dmML() && dmML()->DatabaseOpen() ? dmML()->MemberDatabase() : nullptr; }
  static bool Has(TdmML& db, const QString& entry) {
    db.tblBlockedAddresses->SetFiltered(false);
    return db.tblBlockedAddresses->Locate("Email", entry, 0);
  }
  static int Subscribe(Tfrmmain& Window, TdmML& db, const QString& email) {
    TImportContext context{db, UnattendedImportSettingsOf(Window.Settings().Records()), {}};
    TImportFileOptions o;
    o.Action = iaSubscribe;
    return ImportFile(context, QStringList{email}, o);
  }
  static int LinksOf(TdmML& db, const QString& email) {
    TLORNEXTable& m = *db.tblMain;
    m.SetFiltered(false);
    if (!m.Locate("Email", email, loCaseInsensitive)) return -1;
    const int id = m.FieldByName("Index")->AsInteger();
    int n = 0;
    TLORNEXTable& l = *db.tblLinks;
    l.SetFiltered(false);
    for (l.First(); !l.Eof(); l.Next()) n += l.FieldByName("UserID")->AsInteger() == id ? 1 : 0;
    return n;
  }
};

TEST_F(BlockedListProgramTest, TheEditorOpensFromItsCommandAndItsEntriesRefuseASubscribe) {
  bool handled = false, shortcut = false, opened = false, toolsButton = false;
  int refused = -1, code = 0, victimBefore = -1, victimAfter = -1;
  QStringList questions;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML* db = Database();
    ASSERT_TRUE(db);
    SetUserMessageHook([&](TMessageKind, const QString& text, TMessageButtons, QWidget*) {
      questions << text;
      return TMessageAnswer::Yes;
    });
    victimBefore = Subscribe(Window, *db, "victim@gone.example") == 1 ? LinksOf(*db, "victim@gone.example") : -1;
    QAction* action = Window.ActionList().Action("actEditBlockedList");
    ASSERT_TRUE(action);
    handled = action->isEnabled();
    shortcut = action->shortcut() == QKeySequence("Alt+B");
    for (QToolButton* b : Window.Ribbon().Toolbar()->findChildren<QToolButton*>())
      if (b->defaultAction() == action) toolsButton = true;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      auto* dlg = qobject_cast<TdlgBlockedListEdit*>(QApplication::activeModalWidget());
      if (!dlg || opened) return;
      opened = true;
      QApplication::clipboard()->setText("spammer@bad.example\r\ngone.example");
      dlg->findChild<QPushButton*>("btnPaste")->click();
      dlg->findChild<QPushButton*>("btnClose")->click();
    });
    probe.start(20);
    action->trigger();
    probe.stop();
    // The entry refuses the address, and the subscribe counts the refusal.
    TSmtpAddress address{QString(), "spammer@bad.example"};
    TAddressValidation validation(db, {});
    validation.ValidEmailAddress(address, true, QString(), false, code, QString());
    refused = Subscribe(Window, *db, "spammer@bad.example");
    ASSERT_TRUE(Has(*db, "spammer@bad.example"));
    EXPECT_EQ(db->tblBlockedAddresses->FieldByName("HitCount")->AsInteger(), 1);
    // Closing after the adds checked the members: the domain's member is out of its groups.
    victimAfter = LinksOf(*db, "victim@gone.example");
    EXPECT_TRUE(Has(*db, "*@gone.example"));
    EXPECT_TRUE(db->tblBlockedAddresses->FieldByName("Checked")->AsVariant().toBool());
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(handled);
  EXPECT_TRUE(shortcut);
  EXPECT_TRUE(toolsButton);
  EXPECT_TRUE(opened);
  EXPECT_EQ(code, vcBlockedAddress);
  EXPECT_EQ(refused, 0);
  EXPECT_GE(victimBefore, 1);
  EXPECT_LE(victimAfter, 0);  // in no group (a member without groups is not kept)
  EXPECT_EQ(questions.filter("There are 1 e-mail addresses for the domain").size(), 1) << questions.join("\n").toStdString();
}

TEST_F(BlockedListProgramTest, TheImportCommandAndTheDailyTaskImportABlockingFile) {
  MakeDir("files");
  const QString text = Write("files/Global.txt", "listed@import.example\nimport2.example\n");
  const QString csv = Write("files/Global.csv", "Email,Name\ncsv.one@sheet.example,Ann\ncsv.two@sheet.example,Bob\n");
  bool installed = false, imported = false, daily = false, again = false, later = false;
  int sheetDialogs = 0;
  TDateTime stored = 0;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML* db = Database();
    ASSERT_TRUE(db);
    for (const TServiceHookState& h : ProgramServiceHooks())
      if (h.Name == "SetAutoImportBlockingFileHook") installed = h.Installed;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (auto* files = qobject_cast<QFileDialog*>(w)) {
          ChooseInFileDialog(*files, text);
        } else if (w->objectName() == "dlgRecipientsFromFile") {
          ++sheetDialogs;
          w->findChild<QPushButton*>("btnOK")->click();
        }
      }
    });
    probe.start(20);
    const QList<QAction*> items = Window.Ribbon().OwnItems("Import Blocked Addresses...");
    ASSERT_FALSE(items.isEmpty());
    db->DatabaseProperties.LastAutoImportBlocking = GetFileDate(text, false);  // as if imported daily
    items.first()->trigger();
    imported = Has(*db, "listed@import.example") && Has(*db, "*@import2.example") &&
               db->DatabaseProperties.LastAutoImportBlocking == GetFileDate(text, false);
    db->DatabaseProperties.LastAutoImportBlocking = 0;

    // The daily task's import of a spreadsheet, once until its date changes.
    daily = AutoImportBlockingFile(csv) && Has(*db, "csv.one@sheet.example") && Has(*db, "csv.two@sheet.example");
    stored = db->DatabaseProperties.LastAutoImportBlocking;
    ASSERT_TRUE(Has(*db, "csv.one@sheet.example"));
    db->tblBlockedAddresses->Delete();
    again = AutoImportBlockingFile(csv) && !Has(*db, "csv.one@sheet.example");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    file.close();
    later = AutoImportBlockingFile(csv) && Has(*db, "csv.one@sheet.example");
    probe.stop();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(installed);
  EXPECT_TRUE(imported);
  EXPECT_TRUE(daily);
  EXPECT_GT(stored, 0);
  EXPECT_TRUE(again);  // unchanged: not imported again
  EXPECT_TRUE(later);
  EXPECT_EQ(sheetDialogs, 2);
}

}  // namespace
