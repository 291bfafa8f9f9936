#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "foundation/Exceptions.h"
#include "foundation/IniFile.h"
#include "foundation/UserMessages.h"
#include "gui/sending/direct/AddressValidation.h"
#include "gui/sending/direct/dlgEmailServer.h"
#include "gui/sending/direct/dlgValidate.h"
#include "tasks/delivery/tests/DirectFixture.h"

namespace qvt::test {
namespace {

// The command on a real member database: the dialog answered as a user
// would, the run through the real window against dnsmasq and aiosmtpd.
class ValidateCommandTest : public DirectTest {
protected:
  void SetUp() override {
    DirectTest::SetUp();
    CloseSendListTable(*dm, 1, true);  // the command opens its own
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons, QWidget*) {
      messages << Text;
      return TMessageAnswer::Yes;
    });
    options.SettingsFolder = Folder();
    v.MailSend = [this] { return mail.get(); };
    v.Database = [this] { return dm.get(); };
    v.Batch = [this] { return batchServices; };
    v.Options = [this] { return options; };
    v.DnsServer = [this] { return dns.Address(); };
    v.HeloName = [] { return QStringLiteral("client.test"); };
    v.Sender = [] { return Sender(); };
    v.ActiveSendingTaskID = [this] { return activeTask; };
    v.SetActiveSendingTaskID = [this](int ID) {
      activeTask = ID;
      taskIDs << ID;
    };
    v.MemberListShown = [this] { return shown; };
    v.SettingsIni = [this] { return Ini(); };
    v.ExecDialog = [this](TdlgValidate& D) {
      D.show();
      dialogSeen(D);
      D.findChild<QComboBox*>("cmbValidateMethod")->setCurrentIndex(method);
      D.findChild<QRadioButton*>(members)->setChecked(true);
      QTest::mouseClick(D.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
      return D.result() == QDialog::Accepted;
    };
  }
  void TearDown() override {
    SetUserMessageHook({});
    DirectTest::TearDown();
  }
  QString Ini() const { return QDir(Folder()).filePath("Settings.ini"); }

