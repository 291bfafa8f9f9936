#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "dialogs/phone/tests/PseudoModem.h"
#include "testsupport/DialogTestSupport.h"
#include "gui/controls/DataGrid.h"
#include "gui/dialogs/help/frmHelp.h"
#include "gui/dialogs/help/frmHelpViewer.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/dialogs/phone/dlgPhoneCall.h"
#include "gui/memberdb/dlgHistoryAdd.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace qvt::test {
namespace {

using HelpAndPhoneProgramTest = MainWindowTest;

const QString kExample = QStringLiteral("example.member@example.com");

TfrmHelp* VisibleHelpPanel(Tfrmmain& Window) {
  for (TfrmHelp* panel : Window.findChildren<TfrmHelp*>())
    if (panel->isVisible()) return panel;
  return nullptr;
}

TEST_F(HelpAndPhoneProgramTest, TheHelpModesShowThePanelWhoseLinksReachTheirWindows) {
  QString firstTitle, optionsTab, helpPage;
  int modeAfterClick = -1;
  bool placeholder = true;
  QStringList pageTitles;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    Window.GoToMode(1);
    TfrmHelp* panel = VisibleHelpPanel(Window);
    ASSERT_NE(panel, nullptr);
    placeholder = false;
    for (QLabel* label : Window.findChildren<QLabel*>())
      if (label->isVisible() && label->text().contains("not built yet")) placeholder = true;
    firstTitle = panel->GetPageTitle();
    for (const int mode : {2, 7, 12, 20}) {
      Window.GoToMode(mode);
      if (TfrmHelp* p = VisibleHelpPanel(Window)) pageTitles << p->GetPageTitle();
    }

    // A box of the mailing-list page switches to its mode once the click
    // has returned.
    Window.GoToMode(2);
    panel = VisibleHelpPanel(Window);
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(panel->ModeBox(4)->findChild<QToolButton*>("btnMode4"), Qt::LeftButton);
    EXPECT_EQ(Window.GetCurrentMode(), 2);
    QCoreApplication::processEvents();
    modeAfterClick = Window.GetCurrentMode();

    // "Settings" of the first task: Options on "Email Processing"; F1 on
    // its Groups page shows that page's help in the help window.
    Window.GoToMode(1);
    panel = VisibleHelpPanel(Window);
    ASSERT_NE(panel, nullptr);
    WhenShown<TdlgOptions>([&](TdlgOptions& dlg) {
      optionsTab = dlg.PageControl()->currentWidget()->objectName();
      dlg.PageControl()->setCurrentIndex(0);
      QTest::keyClick(&dlg, Qt::Key_F1);
      helpPage = TfrmHelpViewer::Instance().isVisible() ? TfrmHelpViewer::Instance().CurrentPage() : QString();
      dlg.reject();
    });
    QTest::mouseClick(panel->findChild<QPushButton*>("lnkSettings0"), Qt::LeftButton);
    TfrmHelpViewer::Instance().close();
  });
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(placeholder);
  EXPECT_EQ(firstTitle, "Features of Quorvant");
  EXPECT_EQ(pageTitles, QStringList({"Mailing List Modes", "Message Center Modes", "History and Processing Modes",
                                     "Graphs and Statistics Modes"}));
  EXPECT_EQ(modeAfterClick, 4);
  EXPECT_EQ(optionsTab, "tabEmailProcessing");
  EXPECT_EQ(helpPage, "index17.htm");
}

TEST_F(HelpAndPhoneProgramTest, PhoneMemberDialsThroughTheInstalledDialogAndRecordsTheCall) {
  TPseudoModem modem;
  ASSERT_FALSE(modem.Device().isEmpty());
  QStringList offered;
  QByteArray dialled;
  int callsBefore = -1, callsAfter = -1;
  bool historyAsked = false;
  const int result = RunProgramUntilShown([&](Tfrmmain& Window) {
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(LocateMemberByEmail(*db, TSmtpAddress{QString(), kExample}, 0, true));
    const int member = db->tblMain->FieldByName("Index")->AsInteger();
    db->tblMain->Edit();
    db->tblMain->FieldByName("Phone")->SetAsString("+44 20 7946 0000 x12");
    db->tblMain->Post();
    const auto calls = [&] {
      int n = 0;
      TLORNEXTable& h = *db->tblHistory;
      h.SetFiltered(false);
      for (h.First(); !h.Eof(); h.Next())
        if (h.FieldByName("UserID")->AsInteger() == member &&
            h.FieldByName("HistoryCode")->AsInteger() == kFirstContactLogCode)
          ++n;
      return n;
    };
    callsBefore = calls();
    auto& flags = Window.Settings().Records().Flags;
    flags.PhoneDialingPort = 2;
    flags.PhoneDialingDevice2 = modem.Device();
    flags.PhoneDialingAddHistory = true;

    Window.SelectMode(3, QString(), true);
    TXDataGrid* grid = Window.MemberGridView();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->model()->rowCount(), 0);
    grid->selectionModel()->setCurrentIndex(grid->model()->index(0, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    Window.ActionListUpdate();
    QAction* phone = Window.findChild<QAction*>("actPhoneMember");
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(phone->isEnabled());
    WhenShown<TdlgPhoneCall>([&](TdlgPhoneCall& dlg) {
      QComboBox* numbers = dlg.findChild<QComboBox*>("cmbPhoneNumber");
      for (int i = 0; i < numbers->count(); ++i) offered << numbers->itemText(i);
      EXPECT_TRUE(dlg.findChild<QCheckBox*>("chkAddToHistory")->isChecked());
      WhenShown<TdlgHistoryAdd>([&](TdlgHistoryAdd& history) {
        historyAsked = true;
        EXPECT_EQ(history.HistoryType(), kFirstContactLogCode);
        history.accept();
      });
      QTest::mouseClick(dlg.findChild<QPushButton*>("btnDial"), Qt::LeftButton);
    });
    phone->trigger();
    dialled = modem.Received();
    callsAfter = calls();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(offered, QStringList{"+44 20 7946 0000 x12"});
  EXPECT_EQ(dialled, QByteArray("ATDT +44 20 7946 0000 \r\n"));
  EXPECT_TRUE(historyAsked);
  EXPECT_EQ(callsAfter, callsBefore + 1);
}

}  // namespace
}  // namespace qvt::test
