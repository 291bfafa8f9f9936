#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include <optional>

#include "testsupport/DialogTestSupport.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "memberdb/HistoryFieldValues.h"
#include "tasks/ScheduleMapping.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/SendTaskRecord.h"
#include "gui/tasks/dlgSendScheduled.h"
#include "tasks/tests/SendTaskRows.h"
#include "tasks/tests/TaskTablesFixture.h"
#include "testsupport/TempDir.h"

namespace qvt::test {
namespace {

TEST(ScheduleMappingTest, FrequencyShowsInTheLargestUnitThatDividesIt) {
  const struct {
    int frequency;
    TBatchPause pause;
  } cases[] = {{90, {false, 90, bpMinutes}}, {120, {false, 2, bpHours}}, {2880, {false, 2, bpDays}},
               {1, {false, 1, bpMinutes}},   {0, {true, 1, bpHours}}};
  for (const auto& c : cases) {
    EXPECT_EQ(BatchPauseOfFrequency(c.frequency), c.pause) << c.frequency;
    EXPECT_EQ(FrequencyOfBatchPause(c.pause), c.frequency);
  }
  EXPECT_EQ(FrequencyOfBatchPause({false, 3, bpHours}), 180);
  EXPECT_EQ(FrequencyOfBatchPause({true, 3, bpDays}), 0);
}

TEST(ScheduleMappingTest, ResendDaysShowInTheLargestUnitThatDividesThem) {
  const struct {
    int days;
    TResendPeriod period;
  } cases[] = {{14, {true, 2, ruWeeks}}, {60, {true, 2, ruMonths}}, {10, {true, 10, ruDays}},
               {730, {true, 2, ruYears}}, {0, {false, 1, ruMonths}}};
  for (const auto& c : cases) {
    EXPECT_EQ(ResendPeriodOfDays(c.days), c.period) << c.days;
    EXPECT_EQ(ResendDaysOfPeriod(c.period), c.days);
  }
}

TEST(ScheduleMappingTest, TheStartChoiceAndStatusFollowTheMarks) {
  const TDateTime now = 46372.5;
  const struct {
    TDateTime next;
    int status;
    int start;
  } cases[] = {{21, 11, ssStartManual}, {19, 1, ssStartManual}, {123, 0, ssStartNow}, {15, 5, ssStartNow},
               {now + 1, 1, ssStartOnDate}, {now - 1, 1, ssStartNow}, {now + 1, 11, ssStartManual}};
  for (const auto& c : cases) EXPECT_EQ(StartChoiceOfTask(c.next, c.status, now), c.start) << c.next;
  EXPECT_EQ(NextSendOfStart(ssStartNow, now + 2), 123);
  EXPECT_EQ(NextSendOfStart(ssStartManual, now + 2), 19);
  EXPECT_EQ(NextSendOfStart(ssStartOnDate, now + 2), now + 2);
  EXPECT_EQ(StatusOfStart(ssStartNow, 0), 0);
  EXPECT_EQ(StatusOfStart(ssStartNow, 5), 1);
  EXPECT_EQ(StatusOfStart(ssStartOnDate, 0), 0);
  EXPECT_EQ(StatusOfStart(ssStartManual, 5), 11);
  EXPECT_EQ(ScheduleSaveRefusal(5), "This sending task has already been completed.");
  EXPECT_EQ(ScheduleSaveRefusal(13), "This sending task has been archived and cannot be restarted.");
  EXPECT_EQ(ScheduleSaveRefusal(11), "");
}

TEST(ScheduleMappingTest, TheOKChecksInOrder) {
  using C = TScheduleOKCheck;
  const struct {
    bool edit;
    int perMessage, taskPerMessage;
    bool personalized, toEnabled, toValid, dontShow;
    C check;
  } cases[] = {
      {true, 5, 1, true, true, false, false, C::PersonalizedNeedsOne},
      {true, 1, 5, true, false, false, false, C::Pass},  // back to one is always allowed
      {false, 5, 1, true, true, false, false, C::AskForToAddress},
      {true, 5, 1, false, true, false, false, C::AskForToAddress},
      {true, 5, 1, false, true, false, true, C::Pass},
      {true, 5, 1, false, true, true, false, C::Pass},
      {true, 5, 5, true, true, true, false, C::Pass},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckScheduleOK(c.edit, c.perMessage, c.taskPerMessage, c.personalized, c.toEnabled, c.toValid,
                              c.dontShow),
              c.check);
}

TEST(ScheduleMappingTest, TheDefaultsRoundTripThroughSettingsIni) {
  TempDir dir;
  const QString path = QString::fromStdString(dir.file("Settings.ini"));
  {
    TMemIniFile ini(path);
    const TScheduleDefaults fresh = ReadScheduleDefaults(ini);
    EXPECT_EQ(fresh.WhenStart, 0);
    EXPECT_EQ(fresh.SendCount, 1000);
    EXPECT_EQ(fresh.SendDelay, 1);
    EXPECT_EQ(fresh.SendDelayType, 1);
    EXPECT_TRUE(fresh.BuildRecipListWhenSend);
    EXPECT_FALSE(fresh.ManualStart);
    EXPECT_FALSE(fresh.SendAll);
    EXPECT_FALSE(fresh.SendTime.isValid());
    TScheduleDefaults d;
    d.WhenStart = 2;
    d.SendCount = 250;
    d.SendDelay = 3;
    d.SendDelayType = 2;
    d.BuildRecipListWhenSend = false;
    d.ManualStart = true;
    d.SendAll = true;
    d.SendTime = QTime(7, 45);
    WriteScheduleDefaults(ini, d);
    ini.UpdateFile();
  }
  TMemIniFile again(path);
  const TScheduleDefaults r = ReadScheduleDefaults(again);
  EXPECT_EQ(r.WhenStart, 2);
  EXPECT_EQ(r.SendCount, 250);
  EXPECT_EQ(r.SendDelay, 3);
  EXPECT_EQ(r.SendDelayType, 2);
  EXPECT_FALSE(r.BuildRecipListWhenSend);
  EXPECT_TRUE(r.ManualStart);
  EXPECT_TRUE(r.SendAll);
  EXPECT_EQ(r.SendTime, QTime(7, 45));
  EXPECT_EQ(again.ReadString(kScheduleDefaultsSection, "ManualStart", ""), "True");
  again.WriteString(kScheduleDefaultsSection, "WhenStart", "7");
  again.WriteString(kScheduleDefaultsSection, "SendCount", "lots");
  EXPECT_EQ(ReadScheduleDefaults(again).WhenStart, 0);
  EXPECT_EQ(ReadScheduleDefaults(again).SendCount, 1000);
}

class TWarningHost : public TSendRecipientsHost {
public:
  bool DontShowToAddressWarning() const override { return false; }
};

// Task rows in a real database; the settings in its own folder.
class ScheduleDialogTest : public TaskTablesTest {
protected:
  void SetUp() override {
    TaskTablesTest::SetUp();
    answers.emplace();
    SetDatabaseSettings(Folder(), true);
    SetSendRecipientsHost(&host);
  }
  void TearDown() override {
    SetSendRecipientsHost(nullptr);
    answers.reset();
    SetDatabaseSettings(QString(), false);
    TaskTablesTest::TearDown();
  }
  // A task row set up by Fill, tblSendTasks on it.
  int Task(const std::function<void(TLORNEXTable&)>& Fill) {
    const int id = AppendSendTask(*dm, "Task", 0, MakeXMessage("Subject", "Body", "", false, "", false), "list.dat", 10);
    EXPECT_TRUE(LocateSendTask(*dm, id));
    dm->tblSendTasks->Edit();
    Fill(*dm->tblSendTasks);
    dm->tblSendTasks->Post();
    EXPECT_TRUE(LocateSendTask(*dm, id));
    return id;
  }
  TLORNEXTable& T() { return *dm->tblSendTasks; }
  QString Defaults(const char* key) {
    TMemIniFile ini(GetSettingsIniFilename());
    return ini.ReadString(kScheduleDefaultsSection, key, "(none)");
  }

