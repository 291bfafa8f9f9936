/*
 * Runs the extra advanced options window and the database advanced options window through their
 * real widgets and checks what they leave behind. The first fixture writes an option list and a
 * settings file into a temporary folder, points the services at them and counts the callbacks. Its
 * tests hand their steps to WhenShown before calling ShowExtraAdvancedOptions, because that call
 * returns only once the window is closed. The second fixture needs no files: its tests build the
 * dialog on in-memory records and compare those records after Cancel and after OK.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "dialogs/options/SettingsRecords.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/TextFiles.h"
#include "gui/dialogs/options/dlgOptionsAdvancedExtra.h"
#include "gui/dialogs/options/dlgOptionsDBAdvanced.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

// Raw bytes instead of parsed values, so a comparison also notices a rewrite that keeps the values
// but changes order or spacing. A file that cannot be opened reads as empty.
QByteArray Bytes(const QString& Name) {
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns a reference, so a missing child cannot be passed on as null; the exception names the
// widget that was not found.
template <class T>
T& Child(QWidget& Parent, const char* Name) {
  T* w = Parent.findChild<T*>(QLatin1String(Name));
  if (!w) throw std::runtime_error(std::string("no child ") + Name);
  return *w;
}

class ExtraAdvancedOptionsWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // Each line after the heading gives category, section, key, type, default and description. The
    // four entries cover one type each, and two of them share the SMTP section, which matters for
    // the filter check later.
    ASSERT_TRUE(WriteTextLines(ddt, {",Options list",
                                     "Sending,SMTP,TimeOutSeconds,INTEGER,30,How long to wait for the server.",
                                     "Debugging,Debug,LogSmtp,BOOLEAN,,Writes every server reply to the log.",
                                     "Sending,SMTP,SMTPXMailerApp,STRING,,The mailer name sent to the server.",
                                     "Accounts,Gateway,GatewayPasswordX,XSTRING,,The gateway password."}));
    // An unrelated entry makes the settings file exist with contents beforehand, so the "nothing
    // written" comparisons work on real bytes.
    WriteIniFileString(ini, "Other", "Kept", "As it was");
    services.OptionsFileName = ddt;
    services.SettingsIniFileName = ini;
    services.SaveEntries = [this] { ++saves; };
    services.LoadSettings = [this] { ++reloads; };
    SetDebugLogListenerForTests([this](const QString& Tag, const QString& Text) { log << Tag + u' ' + Text; });
  }
  // The listener captures this fixture, so it has to be removed before the fixture is destroyed.
  void TearDown() override { SetDebugLogListenerForTests({}); }

  // Selects the row of the option shown as Name.
  static void Select(TdlgOptionsAdvancedExtra& Dlg, const QString& Name) {
    auto& grid = Child<QTableWidget>(Dlg, "sgdOptions");
    for (int r = 0; r < grid.rowCount(); ++r)
      if (grid.item(r, 0)->text() == Name) {
        grid.setCurrentCell(r, 1);
        return;
      }
    // Reached only when no row matched. The failure is not fatal: the test goes on with the row
    // that was current before.
    ADD_FAILURE() << "no row " << Name.toStdString();
  }

  // Must stay above the two paths, which are initialised from it in declaration order.
  TempDir dir;
  QString ddt = QString::fromStdString(dir.file("AdvOptions.ddt"));
  QString ini = QString::fromStdString(dir.file("Settings.ini"));
  TExtraAdvancedOptionsServices services;
  int saves = 0, reloads = 0;
  QStringList log;
  MessageAnswers answers;
};

TEST_F(ExtraAdvancedOptionsWindow, UpdatesEachTypeAndReloadsOnce) {
  WhenShown<TdlgOptionsAdvancedExtra>([this](TdlgOptionsAdvancedExtra& dlg) {
    auto& grid = Child<QTableWidget>(dlg, "sgdOptions");
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_FALSE(Child<QLineEdit>(dlg, "edtFilter").isVisible());
    // The grid shows keys split into words: TimeOutSeconds becomes "Time Out Seconds",
    // SMTPXMailerApp becomes "SMTPXMailer App", and GatewayPasswordX loses its last letter and
    // becomes "Gateway Password".
    Select(dlg, "Time Out Seconds");
    EXPECT_EQ(Child<QLabel>(dlg, "lblDefaultValue").text(), "30");
    EXPECT_TRUE(Child<QSpinBox>(dlg, "spnIntValue").isVisible());
    Child<QSpinBox>(dlg, "spnIntValue").setValue(75);
    QTest::mouseClick(&Child<QPushButton>(dlg, "btnUpdate"), Qt::LeftButton);
    EXPECT_EQ(grid.item(grid.currentRow(), 1)->text(), "75");

    Select(dlg, "Log Smtp");
    // The list gives no default for this option. A BOOLEAN then shows "False", while the STRING
    // option below shows "---".
    EXPECT_EQ(Child<QLabel>(dlg, "lblDefaultValue").text(), "False");
    Child<QComboBox>(dlg, "cmbBoolValue").setCurrentText("True");
    QTest::mouseClick(&Child<QPushButton>(dlg, "btnUpdate"), Qt::LeftButton);

    Select(dlg, "SMTPXMailer App");
    EXPECT_EQ(Child<QLabel>(dlg, "lblDefaultValue").text(), "---");
    auto& edit = Child<QLineEdit>(dlg, "edtValue");
    EXPECT_EQ(edit.echoMode(), QLineEdit::Normal);
    // With everything selected, the typed keys replace the old text instead of being added to it.
    edit.selectAll();
    QTest::keyClicks(&edit, "Mailer 2");
    QTest::mouseClick(&Child<QPushButton>(dlg, "btnUpdate"), Qt::LeftButton);

    Select(dlg, "Gateway Password");
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit.text(), "");
    QTest::keyClicks(&edit, "hunter22");
    QTest::mouseClick(&Child<QPushButton>(dlg, "btnUpdate"), Qt::LeftButton);
    EXPECT_EQ(edit.text(), "");  // the secret is not shown back
    const QString cell = grid.item(grid.currentRow(), 1)->text();
    // Needed before the next check, because an empty cell would also equal a string of zero
    // asterisks.
    EXPECT_FALSE(cell.isEmpty());
    EXPECT_EQ(cell, QString(cell.size(), u'*'));
    // Untouched, Update writes nothing.
    const QByteArray before = Bytes(ini);
    QTest::mouseClick(&Child<QPushButton>(dlg, "btnUpdate"), Qt::LeftButton);
    EXPECT_EQ(Bytes(ini), before);

    // "Filter:" with a text; other categories by name.
    Child<QComboBox>(dlg, "cmbCategory").setCurrentText("Filter:");
    EXPECT_TRUE(Child<QLineEdit>(dlg, "edtFilter").isVisible());
    // An empty filter lists nothing rather than everything. With "smtp" two rows appear; "Time Out
    // Seconds" is not among them although its section is SMTP, so the shown name is matched,
    // without regard to case.
    EXPECT_EQ(grid.rowCount(), 0);
    QTest::keyClicks(&Child<QLineEdit>(dlg, "edtFilter"), "smtp");
    EXPECT_EQ(grid.rowCount(), 2);  // "Log Smtp", "SMTPXMailer App"
    SaveScreenshot(dlg, QStringLiteral("dlgOptionsAdvancedExtra.png"));
    QTest::mouseClick(&Child<QPushButton>(dlg, "btnClose"), Qt::LeftButton);
  });
  // True tells the caller that something was changed. Four options were updated, yet entries are
  // saved once and settings reloaded once.
  EXPECT_TRUE(ShowExtraAdvancedOptions(services, nullptr));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(reloads, 1);
  TMemIniFile back(ini);
  EXPECT_EQ(back.ReadString("SMTP", "TimeOutSeconds", ""), "75");
  EXPECT_EQ(back.ReadString("Debug", "LogSmtp", ""), "True");
  EXPECT_EQ(back.ReadString("SMTP", "SMTPXMailerApp", ""), "Mailer 2");
  // The protected value reads back as typed, while the two checks below make sure the plain text
  // is neither in the file nor in the debug log.
  EXPECT_EQ(ReadIniProtected(back, "Gateway", "GatewayPasswordX"), "hunter22");
  EXPECT_FALSE(Bytes(ini).contains("hunter22"));
  EXPECT_FALSE(log.join(u'\n').contains("hunter22"));
  EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'\n').toStdString();
}

// A value picked in the editor counts only after Update. Here Escape closes the window first, so
// the result is false and the file keeps its exact bytes.
TEST_F(ExtraAdvancedOptionsWindow, ClosingUntouchedWritesNothingAndDoesNotReload) {
  const QByteArray before = Bytes(ini);
  WhenShown<TdlgOptionsAdvancedExtra>([](TdlgOptionsAdvancedExtra& dlg) {
    Select(dlg, "Log Smtp");
    Child<QComboBox>(dlg, "cmbBoolValue").setCurrentText("True");
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  EXPECT_FALSE(ShowExtraAdvancedOptions(services, nullptr));
  EXPECT_EQ(Bytes(ini), before);
  EXPECT_EQ(reloads, 0);
}

TEST_F(ExtraAdvancedOptionsWindow, FailuresBeforeTheWindowOpens) {
  QFile::remove(ddt);
  try {
    ShowExtraAdvancedOptions(services, nullptr);
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Could not find options file: " + ddt);
  }
  // The option list is still missing at this point. Getting the other message therefore shows that
  // entries are saved before the list is looked for, and that the "disk full" text is replaced by
  // a general one.
  services.SaveEntries = [] { throw EError("disk full"); };
  try {
    ShowExtraAdvancedOptions(services, nullptr);
    FAIL();
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Options could not be read");
  }
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

class DBAdvancedOptionsWindow : public ::testing::Test {
protected:
  TSettingsRecords records;
  MessageAnswers answers;
  int extras = 0;
};

TEST_F(DBAdvancedOptionsWindow, StoresOnOKOnly) {
  // Zero means no limit is set: the box is unchecked and the spin box is disabled, showing 90.
  // After OK the record must still hold 0 and not the 90 on display.
  records.Flags.MaximumVacationDays = 0;
  // Only one of the three logging switches is on, which the single box can show only as partially
  // checked.
  records.Database.DisableHistory = true;  // mixed: grayed
  records.Display.StarStatusCriteria = 2;
  {
    TdlgOptionsDBAdvanced dlg(records, [this] { ++extras; });
    dlg.show();
    EXPECT_FALSE(Child<QCheckBox>(dlg, "chkMaximumVacationDays").isChecked());
    EXPECT_EQ(Child<QSpinBox>(dlg, "spnMaximumVacationDays").value(), 90);
    EXPECT_FALSE(Child<QSpinBox>(dlg, "spnMaximumVacationDays").isEnabled());
    EXPECT_EQ(Child<QCheckBox>(dlg, "chkFastDB").checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Child<QLabel>(dlg, "lblStar1Unit").text(), "Years");
    EXPECT_EQ(Child<QLabel>(dlg, "lblGrayedUnit").text(), "months");
    Child<QComboBox>(dlg, "cmbStarStatusCriteria").setCurrentIndex(4);
    EXPECT_EQ(Child<QLabel>(dlg, "lblStar3Unit").text(), "Responses");
    Child<QCheckBox>(dlg, "chkConfirmAllSubscribes").setChecked(true);
    Child<QSpinBox>(dlg, "spnStar1Status").setValue(12);
    QTest::mouseClick(&Child<QPushButton>(dlg, "btnExtraAdvancedOptions"), Qt::LeftButton);
    EXPECT_EQ(extras, 1);
    SaveScreenshot(dlg, QStringLiteral("dlgOptionsDBAdvanced.png"));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  EXPECT_FALSE(records.Database.ConfirmAllSubscribes);
  EXPECT_EQ(records.Display.StarStatus1Star, 10);
  EXPECT_EQ(records.Display.StarStatusCriteria, 2);

  // Without a callback for the extra options, their button is disabled.
  TdlgOptionsDBAdvanced dlg(records, {});
  dlg.show();
  EXPECT_FALSE(Child<QPushButton>(dlg, "btnExtraAdvancedOptions").isEnabled());
  Child<QCheckBox>(dlg, "chkConfirmAllSubscribes").setChecked(true);
  // Taking away multiple groups raises the one message that is checked at the end.
  Child<QCheckBox>(dlg, "chkCanJoinMultiple").setChecked(false);
  Child<QSpinBox>(dlg, "spnGrayedYears").setValue(8);
  QTest::mouseClick(&Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(records.Database.ConfirmAllSubscribes);
  EXPECT_FALSE(records.Database.MultipleCategorySupport);
  EXPECT_EQ(records.Display.GrayStatus, 8);
  EXPECT_EQ(records.Flags.MaximumVacationDays, 0);
  // The grayed logging box left alone changes none of the three.
  EXPECT_TRUE(records.Database.DisableHistory);
  EXPECT_FALSE(records.Database.DisableStatistics);
  EXPECT_FALSE(records.GeneralSending.DisableSendingLogs);
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].startsWith("You have specified that members can only belong to a single group."));
}

TEST_F(DBAdvancedOptionsWindow, CheckingTheLoggingBoxDisablesAllThree) {
  TdlgOptionsDBAdvanced dlg(records, {});
  dlg.show();
  auto& box = Child<QCheckBox>(dlg, "chkFastDB");
  EXPECT_EQ(box.checkState(), Qt::Unchecked);
  // Clicks near the left edge, on the box itself; the default point is the widget's centre, which
  // can lie beyond the label's clickable part when the check box is stretched.
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
  // One click goes straight from unchecked to checked, without passing through the grayed state.
  EXPECT_EQ(box.checkState(), Qt::Checked);
  Child<QCheckBox>(dlg, "chkMaximumVacationDays").setChecked(true);
  Child<QSpinBox>(dlg, "spnMaximumVacationDays").setValue(30);
  QTest::mouseClick(&Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
  EXPECT_TRUE(records.Database.DisableHistory && records.Database.DisableStatistics &&
              records.GeneralSending.DisableSendingLogs);
  EXPECT_EQ(records.Flags.MaximumVacationDays, 30);
}

}  // namespace
}  // namespace qvt::test
