/*
 * Checks the sending pages of the options dialog and the separate dialog for advanced member
 * sending options. The first tests set records and role profiles, call Open(), change widgets and
 * then use OK(), which requires acceptance, before comparing the records and the last commit
 * result. The later ones build the advanced dialog directly over a values struct, which it updates
 * when accepted. Sending profiles live in a list shared outside the fixture and backed by a file
 * in the test's folder, so SetUp and TearDown both reset it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

#include "dialogs/options/OptionsModel.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "gui/controls/XjvCheckTreeViewComboBox.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/dialogs/options/dlgOptionsMemberSending.h"
#include "gui/sending/SendingProfileCombo.h"
#include "incoming/RetrievalAccounts.h"
#include "memberdb/tests/MemberListFixture.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfiles.h"

namespace qvt::test {
namespace {

// The program around the window: real accounts and profiles over files in
// the test's folder; the commit is counted.
class TSendingPagesServices : public TOptionsServices {
public:
  const TRetrievalAccounts* RetrievalAccounts() const override { return &accounts; }
  // Accepts every group text unchanged, so group checking plays no part in these tests.
  bool CheckGroupText(QString&, bool, bool) override { return true; }
  void CommitOptions(const TOptionsStoreResult& Result) override {
    ++commits;
    // Keeps the whole result, because the chosen profile IDs are checked there and not in the
    // records.
    last = Result;
  }

  TRetrievalAccounts accounts;
  int commits = 0;
  TOptionsStoreResult last;
};

class SendingPagesWindowTest : public MemberListTest {
protected:
  void SetUp() override {
    MemberListTest::SetUp();
    SetDatabaseSettings(Folder() + "/", true);
    // Replacing the shared list drops the roles and file name an earlier test may have set. The
    // new file name must be in place before WriteProfiles(), which writes to it.
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = Folder() + "/Accounts.ini";
    SetEditSendingProfileHook({});
    WriteProfiles();
    records.Flags.EmailSoftware = 5;
    records.Database.DefaultGroup = "Club";
    AddGroup("Club");
    AddGroup("Sales");
  }
  // Dialog and model go first, while the profiles and the database they were opened with still
  // exist.
  void TearDown() override {
    dialog.reset();
    model.reset();
    SetEditSendingProfileHook({});
    SendingProfiles() = TSendingProfiles();
    SetDatabaseSettings(QString(), false);
    MemberListTest::TearDown();
  }
  // Profiles 101 (SMTP with three threads), 202 (the internal server) and 303.
  void WriteProfiles() {
    TMemIniFile ini(SendingProfiles().FileName);
    ini.WriteString("Settings", "SendingProfileCount", "3");
    const struct {
      int id, method;
      const char* name;
    } rows[] = {{101, 4, "Main server"}, {202, 5, "Own server"}, {303, 8, "Trial"}};
    // The rows count from 0 but the sections from 1, so profile 303 in row 2 is written to section
    // 3.
    for (int i = 0; i < 3; ++i) {
      const QString section = SendingProfileSectionName(i + 1);
      ini.WriteString(section, "ID", QString::number(rows[i].id));
      ini.WriteString(section, "SendingMethod", QString::number(rows[i].method));
      ini.WriteString(section, "ProfileName", rows[i].name);
      // All three profiles get the same thread count, so where they behave differently the sending
      // method is the cause.
      ini.WriteString(section, "SMTP_ThreadCount", "3");
    }
    // The values are held in memory until this call writes them to the file.
    ini.UpdateFile();
  }
  // Hands the window its data through callbacks. The last two only note their calls, so a test can
  // see when the window reports a change and with what value.
  TdlgOptions& Open() {
    model = std::make_unique<TOptionsModel>(services);
    model->Load(records);
    TOptionsWindowServices window;
    window.Database = [this] { return dm.get(); };
    window.SendingProfiles = [] { return &SendingProfiles(); };
    window.RetrievalAccounts = [this] { return &services.accounts; };
    window.SetSendingRightsVisible = [this](bool Visible) { sendingRights << Visible; };
    window.ShowOtherSendingOptions = [this](int Recipients, bool) { otherOptions << Recipients; };
    dialog = std::make_unique<TdlgOptions>(*model, records, std::move(window));
    dialog->show();
    QApplication::processEvents();
    return *dialog;
  }
  template <class T>
  T* Child(const char* name) {
    T* c = dialog->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  void Show(TOptionsPage page) {
    dialog->SetActivePage(page);
    QApplication::processEvents();
  }
  // For the accepted case only: a refused OK fails here and prints the collected messages. Tests
  // that expect a refusal click the button themselves.
  void OK() {
    QTest::mouseClick(Child<QPushButton>("btnOK"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted) << messages.join("\n").toStdString();
  }

  TSendingPagesServices services;
  TSettingsRecords records;
  std::unique_ptr<TOptionsModel> model;
  std::unique_ptr<TdlgOptions> dialog;
  // One entry for each call, in order, so comparing the whole list also catches a repeated call.
  QList<bool> sendingRights;
  QList<int> otherOptions;
};

TEST_F(SendingPagesWindowTest, TheISPLimitsPageShowsAndStoresItsLimits) {
  records.CountRestriction.CountRestrictionEnabled = true;
  records.CountRestriction.CountRestrictionMaxRecipients = 500;
  // 1440 minutes are 24 * 60, exactly one day, so the page shows 1 and "day(s)" and not 24 hours.
  records.CountRestriction.CountRestrictionPerMinutes = 1440;
  // There is no separate on/off record: a delay above 0 shows the box checked, and unchecking it
  // stores 0.
  records.Delivery.StaggerDelay = 5;
  records.TimeRestriction.TimeRestrictionEnabled = true;
  // One digit for each row of the day list: the first five rows are checked, the last two are not.
  records.TimeRestriction.TimeRestrictionDays = "1111100";
  // The record says what is allowed and the box says what the limit includes, so false shows as
  // checked. The server exemption below is inverted in the same way.
  records.TimeRestriction.TimeRestrictionAllowAutomated = false;
  records.Flags.SmtpServerBoundByISPLimits = false;
  // Roles are set before Open(), so the page already shows the state that fits the chosen profile.
  SendingProfiles().SetRoleProfileID(kAdminRole, 303);
  Open();
  Show(TOptionsPage::ISPLimits);
  EXPECT_TRUE(Child<QCheckBox>("chkSendLimit")->isChecked());
  EXPECT_EQ(Child<QSpinBox>("spnSendLimit")->value(), 500);
  EXPECT_EQ(Child<QSpinBox>("spnSendLimitPeriod")->value(), 1);
  EXPECT_EQ(Child<QComboBox>("cmbSendLimitPeriod")->currentText(), "day(s)");
  EXPECT_TRUE(Child<QCheckBox>("chkStaggerSending")->isChecked());
  EXPECT_EQ(Child<QSpinBox>("spnStaggerDelay")->value(), 5);
  auto* days = Child<QListWidget>("cbxSendLimitTime");
  ASSERT_EQ(days->count(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(days->item(i)->checkState() == Qt::Checked, i < 5) << i;
  EXPECT_TRUE(Child<QCheckBox>("chkSendLimitIncludeAutomated")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>("chkServerNotBoundByLimits")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>("chkServerNotBoundByLimits")->isEnabled());  // no internal server chosen
  auto* throughput = Child<QLabel>("lblThroughput");
  EXPECT_TRUE(throughput->isVisible());
  EXPECT_TRUE(throughput->text().startsWith("Max Throughput: ")) << throughput->text().toStdString();
  SaveScreenshot(*dialog, "dlgOptions_ISPLimits.png");

  // No day checked: the label says so.
  for (int i = 0; i < 7; ++i) days->item(i)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(throughput->text(), "Max Throughput: Invalid Day Selection");
  // A single checked day makes the label valid again and gives the stored text "1000000".
  days->item(0)->setCheckState(Qt::Checked);
  // The count box off disables its controls; the label names the sending period.
  Child<QCheckBox>("chkSendLimit")->click();
  // The label changes as well: without a count limit there is no throughput to work out, so it
  // names the sending period.
  EXPECT_FALSE(Child<QSpinBox>("spnSendLimit")->isEnabled());
  EXPECT_FALSE(Child<QCheckBox>("chkStrictISPLimits")->isEnabled());
  EXPECT_TRUE(throughput->text().startsWith("Sending Period: ")) << throughput->text().toStdString();
  // The second click turns the limit on again, and its controls with it, before new values are
  // entered.
  Child<QCheckBox>("chkSendLimit")->click();
  Child<QSpinBox>("spnSendLimitPeriod")->setValue(2);
  Child<QComboBox>("cmbSendLimitPeriod")->setCurrentIndex(1);  // hours
  Child<QCheckBox>("chkStaggerSending")->click();
  Child<QCheckBox>("chkSendLimitIncludeAutomated")->click();
  Child<QTimeEdit>("dtpSendLimitTimeStart")->setTime(QTime(22, 0));
  OK();
  EXPECT_TRUE(records.CountRestriction.CountRestrictionEnabled);
  // The period is stored in minutes again: 2 hours * 60 = 120.
  EXPECT_EQ(records.CountRestriction.CountRestrictionPerMinutes, 120);
  EXPECT_EQ(records.Delivery.StaggerDelay, 0);
  EXPECT_EQ(records.TimeRestriction.TimeRestrictionDays, "1000000");
  EXPECT_TRUE(records.TimeRestriction.TimeRestrictionAllowAutomated);
  // The time is stored as a fraction of a day, so 22:00 becomes 22 / 24, about 0.9167. The
  // comparison allows for rounding.
  EXPECT_NEAR(records.TimeRestriction.TimeRestrictionStartTime, 22.0 / 24, 1e-9);
  // The exemption box was disabled throughout, and OK still leaves its record as it was.
  EXPECT_FALSE(records.Flags.SmtpServerBoundByISPLimits);
}

TEST_F(SendingPagesWindowTest, StaggeringIsRefusedForSmtpWithSeveralThreads) {
  // 101 is the SMTP profile with three threads. Profile 303 has the same thread count, yet in the
  // test above its staggering box could be clicked, so it takes both the method and the threads to
  // disable it.
  SendingProfiles().SetRoleProfileID(kAdminRole, 101);
  Open();
  Show(TOptionsPage::ISPLimits);
  EXPECT_FALSE(Child<QCheckBox>("chkStaggerSending")->isEnabled());
  EXPECT_FALSE(Child<QLabel>("lblStaggerDelay")->isEnabled());
}

TEST_F(SendingPagesWindowTest, TheSendingEmailPageStoresRecipientsSummaryAndRoleProfiles) {
  // One recipient for each message selects the single-recipient button, which leaves the count and
  // the To address disabled.
  records.Delivery.MessageRecipientCount = 1;
  // 0 is shown as 30, and OK stores the 30, although the test never touches this field.
  records.Delivery.AutoIndividualizeMaxRecipientCount = 0;
  records.Delivery.DisplaySendingSummary = 1;
  SendingProfiles().SetRoleProfileID(kAdminRole, 101);
  Open();
  Show(TOptionsPage::Sending);
  EXPECT_TRUE(Child<QRadioButton>("rdbEmailSingleRecipients")->isChecked());
  EXPECT_FALSE(Child<QSpinBox>("spnEmailMultipleRecipientsCount")->isEnabled());
  EXPECT_FALSE(Child<QComboBox>("cmbToAddress")->isEnabled());
  EXPECT_EQ(Child<QSpinBox>("spnAutoIndividualizeMaxRecipientCount")->value(), 30);
  EXPECT_EQ(Child<QComboBox>("cmbDisplaySendingSummary_")->currentText(), "If an error occurred");
  // There is nowhere to send a summary yet; entering an address below enables this combo.
  EXPECT_FALSE(Child<QComboBox>("cmbSendingSummaryAttach")->isEnabled());
  auto* admin = Child<QComboBox>("cmbAdminSendingProfile");
  EXPECT_EQ(admin->currentText(), "Main server");
  EXPECT_FALSE(Child<QCheckBox>("chkAutomatedSendMethodEnabled")->isChecked());
  EXPECT_FALSE(Child<QComboBox>("cmbAutomatedSendingProfile")->isEnabled());
  SaveScreenshot(*dialog, "dlgOptions_Sending.png");

  Child<QRadioButton>("rdbEmailMultipleRecipients")->setChecked(true);
  EXPECT_TRUE(Child<QComboBox>("cmbToAddress")->isEnabled());
  Child<QSpinBox>("spnEmailMultipleRecipientsCount")->setValue(75);
  Child<QLineEdit>("edtEmailSendingSummary")->setText("boss@example.com");
  EXPECT_TRUE(Child<QComboBox>("cmbSendingSummaryAttach")->isEnabled());
  Child<QComboBox>("cmbSendingSummaryAttach")->setCurrentIndex(2);
  // The internal server chosen for automated mail frees the server exemption.
  Child<QCheckBox>("chkAutomatedSendMethodEnabled")->click();
  auto* automated = Child<QComboBox>("cmbAutomatedSendingProfile");
  EXPECT_TRUE(automated->isEnabled());
  // Picked by its text, so the test doesn't rely on the position of profile 202 in the list.
  automated->setCurrentIndex(automated->findText("Own server"));
  // "New Sending Profile..." creates one and selects it.
  SetEditSendingProfileHook([](TSendingProfile& p, bool) {
    p.ProfileName = "Fresh";
    p.SendingMethod = 8;
    return true;
  });
  admin->setCurrentIndex(admin->findText("New Sending Profile..."));
  EXPECT_EQ(admin->currentText(), "Fresh");
  // The list has grown by one entry, and the other combo must still keep its own choice.
  EXPECT_EQ(automated->currentText(), "Own server");
  // The ID of the new profile isn't known beforehand, so it is read from the combo for the check
  // after OK.
  const int fresh = GetSelectedSendingProfileIDInCombo(admin);
  Show(TOptionsPage::ISPLimits);
  Child<QCheckBox>("chkSendLimit")->click();
  // Nothing has been stored yet, so this page follows the profile picked on the other page and not
  // the saved roles.
  EXPECT_TRUE(Child<QCheckBox>("chkServerNotBoundByLimits")->isEnabled());

  // Other Sending Options sees the window's recipients per message.
  Show(TOptionsPage::Sending);
  QTest::mouseClick(Child<QPushButton>("btnOtherSendingOptions"), Qt::LeftButton);
  // 75 is the value in the window; the record still holds 1 at this point.
  EXPECT_EQ(otherOptions, QList<int>{75});
  OK();
  EXPECT_EQ(records.Delivery.MessageRecipientCount, 75);
  EXPECT_EQ(records.Delivery.AutoIndividualizeMaxRecipientCount, 30);
  EXPECT_EQ(records.Delivery.EmailSendingSummary, "boss@example.com");
  EXPECT_EQ(records.Delivery.EmailSendingSummaryAttachments, 2);
  EXPECT_EQ(records.Delivery.DisplaySendingSummary, 1);
  // The two IDs are compared only if the result says that roles were chosen at all.
  ASSERT_TRUE(services.last.ProfileRolesChosen);
  EXPECT_EQ(services.last.AdminProfileID, fresh);
  EXPECT_EQ(services.last.AutomatedProfileID, 202);
}

TEST_F(SendingPagesWindowTest, TheMemberSendingPageFollowsItsChoicesAndStoresThem) {
  records.MemberSending.AllowMemberSending = false;
  records.MemberSending.ForwardingRights = 3;
  records.MemberSending.ForwardingAddresses = "*@example.com";
  // 0 stands for "All messages in folder", which the account choice below rules out. The page
  // shows the subject button in its place, and OK stores that as 1.
  records.MemberSending.MemberMessageDetermination = 0;
  Open();
  Show(TOptionsPage::MemberSending);
  auto* allow = Child<QCheckBox>("chkMemberSendingEnabled");
  EXPECT_FALSE(allow->isChecked());
  EXPECT_FALSE(Child<QComboBox>("cmbMemberForwardingRights")->isEnabled());
  allow->click();
  // Reported at the click, before OK, and exactly once.
  EXPECT_EQ(sendingRights, QList<bool>{true});
  EXPECT_TRUE(Child<QComboBox>("cmbMemberForwardingRights")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>("edtMemberSendingAddresses")->text(), "*@example.com");
  EXPECT_TRUE(Child<QLineEdit>("edtMemberSendingAddresses")->isEnabled());
  // "All Accounts" cannot keep "All messages in folder".
  EXPECT_EQ(Child<QComboBox>("cmbMemberSendingAccount")->currentText(), "All Accounts");
  EXPECT_TRUE(Child<QRadioButton>("rdbUMDSubject")->isChecked());
  EXPECT_FALSE(Child<QRadioButton>("rdbUMDForwardAll")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>("edtMemberSendingAccount")->text(), "None");
  // "Only members of specific groups" puts the group in the addresses' place.
  Child<QComboBox>("cmbMemberForwardingRights")->setCurrentIndex(4);
  EXPECT_TRUE(Child<QLineEdit>("edtMemberSendingAddresses")->isHidden());
  // isHidden() asks for the widget's own state, while isVisible() would also depend on its parents
  // being shown.
  EXPECT_FALSE(Child<TXjvCheckTreeViewComboBox>("cmbMemberSendingGroup")->isHidden());
  EXPECT_EQ(Child<TXjvCheckTreeViewComboBox>("cmbMemberSendingGroup")->Text(), "Club");
  // Going back brings the address field into view again. 2 is also the value expected in the
  // record, since rights are stored by index.
  Child<QComboBox>("cmbMemberForwardingRights")->setCurrentIndex(2);
  EXPECT_FALSE(Child<QLineEdit>("edtMemberSendingAddresses")->isHidden());
  Child<QComboBox>("cmbMemberSendGroup")->setCurrentIndex(2);
  // The record ends up false after one click, so the box started out checked.
  Child<QCheckBox>("chkMembersDontSendByDefault")->click();
  SaveScreenshot(*dialog, "dlgOptions_MemberSending.png");
  OK();
  EXPECT_TRUE(records.MemberSending.AllowMemberSending);
  EXPECT_EQ(records.MemberSending.ForwardingRights, 2);
  EXPECT_EQ(records.MemberSending.MemberMessageDetermination, 1);
  EXPECT_EQ(records.MemberSending.ForwardingGroup, 2);
  EXPECT_FALSE(records.MemberSending.DefaultNoMemberSending);
  EXPECT_TRUE(records.MemberSending.MemberSendingDefaultGroup.isEmpty());
}

// Runs the advanced dialog without the options window around it: the values go in by reference,
// are left alone by a refused OK and hold the new settings after an accepted one.
TEST_F(SendingPagesWindowTest, AdvancedOptionsStoreTheSenderHeaderAndFooter) {
  SendingProfiles().SetRoleProfileID(kForwardingRole, 101);  // SMTP: a custom sender is possible
  TMemberSendingPageValues values;
  // One-letter codes stand for the fixed choices: "s" shows as "Message Sender's Address" and "G"
  // as "Name of Group". Any custom address is stored as its own text.
  values.Advanced.ForwardedMessageSenderEmailOption = "s";
  values.Advanced.ForwardedMessageSenderNameOption = "G";
  values.Advanced.HeaderText = {"*** Member's Message ****"};
  values.Advanced.FooterText = {"Bye"};
  // 0x81 is binary 1000 0001. Without the top bit 1 is left, so the combo stands at index 1, and
  // OK stores 1 and not 0x81.
  values.Moderation = 0x81;  // the top bit is ignored
  TMemberSendingDialogServices s;
  s.SendingProfiles = [] { return &SendingProfiles(); };
  s.Database = [this] { return dm.get(); };
  TdlgOptionsMemberSending d(values, s);
  d.show();
  QApplication::processEvents();
  auto* address = d.findChild<QComboBox*>("cmbSenderAddress");
  auto* name = d.findChild<QComboBox*>("cmbSenderName");
  ASSERT_TRUE(address && name);
  EXPECT_TRUE(address->isEnabled());
  EXPECT_EQ(address->currentText(), "Message Sender's Address");
  EXPECT_EQ(name->currentText(), "Name of Group");
  EXPECT_EQ(d.findChild<QComboBox*>("cmbMemberSendingModeration")->currentIndex(), 1);
  EXPECT_TRUE(d.findChild<QLabel*>("lblSenderExample")->text().contains("sender@example.org"))
      << d.findChild<QLabel*>("lblSenderExample")->text().toStdString();
  SaveScreenshot(d, "dlgOptionsMemberSending.png");

  // Index 2 is the custom address entry, which takes its text from the edit field.
  address->setCurrentIndex(2);
  auto* custom = d.findChild<QLineEdit*>("edtSenderAddress");
  // Nothing stands before the @, so the example label reports it at once, and OK then refuses it
  // with a message and stays open.
  custom->setText("@x");
  EXPECT_EQ(d.findChild<QLabel*>("lblSenderExample")->text(), "Invalid values specified");
  QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(messages.last(),
            "You have specified the custom email option, but have not specified a valid e-mail address.");
  // The address check has to accept the group placeholder before the @, and the text is stored
  // with the placeholder still in it.
  custom->setText("%GROUP%@example.org");
  // Each line of the editor becomes an entry of the stored list, so this text gives two.
  d.findChild<QPlainTextEdit*>("memMembersMessageFooter_Plain")->setPlainText("Sent by the list\nSecond line");
  d.findChild<QPlainTextEdit*>("memMembersMessageHeader_Plain")->clear();
  QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(values.Advanced.ForwardedMessageSenderEmailOption, "%GROUP%@example.org");
  EXPECT_EQ(values.Advanced.ForwardedMessageSenderNameOption, "G");
  EXPECT_EQ(values.Advanced.FooterText, (QStringList{"Sent by the list", "Second line"}));
  // The flag follows from the texts and not from a box of its own: an empty header turns it off,
  // while the footer that has text stays on.
  EXPECT_FALSE(values.Advanced.AddMembersMessageHeader);  // both header texts empty
  EXPECT_TRUE(values.Advanced.AddMembersMessageFooter);
  EXPECT_EQ(values.Moderation, 1);
}

TEST_F(SendingPagesWindowTest, ADefaultSoftwareForwardingProfileStoresTheDefaultSenderTwice) {
  // Reads the file that SetUp wrote and changes one key of profile 303, which keeps its ID and
  // name. This has to be done before the dialog is built.
  TMemIniFile ini(SendingProfiles().FileName);
  ini.WriteString(SendingProfileSectionName(3), "SendingMethod", "1");
  ini.UpdateFile();
  SendingProfiles().SetRoleProfileID(kForwardingRole, 303);
  TMemberSendingPageValues values;
  // A custom address and the name code "S" are set on purpose, to show that this profile overrides
  // both.
  values.Advanced.ForwardedMessageSenderEmailOption = "owner@example.org";
  values.Advanced.ForwardedMessageSenderNameOption = "S";
  TMemberSendingDialogServices s;
  s.SendingProfiles = [] { return &SendingProfiles(); };
  TdlgOptionsMemberSending d(values, s);
  d.show();
  QApplication::processEvents();
  // The choice is locked to the defaults, since this kind of profile has no custom sender.
  EXPECT_FALSE(d.findChild<QComboBox*>("cmbSenderAddress")->isEnabled());
  EXPECT_EQ(d.findChild<QComboBox*>("cmbSenderAddress")->currentText(), "Default (Admin) Address");
  EXPECT_EQ(d.findChild<QComboBox*>("cmbSenderName")->currentText(), "Default (Admin) Name");
  QTest::mouseClick(d.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
  EXPECT_EQ(values.Advanced.ForwardedMessageSenderEmailOption, "D");
  EXPECT_EQ(values.Advanced.ForwardedMessageSenderNameOption, "D");
}

TEST_F(SendingPagesWindowTest, TheWarningBoxTestsTheMemberAccountBeforeTheTemplateEditorOpens) {
  const QString same =
      "Warning messages cannot be sent when using the same account for member's messages and mailing list retrieval.";
  const QString keeps =
      "Warning messages cannot be sent unless you enable the account option to delete or move unknown messages.";
  // Each row varies one condition of the member account: whether it is enabled, whether its host
  // differs from the list account's, and what it does with unknown messages.
  struct Case {
    const char* name;
    bool enabled;
    const char* host;
    int unknownAction;
    QString message;  // empty: the editor opens and the box stays checked
  };
  // A disabled member account gets the same message as a shared one, even though its host differs.
  // Action 0 keeps unknown messages and is refused; in the last row action 2 passes on an enabled
  // account with its own host.
  const Case cases[] = {
      {"disabled", false, "members.example.com", 1, same},
      {"same source", true, "pop.example.com", 1, same},
      {"keeps unknown", true, "members.example.com", 0, keeps},
      {"moves unknown", true, "members.example.com", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new list for each row, so no account from the row before can affect the check.
    TRetrievalAccounts accounts;
    TRetrievalAccount list;
    list.AccountType = kPopAccount;
    list.Pop.Host = "pop.example.com";
    list.Pop.Username = "list";
    list.ID = 1;
    accounts.Add(list);
    // A reference into the list, so the settings below take effect without an Add().
    TRetrievalAccount& member = accounts.MemberSendingAccount;
    // The IDs differ in every row, so the "same source" row can only be recognized by the
    // account's settings.
    member.ID = 99;
    member.AccountType = kPopAccount;
    // Copies the whole login, then changes only the host. With "pop.example.com" the two accounts
    // are identical; with "members.example.com" they differ in the host alone.
    member.Pop = list.Pop;
    member.Pop.Host = c.host;
    member.Enabled = c.enabled;
    member.UnknownMessageAction = c.unknownAction;
    TMemberSendingPageValues values;
    values.AllowMemberSending = true;
    int editorOpened = 0;
    TMemberSendingDialogServices s;
    s.RetrievalAccounts = [&accounts] { return &accounts; };
    // Only counts the call, so the test can tell that the editor opened once, or not at all after
    // a refusal.
    s.EditUnforwardableMessage = [&editorOpened] { ++editorOpened; };
    TdlgOptionsMemberSending d(values, s);
    d.show();
    QApplication::processEvents();
    // The list belongs to the fixture and would otherwise still hold the message of the previous
    // row.
    messages.clear();
    auto* box = d.findChild<QCheckBox*>("chkSendWarningMessage");
    box->click();
    EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    // A refused click must leave the box unchecked again, not just show the message.
    EXPECT_EQ(box->isChecked(), c.message.isEmpty());
    EXPECT_EQ(editorOpened, c.message.isEmpty() ? 1 : 0);
    // The edit button follows the box: it is enabled only where the warning was accepted.
    EXPECT_EQ(d.findChild<QPushButton*>("btnEditWarningMessage")->isEnabled(), c.message.isEmpty());
  }
}

}  // namespace
}  // namespace qvt::test