  TWarningHost host;
  std::optional<MessageAnswers> answers;
};

TEST_F(ScheduleDialogTest, CreateModeReadsTheDefaultsAndItsChoicesGoIntoTheNewRow) {
  {
    TMemIniFile ini(GetSettingsIniFilename());
    TScheduleDefaults d;
    d.WhenStart = 1;
    d.SendCount = 300;
    d.SendDelay = 90;
    d.SendDelayType = 0;
    d.SendTime = QTime(22, 30);
    WriteScheduleDefaults(ini, d);
    ini.UpdateFile();
  }
  const int id = Task([](TLORNEXTable&) {});
  TdlgSendScheduled d(*dm);
  d.SetMode(0);
  EXPECT_EQ(d.btnOK->text(), "Send");
  EXPECT_FALSE(d.IsEditMode());
  EXPECT_TRUE(d.pnlEdit->isHidden());
  EXPECT_TRUE(d.rdbStartDate->isChecked());
  EXPECT_EQ(d.spnSendCount->value(), 300);
  EXPECT_EQ(d.spnSendDelay->value(), 90);
  EXPECT_EQ(d.cmbSendDelay->currentText(), "minutes");
  EXPECT_EQ(d.dtSendTime->time(), QTime(22, 30));
  d.EnableBuildListOption(true);
  EXPECT_TRUE(d.BuildListWhenSending());
  d.rdbStartNow->setChecked(true);
  EXPECT_FALSE(d.BuildListWhenSending());
  d.EnableBuildListOption(false);
  EXPECT_FALSE(d.IsBuildListOptionEnabled());
  d.rdbStartDate->setChecked(true);
  d.dtSendDate->setDate(QDate(2026, 12, 24));
  d.edtName->setText("Christmas");
  d.chkResend->setChecked(true);
  d.spnResendInterval->setValue(2);
  d.cmbResendIntervalType->setCurrentIndex(ruWeeks);
  d.show();
  QTest::mouseClick(d.btnOK, Qt::LeftButton);
  EXPECT_EQ(d.result(), int(QDialog::Accepted));
  ASSERT_TRUE(LocateSendTask(*dm, id));
  ASSERT_TRUE(d.SaveToTask());
  ASSERT_TRUE(LocateSendTask(*dm, id));
  EXPECT_EQ(T().FieldByName("TaskName")->AsString(), "Christmas");
  EXPECT_EQ(DateTimeToQDateTime(DateTimeField(T(), "NextSend")), QDateTime(QDate(2026, 12, 24), QTime(22, 30)));
  EXPECT_EQ(T().FieldByName("Frequency")->AsInteger(), 90);
  EXPECT_EQ(T().FieldByName("SendCountPerBatch")->AsInteger(), 300);
  EXPECT_EQ(T().FieldByName("AutoResendDays")->AsInteger(), 14);
  EXPECT_EQ(T().FieldByName("Status")->AsInteger(), 0);
  EXPECT_EQ(Defaults("WhenStart"), "1");
  EXPECT_EQ(Defaults("SendTime"), "22:30:00");
}

TEST_F(ScheduleDialogTest, EditModeShowsTheTaskAndOKWritesTheRow) {
  const int id = Task([](TLORNEXTable& t) {
    SetDateTimeField(t, "NextSend", 21);
    t.FieldByName("Status")->SetAsInteger(11);
    t.FieldByName("Frequency")->SetAsInteger(2880);
    t.FieldByName("SendCountPerBatch")->SetAsInteger(0);
    t.FieldByName("AutoResendDays")->SetAsInteger(730);
    t.FieldByName("RecipientSent")->SetAsInteger(4);
    t.FieldByName("SendRecipPerMessage")->SetAsInteger(1);
  });
  WhenShown<TdlgSendScheduled>([](TdlgSendScheduled& d) {
    EXPECT_TRUE(d.IsEditMode());
    EXPECT_EQ(d.btnOK->text(), "OK");
    EXPECT_FALSE(d.chkBuildRecipListWhenSend->isEnabled());
    EXPECT_TRUE(d.rdbStartManual->isChecked());
    EXPECT_TRUE(d.rdbSendDelay->isChecked());
    EXPECT_EQ(d.spnSendDelay->value(), 2);
    EXPECT_EQ(d.cmbSendDelay->currentText(), "days");
    EXPECT_FALSE(d.chkSendSome->isChecked());
    EXPECT_TRUE(d.chkResend->isChecked());
    EXPECT_EQ(d.spnResendInterval->value(), 2);
    EXPECT_EQ(d.cmbResendIntervalType->currentText(), "year(s)");
    EXPECT_FALSE(d.cmbToAddress->isEnabled());
    d.rdbStartNow->setChecked(true);
    d.chkSendSome->setChecked(true);
    d.spnSendCount->setValue(500);
    d.cmbSendDelay->setCurrentIndex(bpHours);
    d.spnSendDelay->setValue(3);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  ASSERT_TRUE(ShowSendScheduleDialog(*dm, nullptr));
  ASSERT_TRUE(LocateSendTask(*dm, id));
  EXPECT_EQ(NextSendMark(DateTimeField(T(), "NextSend")), 123);
  EXPECT_EQ(T().FieldByName("Status")->AsInteger(), 1);  // some were sent
  EXPECT_EQ(T().FieldByName("Frequency")->AsInteger(), 180);
  EXPECT_EQ(T().FieldByName("SendCountPerBatch")->AsInteger(), 500);
}

TEST_F(ScheduleDialogTest, CancelLeavesTheRowButStoresTheDefaults) {
  const int id = Task([](TLORNEXTable& t) { t.FieldByName("Frequency")->SetAsInteger(120); });
  const QString before = T().FieldByName("Frequency")->AsString() + "|" + T().FieldByName("Status")->AsString();
  WhenShown<TdlgSendScheduled>([](TdlgSendScheduled& d) {
    d.rdbStartManual->setChecked(true);
    d.spnSendDelay->setValue(9);
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(ShowSendScheduleDialog(*dm, nullptr));
  ASSERT_TRUE(LocateSendTask(*dm, id));
  EXPECT_EQ(T().FieldByName("Frequency")->AsString() + "|" + T().FieldByName("Status")->AsString(), before);
  EXPECT_EQ(Defaults("WhenStart"), "2");
  EXPECT_EQ(Defaults("SendDelay"), "9");
}

TEST_F(ScheduleDialogTest, ACompletedOrArchivedTaskIsNotSaved) {
  for (int status : {5, 13}) {
    const int id = Task([status](TLORNEXTable& t) {
      t.FieldByName("Status")->SetAsInteger(status);
      t.FieldByName("Frequency")->SetAsInteger(60);
    });
    TdlgSendScheduled d(*dm);
    d.SetMode(1);
    d.LoadFromTask();
    d.spnSendDelay->setValue(7);
    answers->texts.clear();
    EXPECT_FALSE(d.SaveToTask());
    EXPECT_EQ(answers->texts, QStringList{ScheduleSaveRefusal(status)});
    ASSERT_TRUE(LocateSendTask(*dm, id));
    EXPECT_EQ(T().FieldByName("Frequency")->AsInteger(), 60);
    EXPECT_EQ(T().FieldByName("Status")->AsInteger(), status);
  }
}

TEST_F(ScheduleDialogTest, APersonalizedTaskKeepsOneRecipientPerMessage) {
  Task([](TLORNEXTable& t) {
    t.FieldByName("IsPersonalized")->SetAsBoolean(true);
    t.FieldByName("SendRecipPerMessage")->SetAsInteger(1);
  });
  TdlgSendScheduled d(*dm);
  d.SetMode(1);
  d.LoadFromTask();
  d.show();
  d.spnRecipPerMessage->setValue(5);
  EXPECT_FALSE(d.btnOKClick());
  EXPECT_EQ(d.spnRecipPerMessage->value(), 1);
  EXPECT_EQ(answers->texts, QStringList{"Your message contains personalization fields so a seperate message must be "
                                        "sent to each user."});
  EXPECT_TRUE(d.isVisible());
}

TEST_F(ScheduleDialogTest, SeveralRecipientsWithoutAToAddressAskAndYesKeepsTheDialogOpen) {
  const int id = Task([](TLORNEXTable& t) { t.FieldByName("SendRecipPerMessage")->SetAsInteger(1); });
  TdlgSendScheduled d(*dm);
  d.SetMode(1);
  d.LoadFromTask();
  d.show();
  d.spnRecipPerMessage->setValue(5);
  ASSERT_TRUE(d.cmbToAddress->isEnabled());
  d.cmbToAddress->setEditText("");
  answers->answers = {TMessageAnswer::Yes};
  EXPECT_FALSE(d.btnOKClick());
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(answers->texts.value(0).startsWith("You have specified that each message should have multiple"));
  // A broken address is refused with its reason.
  d.cmbToAddress->setEditText("List <list@example.org>\nBcc: x@example.org");
  EXPECT_FALSE(d.btnOKClick());
  EXPECT_EQ(answers->texts.value(1), "The address may not hold line breaks or NUL characters.");
  d.cmbToAddress->setEditText("List <list@example.org>");
  EXPECT_TRUE(d.btnOKClick());
  ASSERT_TRUE(LocateSendTask(*dm, id));
  ASSERT_TRUE(d.SaveToTask());
  ASSERT_TRUE(LocateSendTask(*dm, id));
  EXPECT_EQ(T().FieldByName("SendRecipPerMessage")->AsInteger(), 5);
  EXPECT_EQ(T().FieldByName("SendCustomToRecip")->AsString(), "List <list@example.org>");
}

}  // namespace
}  // namespace qvt::test
