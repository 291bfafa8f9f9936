/*
 * Works through the options window's pages for incoming mail, commands, blocking, automatic mail,
 * opt-in and delivery failures, using the member database fixture and real files. A test fills the
 * records first, then calls Open, which loads them into a model, connects the window's services
 * and shows it. Nested dialogs are answered by handlers registered before the click that opens
 * them. Two kinds of change are told apart: accounts, the blocked table and remote administration
 * take effect at once and survive Cancel, while the other settings reach records and files only
 * when OK leads to CommitOptions.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <optional>

#include "dialogs/AddressDataFolder.h"
#include "dialogs/options/OptionsModel.h"
#include "testsupport/DialogTestSupport.h"
#include "foundation/IniFile.h"
#include "foundation/ListOptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/SettingsFolder.h"
#include "foundation/TextFiles.h"
#include "gui/dialogs/CountryList.h"
#include "gui/dialogs/dlgEditCountries.h"
#include "gui/dialogs/dlgEditEntries.h"
#include "gui/dialogs/options/dlgOptions.h"
#include "gui/incoming/dlgRemoteAdmin.h"
#include "gui/incoming/dlgRetrievalAccountEdit.h"
#include "gui/incoming/fraPOPSettings.h"
#include "incoming/RetrievalAccounts.h"
#include "gui/memberdb/BlockedListAutoImport.h"
#include "memberdb/BlockedListEntries.h"
#include "memberdb/tests/MemberListFixture.h"
#include "messages/automated/AckStrings.h"

namespace qvt::test {
namespace {

// The program around the window: the commit writes the option objects the
// pages fill into the settings folder, as the program's save does.
class TPagesTestServices : public TOptionsServices {
public:
  void SetEmailSoftware(int) override {}
  bool CheckGroupText(QString&, bool, bool) override { return true; }
  bool FailureCopyAddressValid(const QString& Address) override { return IsValidEmailFormat(Address); }
  void CommitOptions(const TOptionsStoreResult& Result) override {
    TMemIniFile ini(GetSettingsIniFilename());
    const TSettingsRecords& r = Result.Records;
    // The chain stops at the first failure, so saved is true only if all three groups were
    // written. Other groups are not written here; tests look for those in the records.
    saved = SaveOptions(ini, r.Commands) && SaveOptions(ini, r.Blocking) && SaveOptions(ini, r.Bounce);
    ini.UpdateFile();
    ++commits;
  }
  bool saved = false;
  int commits = 0;
};

class MailProcessingPagesTest : public MemberListTest {
protected:
  // The base class comes first because it provides dm. The message hooks follow it so that they
  // replace the base's own, and the accounts path is taken once the database settings are in
  // place.
  void SetUp() override {
    MemberListTest::SetUp();
    answers.emplace();
    dm->DatabaseOpen = true;  // its tables are open
    SetDatabaseSettings(Folder() + "/", true);
    records.Flags.EmailSoftware = 5;
    records.Database.DefaultGroup = "General";
    accountsFile = SettingsFolderPath("RetrievalAccounts.ini");
  }
  // Undoes SetUp in reverse. The dialog goes before the model it was built on, the process-wide
  // folder, country list and database settings are reset for the next test, and the message hooks
  // are released before the base class cleans up.
  void TearDown() override {
    dialog.reset();
    model.reset();
    SetAddressDataFolder(QString());
    ResetCountryList();
    SetDatabaseSettings(QString(), false);
    answers.reset();
    MemberListTest::TearDown();
  }
  // May be called again within a test: the old window is destroyed before its model is replaced,
  // and the new model is loaded from records. Widget pointers and the returned reference from an
  // earlier call are invalid afterwards.
  TdlgOptions& Open(std::function<void(TOptionsWindowServices&)> Extra = {}) {
    dialog.reset();
    model = std::make_unique<TOptionsModel>(services);
    model->Load(records);
    TOptionsWindowServices window;
    window.Database = [this] { return dm.get(); };
    window.RetrievalAccounts = [this] { return &accounts; };
    window.SaveRetrievalAccounts = [this] { EXPECT_TRUE(accounts.SaveToFile(accountsFile)); };
    window.BlockedAddressesSummary = [this] { return GetBlockedAddressesSummary(*dm); };
    // Does nothing, so a test can change the blocked table itself and then click the button just
    // to make the page refresh.
    window.EditBlockedAddresses = [] {};
    window.FindBlockedAddresses = [this](const QStringList& Texts) { checkedTexts << Texts; };
    // Works directly on the fixture's records and bypasses the model, which is why these settings
    // outlive a cancelled options window. The dialog is looked up when the service runs, as it
    // does not exist yet while the services are being set.
    window.EditRemoteAdminSettings = [this] {
      EditRemoteAdminSettings(*dm, records.RemoteAdmin, records.RemoteAdminAddresses, dialog.get());
    };
    // The file dialog answers with chosenFile; clearing and importing are the real routines.
    window.BrowseForBlockingFile = [this](QString& FileName) {
      // An empty chosenFile plays the part of a cancelled file dialog.
      FileName = chosenFile;
      return !chosenFile.isEmpty();
    };
    window.ClearLastBlockingImport = [this] { dm->DatabaseProperties.LastAutoImportBlocking = 0; };
    window.ImportBlockingFile = [this](const QString& FileName) { AutoImportBlockingFile(*dm, FileName, false); };
    // Notes each requested index, so tests can tell which image a page asked for without comparing
    // pixels. The filled pixmap makes the icon non-null, which the tab icon check relies on.
    window.SmallImage = [this](int Index) {
      images << Index;
      QPixmap p(16, 16);
      p.fill(Qt::red);
      return QIcon(p);
    };
    // Runs last, so a caller can replace any service set above.
    if (Extra) Extra(window);
    dialog = std::make_unique<TdlgOptions>(*model, records, std::move(window));
    dialog->show();
    QApplication::processEvents();
    return *dialog;
  }
  template <class T>
  T* Child(const char* name) {
    // A missing name is recorded as a failure but null is still returned, so the name has to exist
    // in the window.
    T* c = dialog->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Needed before any isVisible check, since widgets on a tab that is not current count as hidden.
  void Show(TOptionsPage Page) {
    dialog->SetActivePage(Page);
    QApplication::processEvents();
  }
  void Shot(TOptionsPage Page, const char* Name) {
    Show(Page);
    SaveScreenshot(*dialog, Name);
  }
  // Answers the next entry editor with Lines and OK.
  static void AnswerEntries(const QString& Lines) {
    // Serves one editor only, so it is called again before each click. Lines is captured by value
    // because the handler runs after this function has returned.
    WhenShown<TdlgEditEntries>([Lines](TdlgEditEntries& d) {
      d.findChild<QPlainTextEdit*>("memItems")->setPlainText(Lines);
      d.findChild<QPushButton*>("btnOK")->click();
    });
  }
  // Loads the file into a fresh list, so the result shows what was written and not what the
  // fixture holds in memory. Disabled accounts get " (off)" appended.
  QStringList AccountNamesOnDisk() {
    TRetrievalAccounts read;
    EXPECT_TRUE(read.LoadFromFile(accountsFile));
    QStringList names;
    for (int i = 0; i < read.Count(); ++i)
      names << read.GetAccount(i).GetName() + (read.IsEnabled(i) ? "" : " (off)");
    return names;
  }

  TPagesTestServices services;
  TSettingsRecords records;
  TRetrievalAccounts accounts;
  QString accountsFile;
  std::unique_ptr<TOptionsModel> model;
  std::unique_ptr<TdlgOptions> dialog;
  QStringList checkedTexts;
  QString chosenFile;
  QList<int> images;
  std::optional<MessageAnswers> answers;  // after the fixture's own hooks
};

// Clear comes first so that fields not set here have defined values. The password contains
// "secret", the word the list texts are later searched for.
TRetrievalAccount PopAccount(const QString& Host) {
  TRetrievalAccount a;
  a.Clear();
  a.ID = 7;
  a.AccountType = kPopAccount;
  a.Pop.Host = Host;
  a.Pop.Username = "owner";
  a.Pop.Password = "first-secret";
  a.Enabled = true;
  return a;
}

TEST_F(MailProcessingPagesTest, AccountsAreAddedTickedMovedAndRemovedAtOnce) {
  accounts.Add(PopAccount("first.example"));
  Open();
  Show(TOptionsPage::EmailProcessing);
  auto* list = Child<QListWidget>("cbxRetrievalAccounts");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Pop Account on first.example (owner)");
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  EXPECT_FALSE(Child<QPushButton>("btnEditAccount")->isEnabled()) << "nothing selected yet";

  // Add: the wizard makes a POP account; it becomes the last, selected item.
  WhenShown<TdlgRetrievalAccountEdit>([](TdlgRetrievalAccountEdit& w) {
    // Walks the wizard through its own methods: choose POP, go on, fill in the server settings, go
    // on, finish. The handler must be registered before the Add button is clicked, as that click
    // returns only after the wizard closes.
    w.rdbremPOP->setChecked(true);
    w.btnNextClick();
    TPopSettings pop;
    pop.Host = "127.0.0.1";
    pop.Username = "lists";
    pop.Password = "never-shown";
    pop.Port = 110;
    w.POPSettings->SetSettings(pop);
    w.btnNextClick();
    w.btnFinishClick();
  });
  Child<QPushButton>("btnAddAccount")->click();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(list->item(1)->text(), "Pop Account on 127.0.0.1 (lists)");
  for (int i = 0; i < list->count(); ++i) {
    EXPECT_FALSE(list->item(i)->text().contains("secret")) << "no password drawn";
    EXPECT_FALSE(list->item(i)->text().contains("never-shown"));
  }
  Shot(TOptionsPage::EmailProcessing, "dlgOptions_EmailProcessing.png");
  EXPECT_TRUE(Child<QPushButton>("btnAccountUp")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>("btnAccountDown")->isEnabled()) << "the last item";

  // Tick off the first, move the new one up.
  list->item(0)->setCheckState(Qt::Unchecked);
  // The account list itself has changed already, without OK.
  EXPECT_FALSE(accounts.IsEnabled(0));
  Child<QPushButton>("btnAccountUp")->click();
  // The selection moves with the account, from row 1 to row 0, so a further click would act on the
  // same account.
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(accounts.GetAccount(0).Pop.Host, "127.0.0.1");
  EXPECT_FALSE(Child<QPushButton>("btnAccountUp")->isEnabled()) << "the first item";

  // Remove: No keeps it, Yes deletes it.
  answers->answers = {TMessageAnswer::No};
  Child<QPushButton>("btnRemoveAccount")->click();
  EXPECT_EQ(answers->texts.value(0), "Are you sure you want to delete the account, \"Pop Account on 127.0.0.1\"?");
  EXPECT_EQ(accounts.Count(), 2);
  answers->answers = {TMessageAnswer::Yes};
  Child<QPushButton>("btnRemoveAccount")->click();
  EXPECT_EQ(accounts.Count(), 1);
  EXPECT_EQ(list->count(), 1);

  // Account edits survive Cancel: the file holds them.
  dialog->reject();
  // One account was removed and the other ticked off, and both changes are in the file although
  // the window was cancelled and nothing was committed.
  EXPECT_EQ(AccountNamesOnDisk(), QStringList{"Pop Account on first.example (off)"});
  EXPECT_EQ(services.commits, 0);

  // And OK keeps them too.
  Open();
  Show(TOptionsPage::EmailProcessing);
  // The second Open destroyed the earlier window, so the list has to be fetched again.
  list = Child<QListWidget>("cbxRetrievalAccounts");
  list->item(0)->setCheckState(Qt::Checked);
  Child<QPushButton>("btnOK")->click();
  EXPECT_EQ(services.commits, 1);
  EXPECT_EQ(AccountNamesOnDisk(), QStringList{"Pop Account on first.example"});
}

TEST_F(MailProcessingPagesTest, AWordListIsEditedInTheWindowAndWrittenOnlyOnOK) {
  records.Commands.SubscribeWords.Assign({"JOIN"});
  const QString file = SettingsFolderPath("Addstr.txt");
  // The file starts out equal to the record, so a write on Cancel would show up as a difference.
  ASSERT_TRUE(WriteTextLines(file, {"JOIN"}));
  Open();
  Show(TOptionsPage::Synonym);
  auto* summary = Child<QLineEdit>("edtShowSubSyns");
  EXPECT_EQ(summary->text(), "JOIN");
  // The editor's flags make the words upper case with blanks as underscores
  // (after its question).
  answers->answers = {TMessageAnswer::OK};
  AnswerEntries("sign up\njoin");
  Child<QPushButton>("btnEditSubSyns")->click();
  // "sign up" and "join" come back as JOIN,SIGN_UP: upper case, the blank turned into an
  // underscore, and sorted, since "join" was entered last.
  EXPECT_EQ(summary->text(), "JOIN,SIGN_UP");
  Shot(TOptionsPage::Synonym, "dlgOptions_Commands.png");
  dialog->reject();
  EXPECT_EQ(ReadTextLines(file), QStringList{"JOIN"}) << "Cancel writes nothing";

  Open();
  Show(TOptionsPage::Synonym);
  answers->answers = {TMessageAnswer::OK};
  AnswerEntries("sign up\njoin");
  Child<QPushButton>("btnEditSubSyns")->click();
  AnswerEntries("Please");
  // Emits the label's signal directly, which saves finding the link's position for a mouse click.
  Child<QLabel>("lblEditIgnoreWords")->linkActivated("#");
  Child<QPushButton>("btnOK")->click();
  ASSERT_EQ(services.commits, 1);
  EXPECT_TRUE(services.saved);
  EXPECT_EQ(ReadTextLines(file), QStringList({"JOIN", "SIGN_UP"}));
  // Ignored words go the other way and become lower case: "Please" is stored as "please".
  EXPECT_EQ(ReadTextLines(SettingsFolderPath("IgnoreWords.txt")), QStringList{"please"});
}

TEST_F(MailProcessingPagesTest, TheExceptionsQuestionComesOnlyForAListWithEntries) {
  records.Blocking.BlockedAddresses.Assign({"spam"});
  Open();
  Show(TOptionsPage::Exception);
  auto* summary = Child<QLineEdit>("edtBlockedText");
  EXPECT_EQ(summary->text(), "spam");
  // Emptying the list is a change too, but with no entries left there is nothing to look for among
  // the addresses, so no question follows.
  AnswerEntries("");
  Child<QPushButton>("btnEditBlockedText")->click();
  EXPECT_EQ(summary->text(), "");
  EXPECT_TRUE(answers->texts.isEmpty()) << "no question for an empty list";
  answers->answers = {TMessageAnswer::Yes};
  AnswerEntries("Junk\nfake");
  Child<QPushButton>("btnEditBlockedText")->click();
  ASSERT_EQ(answers->texts.size(), 1);
  EXPECT_TRUE(answers->texts[0].startsWith("You have changed your exceptions list."));
  // Yes hands the new entries to the search service in their stored form: "Junk" and "fake" arrive
  // in lower case and sorted.
  EXPECT_EQ(checkedTexts, QStringList({"fake", "junk"}));
}

TEST_F(MailProcessingPagesTest, BlockedCountriesArePickedAndWrittenOnOK) {
  QDir(Folder()).mkpath("data");
  ASSERT_TRUE(WriteTextLines(Folder() + "/data/Countries.ddt", {"France", "Germany", "Japan"}));
  SetAddressDataFolder(Folder() + "/data/");
  // A country list kept from before would not hold the three names just written, so it is reset
  // once the folder is set.
  ResetCountryList();
  records.Blocking.BlockedCountries.Assign({"Germany"});
  // A file name that is not empty is what makes the import box checked.
  records.Blocking.AutoImportBlockingFilename = "/data/global.txt";
  Open();
  Show(TOptionsPage::Exception);
  // An empty blocked table: the import box is disabled yet stays checked.
  EXPECT_EQ(Child<QLineEdit>("edtBlockedAddresses")->text(), "");
  EXPECT_FALSE(Child<QCheckBox>("chkAutoImportBlocking")->isEnabled());
  EXPECT_TRUE(Child<QCheckBox>("chkAutoImportBlocking")->isChecked());
  EXPECT_FALSE(Child<QWidget>("btnSelectAutoImport")->isEnabled());
  // The table changes at once (here beside the editor); its summary and the box follow.
  ASSERT_TRUE(AddItemToBlockedList(*dm, "*@spam.example", true, true));
  Child<QPushButton>("btnEditBlockedAddresses")->click();
  EXPECT_EQ(Child<QLineEdit>("edtBlockedAddresses")->text(), "*@spam.example");
  EXPECT_TRUE(Child<QCheckBox>("chkAutoImportBlocking")->isEnabled());
  EXPECT_TRUE(Child<QWidget>("btnSelectAutoImport")->isEnabled());
  // "Select...": the remembered import date is cleared and Yes imports the file now.
  chosenFile = Folder() + "/global.txt";
  ASSERT_TRUE(WriteTextLines(chosenFile, {"*@junk.example"}));
  // Any value other than zero will do; it makes the clearing visible below.
  dm->DatabaseProperties.LastAutoImportBlocking = 46000;
  // No declines only the immediate import. The file name is still taken over and the date still
  // cleared, while the blocked table stays as it was.
  answers->answers = {TMessageAnswer::No};
  Child<QPushButton>("btnSelectAutoImport")->click();
  EXPECT_EQ(answers->texts.value(0), "Do you want to import blocked addresses from this file now?");
  EXPECT_EQ(Child<QLineEdit>("edtAutoImportFile")->text(), chosenFile);
  EXPECT_EQ(dm->DatabaseProperties.LastAutoImportBlocking, 0) << "the next daily run imports it";
  EXPECT_EQ(Child<QLineEdit>("edtBlockedAddresses")->text(), "*@spam.example");
  answers->answers = {TMessageAnswer::Yes};
  Child<QPushButton>("btnSelectAutoImport")->click();
  // The import adds to the table and does not replace it; the summary lists both patterns in
  // alphabetical order.
  EXPECT_EQ(Child<QLineEdit>("edtBlockedAddresses")->text(), "*@junk.example, *@spam.example");
  EXPECT_EQ(Child<QLineEdit>("edtCountryBlock")->text(), "Germany");
  WhenShown<TdlgEditCountries>([](TdlgEditCountries& d) {
    auto* list = d.findChild<QListWidget*>("clbCountries");
    list->findItems("Japan", Qt::MatchExactly).value(0)->setCheckState(Qt::Checked);
    d.findChild<QPushButton*>("btnOK")->click();
  });
  Child<QPushButton>("btnEditCountryBlock")->click();
  EXPECT_EQ(Child<QLineEdit>("edtCountryBlock")->text(), "Germany, Japan");
  // The blocking options box shows only with subscribe acknowledgements.
  EXPECT_FALSE(Child<QWidget>("grpBlockingOptions")->isVisible());
  Shot(TOptionsPage::Exception, "dlgOptions_Blocking.png");
  Child<QPushButton>("btnOK")->click();
  ASSERT_EQ(services.commits, 1);
  EXPECT_EQ(ReadTextLines(SettingsFolderPath("BlockedCountries.txt")), QStringList({"Germany", "Japan"}));
  // OK also stores the file chosen in the window, replacing the name the record started with.
  EXPECT_EQ(records.Blocking.AutoImportBlockingFilename, chosenFile);
}

// The window is opened from the commands page and closed with its own OK, after which the options
// window is cancelled. Password and copy address remain in the records, but the permission stays
// off although its box was ticked.
TEST_F(MailProcessingPagesTest, RemoteAdminCommandsOpensItsWindowWhoseSettingsSurviveCancel) {
  Open();
  Show(TOptionsPage::Synonym);
  WhenShown<TdlgRemoteAdmin>([](TdlgRemoteAdmin& d) {
    d.findChild<QCheckBox*>("chkRemoteAdminCommands")->setChecked(true);
    QTest::keyClicks(d.findChild<QLineEdit*>("edtRACPassword"), "Secret1");
    QTest::keyClicks(d.findChild<QLineEdit*>("edtRACCcAddress"), "copies@example.com");
    d.findChild<QPushButton*>("btnOK")->click();
  });
  Child<QPushButton>("btnRemoteAdmin")->click();
  EXPECT_EQ(answers->texts, QStringList());
  dialog->reject();
  EXPECT_FALSE(records.RemoteAdmin.AllowRemoteAdminCommands) << "no address or group permitted yet";
  EXPECT_EQ(records.RemoteAdmin.RemoteAdminCommandsPassword, "Secret1");
  EXPECT_EQ(records.RemoteAdmin.RemoteAdminCommandsCcAddress, "copies@example.com");
}

// The fixture's software setting is not Outlook, so the button shows one message and returns. Had
// a task list opened, it would still be the active modal window.
TEST_F(MailProcessingPagesTest, FolderProcessingTasksWithAnotherSoftwareOnlyInforms) {
  Open();
  Show(TOptionsPage::EmailProcessing);
  Child<QPushButton>("btnFolderProcessingTasks")->click();
  ASSERT_EQ(answers->texts.size(), 1);
  EXPECT_TRUE(answers->texts[0].startsWith("This option is only available if QVT is connecting with Microsoft Outlook."));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no task list opened";
}

TEST_F(MailProcessingPagesTest, SwitchesFollowTheirRulesAndThePageImages) {
  // Glyphs must be allowed, or the tab icon checks would have nothing to look at.
  records.Window.DisableAllButtonGlyphs = false;
  records.Bounce.BounceMax = -1;
  records.OptIn.RemindOldOptIns = 0;
  records.Automated.AckLanguage = "Deutsch";
  ASSERT_TRUE(WriteTextLines(SettingsFolderPath("Localize.txt"),
                             {"[English]", "Success=Done", "[Deutsch]", "Success=Erledigt"}));
  // Makes the acknowledgement texts come from the file just written, whose two sections become the
  // two languages in the combo.
  ResetAckStrings();
  Open();
  QTabWidget* tabs = Child<QTabWidget>("pgcOptions");
  EXPECT_FALSE(tabs->tabIcon(OptionsPageIndex(TOptionsPage::AutoEmails)).isNull());
  EXPECT_TRUE(images.contains(165)) << "automatic emails idle";
  EXPECT_TRUE(tabs->tabIcon(OptionsPageIndex(TOptionsPage::Synonym)).isNull());

  // Automatic Emails: the editors are not there, their buttons say so; the
  // acknowledgement controls follow the four boxes.
  Show(TOptionsPage::AutoEmails);
  auto* edit = Child<QPushButton>("btnEditWelcome");
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_TRUE(edit->toolTip().contains("automated message editor"));
  EXPECT_FALSE(Child<QWidget>("cmbAckLanguage_")->isEnabled());
  auto* language = Child<QComboBox>("cmbAckLanguage_");
  EXPECT_EQ(language->count(), 2) << "the languages of the settings folder's file";
  EXPECT_EQ(language->currentText(), "Deutsch");
  // Forgets the requests made while opening, so that 145 can only come from the click that
  // follows.
  images.clear();
  Child<QCheckBox>("chkSubscribeAck")->click();
  EXPECT_TRUE(Child<QWidget>("cmbAckLanguage_")->isEnabled());
  EXPECT_TRUE(images.contains(145)) << "automatic emails in use";
  // Typing an address ticks the box that belongs to it.
  QTest::keyClicks(Child<QLineEdit>("edtCCAckFailures"), "a@example.com");
  EXPECT_TRUE(Child<QCheckBox>("chkCCAckFailures")->isChecked());
  Shot(TOptionsPage::AutoEmails, "dlgOptions_AutomaticEmails.png");
  Show(TOptionsPage::Exception);
  // The box sits on another page and reacts to the unsaved tick on the automatic emails page,
  // before any OK.
  EXPECT_TRUE(Child<QWidget>("grpBlockingOptions")->isVisible()) << "with subscribe acknowledgements";

  // Double Opt-In: the day options follow either confirmation.
  Show(TOptionsPage::OptIn);
  EXPECT_FALSE(Child<QCheckBox>("chkSendOptInsReminders")->isChecked());
  EXPECT_FALSE(Child<QWidget>("chkSendOptInsReminders")->isEnabled());
  Child<QCheckBox>("chkSubscribeDoubleOptIn")->click();
  EXPECT_TRUE(Child<QWidget>("chkSendOptInsReminders")->isEnabled());
  // Two conditions apply: a confirmation must be on and the reminder's own box ticked. Only the
  // first is met here.
  EXPECT_FALSE(Child<QWidget>("spnSendOptInsReminders")->isEnabled()) << "its box is off";
  Shot(TOptionsPage::OptIn, "dlgOptions_DoubleOptIn.png");

  // Delivery Failure: -1 shows unchecked with 5.
  Show(TOptionsPage::Undeliverable);
  EXPECT_FALSE(Child<QCheckBox>("chkUndeliverableMax_")->isChecked());
  EXPECT_EQ(Child<QSpinBox>("spnUndeliverableMax_")->value(), 5);
  EXPECT_FALSE(Child<QWidget>("spnUndeliverableMax_")->isEnabled());
  Shot(TOptionsPage::Undeliverable, "dlgOptions_DeliveryFailure.png");

  Child<QPushButton>("btnOK")->click();
  ASSERT_EQ(services.commits, 1);
  // The disabled spin box shows 5, but an unchecked box stores -1 again, so opening the window and
  // pressing OK does not switch the limit on. The reminder days keep their 0 in the same way.
  EXPECT_EQ(records.Bounce.BounceMax, -1);
  EXPECT_EQ(records.OptIn.RemindOldOptIns, 0);
  EXPECT_TRUE(records.OptIn.SubscribeDoubleOptIn);
  EXPECT_TRUE(records.Automated.SubAcknowledgement);
  EXPECT_EQ(records.Automated.AcknowledgementFailureEmail, "a@example.com");
  EXPECT_EQ(records.Automated.AckLanguage, "Deutsch");
  // Drops the texts read from this test's folder so that later tests do not meet them.
  ResetAckStrings();
}

}  // namespace
}  // namespace qvt::test