  TAddressValidationServices v;
  int activeTask = 0;
  QList<int> taskIDs;
  bool shown = false;
  int method = 1;
  const char* members = "rdbAllContacts";
  std::function<void(TdlgValidate&)> dialogSeen = [](TdlgValidate&) {};
  QStringList messages;
};

TEST_F(ValidateCommandTest, DomainValidationOfTheUnvalidatedMembersMarksThemAndWritesTheOptions) {
  AddMemberWith("one@ok.test");
  AddMemberWith("two@nx.test");
  AddMemberWith("done@nx.test");
  ASSERT_TRUE(dm->SetMemberValidated(TSmtpAddress{"", "done@nx.test"}, true, QString()));
  members = "rdbUnvalidated";
  {
    TIniFile ini(Ini());
    ini.WriteString("Validate_Defaults", "TimeOut", "45");
  }
  dialogSeen = [this](TdlgValidate& D) {
    // Read from the settings; the thread count is for e-mail validation only.
    EXPECT_EQ(D.findChild<QSpinBox*>("spnTimeout")->value(), 45);
    EXPECT_EQ(D.findChild<QComboBox*>("cmbValidateMethod")->currentIndex(), 1);
    EXPECT_FALSE(D.findChild<QSpinBox*>("spnThreadCount")->isEnabled());
    D.findChild<QComboBox*>("cmbValidateMethod")->setCurrentIndex(2);
    EXPECT_TRUE(D.findChild<QSpinBox*>("spnThreadCount")->isEnabled());
    // No member list in the main window: the current members are no choice.
    EXPECT_FALSE(D.findChild<QRadioButton*>("rdbCurrent")->isEnabled());
    EXPECT_TRUE(D.findChild<QRadioButton*>("rdbAllContacts")->isChecked());
    D.findChild<QSpinBox*>("spnThreadCount")->setValue(7);
    EXPECT_TRUE(D.grab().toImage().save(QStringLiteral(QVT_BUILD_DIR "/QvtDesk-validate-dialog.png"), "PNG"));
  };
  ASSERT_TRUE(ValidateAddresses(v)) << messages.join("\n").toStdString();
  EXPECT_EQ(ValidatedOf("one@ok.test"), "True");
  EXPECT_EQ(ValidatedOf("two@nx.test"), "False");
  EXPECT_EQ(ValidatedOf("done@nx.test"), "True");  // validated before: not taken
  EXPECT_EQ(taskIDs, (QList<int>{kValidationTaskID, 0}));
  EXPECT_FALSE(dm->tblSendList_Send && dm->tblSendList_Send->Active());
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages.last().startsWith("Validation has completed:\n\n1 (50%) addresses were validated"))
      << messages.last().toStdString();
  TIniFile ini(Ini());
  EXPECT_EQ(ini.ReadString("Validate_Defaults", "ValidateMethod", ""), "1");
  EXPECT_EQ(ini.ReadString("Validate_Defaults", "ThreadCount", ""), "7");
  EXPECT_EQ(ini.ReadString("Validate_Defaults", "TimeOut", ""), "45");
  QFile log(QDir(dm->DatabaseFolder()).filePath("SendLogs/Validate.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(text.contains("Validation Count: 2")) << text.toStdString();
  EXPECT_TRUE(text.contains("Sender: List Owner <owner@example.org>")) << text.toStdString();
}

TEST_F(ValidateCommandTest, EmailValidationOfTheDisplayedMembersOnly) {
  PythonSmtpServer::TOptions o;
  o.Address = "127.0.0.3";
  o.Port = port;
  PythonSmtpServer exchanger(o);
  AddMemberWith("fine@b.test");
  AddMemberWith("reject-me@b.test");
  AddMemberWith("busy-me@b.test");
  AddMemberWith("hidden@b.test");
  // The main window shows a search result: tblMain with its filter.
  dm->tblMain->SetFilter("\"Email\" <> 'hidden@b.test'");
  dm->tblMain->SetFiltered(true);
  shown = true;
  method = 2;
  members = "rdbCurrent";
  dialogSeen = [](TdlgValidate& D) { EXPECT_TRUE(D.findChild<QRadioButton*>("rdbCurrent")->isEnabled()); };
  ASSERT_TRUE(ValidateAddresses(v)) << messages.join("\n").toStdString();
  EXPECT_TRUE(dm->tblMain->Filtered());  // the view is as it was
  EXPECT_EQ(dm->tblMain->Filter(), "\"Email\" <> 'hidden@b.test'");
  dm->tblMain->SetFiltered(false);
  EXPECT_EQ(ValidatedOf("fine@b.test"), "True");
  EXPECT_EQ(ValidatedOf("reject-me@b.test"), "False");
  EXPECT_EQ(ValidatedOf("busy-me@b.test"), "");
  EXPECT_EQ(ValidatedOf("hidden@b.test"), "");
  EXPECT_TRUE(exchanger.Messages().isEmpty());
  EXPECT_TRUE(messages.last().contains("1 (33%) addresses were validated\n2 (66%) addresses failed validation"))
      << messages.last().toStdString();
}

TEST_F(ValidateCommandTest, WhileATaskIsSendingOrTheDialogIsCancelledNothingIsValidated) {
  AddMemberWith("one@ok.test");
  activeTask = 12;
  try {
    ValidateAddresses(v);
    ADD_FAILURE() << "no error";
  } catch (const EError& e) {
    EXPECT_EQ(e.MessageText(), "Sending in progress");
  }
  EXPECT_EQ(activeTask, 12);
  EXPECT_TRUE(taskIDs.isEmpty());

  // The marker stands while the dialog is open, so a second validation is refused.
  activeTask = 0;
  v.ExecDialog = [this](TdlgValidate&) {
    EXPECT_EQ(activeTask, kValidationTaskID);
    EXPECT_THROW(ValidateAddresses(v), EError);
    return false;
  };
  EXPECT_FALSE(ValidateAddresses(v));
  EXPECT_EQ(ValidatedOf("one@ok.test"), "");
  EXPECT_EQ(activeTask, 0);
  EXPECT_FALSE(QFile::exists(Ini()));  // Cancel writes no options
}

}  // namespace
}  // namespace qvt::test
