/*
 * Drives the Options window and the model behind it inside the running program. The tests work in
 * the callback of RunProgramUntilShown, where the main window exists, and keep most of what they
 * see in locals that are compared after the run. A modal window holds up the code that opens it,
 * so the handler that works it, from OnOptionsWindow or OnModal, is armed before the command or
 * click. Two tests go past the window and call TOptionsModel directly with the program's services.
 * Where saving matters, the values are read back through a fresh TSettingsStore or from the files.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTimer>

#include "dialogs/options/OptionsModel.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/SettingsFolder.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/dialogs/options/dlgOptionsAdvancedExtra.h"
#include "gui/dialogs/options/dlgOptionsDBAdvanced.h"
#include "gui/dialogs/options/dlgOptionsMemberSending.h"
#include "gui/memberdb/DatabasePropertiesHooks.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/ActionList.h"
#include "mainwindow/OptionsDialogServices.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/tests/MainWindowFixture.h"
#include "mainwindow/tests/ProgramRun.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/CurrentMemberFieldValue.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "sending/SendingLimits.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/sendmessage/SendMessageHooks.h"

namespace {

using OptionsProgramTest = MainWindowTest;
using qvt::test::OnModal;

// Runs Work on the Options window the next opener shows, then closes it
// with Button ("btnOK" or "btnCancel").
void OnOptionsWindow(const std::function<void(TdlgOptions&)>& Work, const char* Button, int& Shown) {
  // On the heap, because this function returns before the window is there. The lambda keeps copies
  // of Work and Button but only a reference to Shown, so the caller's counter must live until the
  // window has closed.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [=, &Shown] {
    auto* dlg = qobject_cast<TdlgOptions*>(QApplication::activeModalWidget());
    // While no Options window is up, or another modal window is on top, the tick does nothing and
    // the next one looks again.
    if (!dlg || !dlg->isVisible()) return;
    // Stopped before Work runs: Work may open further modal windows, whose event loops would let
    // this timer fire again and start Work a second time.
    timer->stop();
    // Deleted later and not at once, since the lambda now running belongs to this timer's
    // connection.
    timer->deleteLater();
    ++Shown;
    Work(*dlg);
    // Work may already have closed the window itself; the button is clicked only if it is still
    // open.
    if (dlg->isVisible()) dlg->findChild<QPushButton*>(Button)->click();
  });
  timer->start(20);
}

// Hidden tabs still count in count(), so the numbers are the pages' fixed positions, whichever of
// them are shown. A window opened on its sixth page alone gives {5}.
QList<int> VisibleTabs(TdlgOptions& Dialog) {
  QList<int> tabs;
  for (int i = 0; i < Dialog.PageControl()->count(); ++i)
    if (Dialog.PageControl()->isTabVisible(i)) tabs << i;
  return tabs;
}

// The twelve pages by position; a page added to the window or taken out has to be followed here.
const QList<int> kAllTabs = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Opens the window five times: four times by different routes, noting the visible tabs and
// cancelling, then once more with changed values and OK.
TEST_F(OptionsProgramTest, EveryOpenerShowsTheWindowAndOKIsReadBackByAFreshLoad) {
  // A To address for the multiple recipients, so that OK asks nothing.
  ReturningUser("[Settings]\nEmailSoftware=5\nDefaultToAddress=list@example.com\n");
  // The handlers write to these locals through references, so they are declared outside the
  // callback and outlast it.
  int shown = 0;
  QList<QList<int>> tabs;
  QStringList during;
  QStringList boxTexts;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    // The program's message boxes answered here.
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      // The texts are kept to explain a failure: an unexpected box could be why a window did not
      // show.
      boxTexts << Text;
      return TMessageAnswer::No;
    });
    // Emptied so that the log lines checked at the end come from the openings below and not from
    // the start of the program.
    log.clear();
    const auto record = [&](TdlgOptions& d) { tabs << VisibleTabs(d); };
    // File > Options.
    EXPECT_TRUE(Window.ActionList().HasWork("actOptions"));
    // Armed before Execute, which comes back only when the window has closed. This order holds for
    // the openers below too.
    OnOptionsWindow(record, "btnCancel", shown);
    Window.ActionList().Execute("actOptions");
    // The ribbon's button.
    auto* button = Window.findChild<QAbstractButton*>("qbtOptions");
    ASSERT_NE(button, nullptr);
    OnOptionsWindow(record, "btnCancel", shown);
    button->click();
    // The send-message window's File > Options and the properties window's Edit Groups.
    OnOptionsWindow(record, "btnCancel", shown);
    // A cancelled window is reported to the caller as false.
    EXPECT_FALSE(ShowProgramOptions(&Window));
    OnOptionsWindow(record, "btnCancel", shown);
    // This opener shows the first page alone, hence the {0} expected for the fourth entry of tabs.
    ShowEditGroupsOptions();
    // OK with values of the three pages.
    OnOptionsWindow(
        [](TdlgOptions& d) {
          // The values set here are the ones looked for in the fresh load below; index 2 of the
          // skin box is stored as style 2.
          d.findChild<QComboBox*>("cmbUISkin")->setCurrentIndex(2);
          d.findChild<QCheckBox*>("chkAlwaysStartInHome")->setChecked(false);
          d.findChild<QCheckBox*>("chkGuessCountryAndLanguage")->setChecked(false);
          d.findChild<QComboBox*>("cmbSubscribeNoGroup")->setCurrentIndex(2);
        },
        "btnOK", shown);
    Window.ActionList().Execute("actOptions");
    // Read straight after the window closed: OK changes the style of the running window, not only
    // the stored setting.
    EXPECT_EQ(Window.GetUIStyle(), 2);
    // Copied while the program still runs, so that lines logged after this point do not take part
    // in the checks.
    during = log;
  });
  EXPECT_EQ(result, 0);
  // Four cancelled openings and one with OK. Only the cancelled ones record their tabs, so tabs
  // holds four entries.
  EXPECT_EQ(shown, 5) << boxTexts.join("\n").toStdString();
  // An ASSERT, because the lines below index into the list and must not run on a shorter one.
  ASSERT_EQ(tabs.size(), 4);
  EXPECT_EQ(tabs[0], kAllTabs);
  EXPECT_EQ(tabs[1], kAllTabs);
  EXPECT_EQ(tabs[2], kAllTabs);
  EXPECT_EQ(tabs[3], QList<int>{0});
  EXPECT_TRUE(during.filter("not available", Qt::CaseInsensitive).isEmpty()) << during.join("\n").toStdString();
  EXPECT_FALSE(during.filter("btnOptionsOK: End").isEmpty());
  // A fresh load of "Settings.ini" reads what OK stored.
  TSettingsStore fresh;
  // A second store has nothing from the running program's records, so these values can only come
  // from what was written.
  Load(fresh);
  EXPECT_EQ(fresh.Records().Window.UIStyle2, 2);
  EXPECT_FALSE(fresh.Records().Display.AlwaysStartInHome);
  EXPECT_FALSE(fresh.Records().Database.GuessCountry);
  EXPECT_EQ(fresh.Records().Database.NoGroupWhenSubscribe, 2);
}

// Turning SMS sending on asks for the gateway settings at once; cancelled,
// the box goes off again and its "Settings..." button with it.
TEST_F(OptionsProgramTest, TurningSmsSendingOnOpensTheGatewaySettings) {
  ReturningUser("[Settings]\nEmailSoftware=5\nDefaultToAddress=list@example.com\n");
  int shown = 0, gatewayShown = 0;
  // Both start as the opposite of what is expected, so the test also fails if the handler never
  // gets this far.
  bool checkedAfter = true, buttonAfter = true;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    OnOptionsWindow(
        [&](TdlgOptions& d) {
          auto* sms = d.findChild<QCheckBox*>("chkSMSSending_");
          // A failing ASSERT leaves only this lambda; OnOptionsWindow then still clicks Cancel,
          // and the program is not left waiting in the window.
          ASSERT_NE(sms, nullptr);
          ASSERT_FALSE(sms->isChecked());
          // The click below does not return while the gateway window is open, so a second timer
          // has to be running beforehand to cancel it.
          auto* poll = new QTimer;
          QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QWidget* modal = QApplication::activeModalWidget();
            // Until the gateway window opens, the active modal window is the Options window
            // itself; the object name tells the two apart.
            if (!modal || modal->objectName() != "dlgOptionsSMS") return;
            poll->stop();
            poll->deleteLater();
            ++gatewayShown;
            qobject_cast<QDialog*>(modal)->reject();
          });
          poll->start(20);
          // A click as the user makes it; setChecked would change the box without the clicked
          // signal.
          sms->click();
          // Read after the gateway window was rejected, when the box has had its chance to go off
          // again.
          checkedAfter = sms->isChecked();
          buttonAfter = d.findChild<QPushButton*>("btnSMSSettings")->isEnabled();
        },
        "btnCancel", shown);
    Window.ActionList().Execute("actOptions");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(gatewayShown, 1);
  EXPECT_FALSE(checkedAfter);
  EXPECT_FALSE(buttonAfter);
}

// Goes three windows deep, from Options to the advanced database options to the extra ones. The
// handlers are nested in the same way, and each is armed before the click that opens its window.
TEST_F(OptionsProgramTest, AnExtraAdvancedOptionChangedIsSeenByTheLoadedSettings) {
  ReturningUser("[Settings]\nEmailSoftware=5\n");
  // Before and after start as the opposite of the expected values, so a handler that never ran
  // cannot pass.
  bool before = true, after = false, extraShown = false;
  QStringList boxTexts;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxTexts << Text;
      return TMessageAnswer::No;
    });
    before = Window.Settings().Records().Debug.ExplicitGroupSorting;
    OnModal<TdlgOptions>([&](TdlgOptions& options) {
      options.SetActivePage(TOptionsPage::Database);
      OnModal<TdlgOptionsDBAdvanced>([&](TdlgOptionsDBAdvanced& advanced) {
        OnModal<TdlgOptionsAdvancedExtra>([&](TdlgOptionsAdvancedExtra& extra) {
          extraShown = true;
          auto* grid = extra.findChild<QTableWidget*>("sgdOptions");
          // The option's row is looked up by the name in column 0, so the test does not depend on
          // the order of the options. Column 1 of that row becomes the current cell, which the
          // value box and Update then work on.
          for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == "Explicit Group Sorting") grid->setCurrentCell(r, 1);
          extra.findChild<QComboBox*>("cmbBoolValue")->setCurrentText("True");
          extra.findChild<QPushButton*>("btnUpdate")->click();
          extra.findChild<QPushButton*>("btnClose")->click();
        });
        advanced.findChild<QPushButton*>("btnExtraAdvancedOptions")->click();
        // Read while the two outer windows are still open, both of which are then cancelled. The
        // change must therefore have come from Update in the extra window and not from an OK.
        after = Window.Settings().Records().Debug.ExplicitGroupSorting;
        advanced.findChild<QPushButton*>("btnCancel")->click();
      });
      auto* open = options.findChild<QPushButton*>("btnAdvancedDBOptions");
      EXPECT_TRUE(open->isEnabled());
      open->click();
      options.findChild<QPushButton*>("btnCancel")->click();
    });
    Window.ActionList().Execute("actOptions");
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(extraShown) << boxTexts.join("\n").toStdString();
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  EXPECT_TRUE(boxTexts.isEmpty()) << boxTexts.join("\n").toStdString();
}

// The services of the running program, but the account list fails in the
// middle of the store.
class TFailingStoreServices : public TProgramOptionsServices {
public:
  using TProgramOptionsServices::TProgramOptionsServices;
  // Save asks this only on the way through its work, so the exception arrives in mid-store; the
  // other services behave as in the program.
  bool FirstEnabledAccountIsPop() const override { throw EError("The account list could not be read"); }
};

// What the member database makes of a member follows the database options:
// those of "Settings.ini" from the start, and those the Options window and
// its advanced options changed once it closes.
TEST_F(OptionsProgramTest, TheMemberDatabaseObeysTheDatabaseOptionsLoadedAndChanged) {
  // Three stars need an activity of 4 here, two stars 2 and one star 1. The test later lowers the
  // first of these to 3.
  ReturningUser(
      "[Settings]\nEmailSoftware=5\nDefaultToAddress=list@example.com\n[Database]\n"
      "AllowDuplicateEmailAddresses=True\nGuessFirstLastName=False\nStarStatusCriteria=3\nStarStatus1Star=1\n"
      "StarStatus2Star=2\nStarStatus3Star=4\n");
  // The member "Bob Stone <shared@example.com>" is found as, its first name
  // as personalization shows it, and its stars.
  struct Seen {
    QString Found;
    QString FirstName;
    // Stays -1 when the member is not found, which no expected star level equals.
    int Stars = -1;
  };
  Seen atStart, afterOK;
  QStringList boxTexts;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxTexts << Text;
      return TMessageAnswer::No;
    });
    TdmML* db = dmML() ? dmML()->MemberDatabase() : nullptr;
    ASSERT_NE(db, nullptr);
    TLORNEXTable& members = *db->tblMain;
    // Two members on one address, which the loaded options permit. Ann is added first, so she is
    // the one found once the name no longer decides. The names are captured with initializers
    // because a structured binding cannot be captured by a plain [&] before C++20.
    for (const auto& [name, activity] : {std::pair{"Ann Lee", 3}, std::pair{"Bob Stone", 2}})
      AppendAndPost(members, [&, name = name, activity = activity] {
        SetCurrentMemberEmail(*db, "shared@example.com", false);
        SetTextField(members, "FullName", name);
        members.FieldByName("ActivityCount")->SetAsInteger(activity);
      });
    // Run before and after the options change with the same question, so a different answer can
    // come only from the options.
    const auto see = [&] {
      Seen s;
      // Asks for Bob by name and address although the address alone fits both members.
      if (!LocateMemberByEmail(*db, TSmtpAddress{"Bob Stone", "shared@example.com"}, 1, true)) return s;
      s.Found = members.FieldByName("FullName")->AsString();
      GetCurrentMemberFieldValue(*db, "FirstName", false, s.FirstName, false);
      s.Stars = GetCurrentMemberStarLevel(*db);
      return s;
    };
    atStart = see();
    OnModal<TdlgOptions>([&](TdlgOptions& options) {
      options.findChild<QCheckBox*>("chkAllowDuplicateEmailAddresses")->setChecked(false);
      // Armed while Options is already open, as its button opens this second window.
      OnModal<TdlgOptionsDBAdvanced>([&](TdlgOptionsDBAdvanced& advanced) {
        advanced.findChild<QCheckBox*>("chkGuessFirstLastName")->setChecked(true);
        // Ann's activity of 3 falls short of the old limit of 4 and would give two stars; with the
        // limit at 3 it gives three.
        advanced.findChild<QSpinBox*>("spnStar3Status")->setValue(3);
        advanced.findChild<QPushButton*>("btnOK")->click();
      });
      options.findChild<QPushButton*>("btnAdvancedDBOptions")->click();
      // The advanced window has been closed with OK by now; the OK here closes the outer one, and
      // only then does afterOK look.
      options.findChild<QPushButton*>("btnOK")->click();
    });
    Window.ActionList().Execute("actOptions");
    afterOK = see();
  });
  EXPECT_EQ(result, 0);
  // Only the notice that the members already there keep their duplicates.
  ASSERT_EQ(boxTexts.size(), 1) << boxTexts.join("\n").toStdString();
  EXPECT_TRUE(boxTexts[0].startsWith("You have disabled the option that permits members with duplicate"));
  // Duplicates allowed: the name picks Bob; no name guessing; activity 2 of 1, 2, 4.
  EXPECT_EQ(atStart.Found, "Bob Stone");
  EXPECT_EQ(atStart.FirstName, "");
  EXPECT_EQ(atStart.Stars, 2);
  // No duplicates: the first member of the address; its first name guessed; activity 3 of 1, 2, 3.
  EXPECT_EQ(afterOK.Found, "Ann Lee");
  EXPECT_EQ(afterOK.FirstName, "Ann");
  EXPECT_EQ(afterOK.Stars, 3);
}

// Calls the model without the window, with services that throw during Save, and compares records
// and file with their state before.
TEST_F(OptionsProgramTest, AFailureWhileStoringLeavesTheRecordsAndSettingsIniUnchanged) {
  ReturningUser("[Settings]\nEmailSoftware=5\n");
  QByteArray before, after;
  bool thrown = false;
  TSettingsRecords kept;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    // Writes the current settings first, so that the file exists and holds what the program would
    // write anyway. A difference found later is then the work of the failed Save.
    Window.SaveEntries();
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    before = file.readAll();
    // Closed because the same QFile is opened again after the failure.
    file.close();
    TFailingStoreServices services(Window);
    TOptionsModel model(services);
    model.Load(Window.Settings().Records());
    // Two plain changes go along with the one that fails; if Save left half of its work behind,
    // they would show up in the records.
    model.Values().Database.GuessCountry = false;
    model.Values().Other.UIStyle = 4;
    model.Values().Other.ReadReceipts = TReadReceiptState::Checked;  // asks the failing account list
    try {
      // Works on the program's live records, not on a copy, so leftovers would be visible in the
      // line that fills kept.
      model.Save(Window.Settings().Records());
    } catch (const EError&) {
      thrown = true;
    }
    kept = Window.Settings().Records();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    after = file.readAll();
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(thrown);
  // The values from before the attempt: guessing on, style 0 and read receipts off, against the
  // false, 4 and Checked put into the model.
  EXPECT_TRUE(kept.Database.GuessCountry);
  EXPECT_EQ(kept.Window.UIStyle2, 0);
  EXPECT_FALSE(kept.Tracking.AutomaticallyProcessReadReceipts);
  // Without this, two empty reads would count as an unchanged file.
  EXPECT_FALSE(before.isEmpty());
  EXPECT_EQ(after, before);
}

// Gives the database a settings folder of its own while that folder already holds settings, and
// answers No to the question that follows.
TEST_F(OptionsProgramTest, SettingsOfTheDatabaseAlreadyThereAreOverwrittenOnlyWhenTheUserAgrees) {
  QString oldFolder, newFolder, marker, asked;
  bool stored = false;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    ASSERT_FALSE(Window.DatabasePath().isEmpty());
    // Taken before Save, since GetSettingsFolder answers with the database's folder afterwards.
    oldFolder = GetSettingsFolder();
    newFolder = IncludeTrailingSlash(Window.DatabasePath()) + "Config/";
    ASSERT_TRUE(QDir().mkpath(newFolder));
    const auto write = [](const QString& File, const QByteArray& Text) {
      QFile f(File);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      ASSERT_EQ(f.write(Text), Text.size());
    };
    // This file makes the folder one with settings already in it, which is what brings up the
    // question.
    write(newFolder + "Settings.ini", "[Settings]\nEmailSoftware=5\n");
    // The same file name with different text in both folders: a copy made in spite of the No would
    // turn the marker into "the program's".
    write(newFolder + "Marker.txt", "the database's own");
    write(oldFolder + "Marker.txt", "the program's");
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      // Appended, so the later check on the beginning is about the first box shown.
      asked += Text;
      return TMessageAnswer::No;
    });
    TProgramOptionsServices services(Window);
    TOptionsModel model(services);
    model.Load(Window.Settings().Records());
    model.Values().Database.EachDBHasOwnSettings = true;
    model.Save(Window.Settings().Records());
    stored = Window.Settings().EachDBHasOwnSettingsStored();
    QFile f(newFolder + "Marker.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    marker = QString::fromUtf8(f.readAll());
    // The No spares the files but does not stop the switch: the program now uses the database's
    // folder.
    EXPECT_EQ(GetSettingsFolder(), newFolder);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(stored);
  EXPECT_TRUE(asked.startsWith("Settings files already exist in the folder")) << asked.toStdString();
  EXPECT_EQ(marker, "the database's own");
  // If both folders were the same, the second marker would have replaced the first and the test
  // would prove nothing.
  EXPECT_NE(oldFolder, newFolder);
}

}  // namespace

namespace {

// Fills the sending pages, saves them with OK, and checks the running program, a fresh load and
// the footer file.
TEST_F(OptionsProgramTest, TheSendingPagesAreSavedAndTheSendingRightsCommandFollowsTheBox) {
  ReturningUser("[Settings]\nEmailSoftware=5\nDefaultToAddress=list@example.com\n");
  int shown = 0;
  QStringList boxTexts;
  QList<bool> rightsShown;
  int limitObeyed = 0;
  QList<int> ispTabs;
  const int result = qvt::test::RunProgramUntilShown([&](Tfrmmain& Window) {
    SetUserMessageHook([&](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      boxTexts << Text;
      return TMessageAnswer::No;
    });
    QAction* rights = Window.ActionList().Action("actSendingRights");
    ASSERT_NE(rights, nullptr);
    OnOptionsWindow(
        [&](TdlgOptions& d) {
          // At most 300 recipients in 2 units of the period box. Its index 1 counts in hours, so
          // the stored period is 2 x 60 = 120 minutes.
          d.findChild<QCheckBox*>("chkSendLimit")->setChecked(true);
          d.findChild<QSpinBox*>("spnSendLimit")->setValue(300);
          d.findChild<QSpinBox*>("spnSendLimitPeriod")->setValue(2);
          d.findChild<QComboBox*>("cmbSendLimitPeriod")->setCurrentIndex(1);
          d.findChild<QSpinBox*>("spnAutoIndividualizeMaxRecipientCount")->setValue(40);
          d.findChild<QLineEdit*>("edtEmailSendingSummary")->setText("boss@example.com");
          auto* allow = d.findChild<QCheckBox*>("chkMemberSendingEnabled");
          // Three clicks take the box on, off and on again. The command is looked at after each
          // one, so it has to follow the box while the window is still open; the box ends up on
          // for the OK.
          for (int i = 0; i < 3; ++i) {
            allow->click();
            rightsShown << rights->isVisible();
          }
          // The advanced options: the group's name as sender and a footer.
          OnModal<TdlgOptionsMemberSending>([](TdlgOptionsMemberSending& advanced) {
            // The first entry is stored as "G", which the fresh load below is checked for.
            advanced.findChild<QComboBox*>("cmbSenderName")->setCurrentIndex(0);
            advanced.findChild<QCheckBox*>("chkAddMembersMessageFooter")->setChecked(true);
            advanced.findChild<QPlainTextEdit*>("memMembersMessageFooter_Plain")->setPlainText("-- via the list");
            advanced.findChild<QPushButton*>("btnOK")->click();
          });
          d.findChild<QPushButton*>("btnAdvancedMemberSending")->click();
        },
        "btnOK", shown);
    Window.ActionList().Execute("actOptions");
    // Read without a restart: OK has already passed the new limit on to the sending code.
    limitObeyed = SendingLimits().Count.CountRestrictionMaxRecipients;
    // "ISP Limits..." opens the window on that page alone.
    EXPECT_TRUE(Window.ActionList().HasWork("actISPLimits"));
    OnOptionsWindow([&](TdlgOptions& d) { ispTabs = VisibleTabs(d); }, "btnCancel", shown);
    Window.ActionList().Execute("actISPLimits");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(shown, 2) << boxTexts.join("\n").toStdString();
  EXPECT_EQ(rightsShown, (QList<bool>{true, false, true}));
  EXPECT_EQ(limitObeyed, 300);
  EXPECT_EQ(ispTabs, QList<int>{5});
  TSettingsStore fresh;
  Load(fresh);
  EXPECT_TRUE(fresh.Records().CountRestriction.CountRestrictionEnabled);
  EXPECT_EQ(fresh.Records().CountRestriction.CountRestrictionMaxRecipients, 300);
  EXPECT_EQ(fresh.Records().CountRestriction.CountRestrictionPerMinutes, 120);
  EXPECT_EQ(fresh.Records().Delivery.AutoIndividualizeMaxRecipientCount, 40);
  EXPECT_EQ(fresh.Records().Delivery.EmailSendingSummary, "boss@example.com");
  EXPECT_TRUE(fresh.Records().MemberSending.AllowMemberSending);
  EXPECT_EQ(fresh.Records().MemberSending.ForwardedMessageSenderNameOption, "G");
  EXPECT_TRUE(fresh.Records().MemberSending.AddMembersMessageFooter);
  EXPECT_EQ(fresh.Records().MemberSending.FooterText, QStringList{"-- via the list"});
  // The footer has a file of its own beside the settings, where its single line ends in a line
  // feed that FooterText does not show.
  QFile footer(SettingsFolderPath("MembersFooter.txt"));
  ASSERT_TRUE(footer.open(QIODevice::ReadOnly));
  EXPECT_EQ(footer.readAll(), "-- via the list\n");
  // The limits are shared by the whole process; put back to their defaults, the 300 does not carry
  // over into tests that run later.
  SendingLimits() = TSendingLimitState();
}

}  // namespace
