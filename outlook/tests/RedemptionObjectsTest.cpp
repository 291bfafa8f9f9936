#include "outlook/tests/MailClientFixture.h"

#include "foundation/Exceptions.h"
#include "outlook/RedemptionObjects.h"

using namespace qvt::test;

namespace {

class Creators : public TOutlookTest<TMemoryMailEnv> {
protected:
  void SetUp() override {
    TOutlookTest::SetUp();
    SetRegisterRedemptionLibraryHook([this] {
      ++Registrations;
      RegisterRedemptionClasses();
      return true;
    });
  }
  void TearDown() override {
    RegisterRedemptionClasses();
    TOutlookTest::TearDown();
  }
  int Registrations = 0;
};

TEST_F(Creators, UnregisteredClassIsRegisteredOnceAndRetried) {
  UnregisterRedemptionClasses();
  auto item = CreateRedemptionSafeMailItem(Env.Mail);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Item(), Env.Mail);
  EXPECT_EQ(Registrations, 1);
  EXPECT_TRUE(Logged("CreateRedemptionSafeMailItem: Create QvtDesk.SafeMailItem"));
  EXPECT_TRUE(Logged("CheckRedemptionClassRegistration: QvtDesk.SafeMailItem Error: Class not registered, "
                     "ProgID: \"QvtDesk.SafeMailItem\""));
  EXPECT_TRUE(Boxes->texts.isEmpty());
  // Registered now: no further registration.
  CreateRedemptionMapiUtils();
  CreateRedemptionSafeContactItem(Env.Contact);
  EXPECT_EQ(Registrations, 1);
}

TEST_F(Creators, OnlyAnErrorNamingTheClassRegisters) {
  int attempts = 0;
  RegisterRedemptionClass(kMapiTableProgID, [&]() -> std::unique_ptr<TRedemptionObject> {
    ++attempts;
    throw std::runtime_error("Access is denied");
  });
  // The creation error names the class, but says nothing of registration.
  EXPECT_THROW(CreateRedemptionMapiTable(), EError);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Registrations, 0);

  struct Case {
    const char* Text;
    bool Registers;
  };
  const Case cases[] = {
      {"Class not registered, ProgID: \"QvtDesk.MAPITable\"", true},
      {"invalid CLASS string, progid: \"qvtdesk.mapitable\"", true},
      {"Class not registered", false},
      {"Invalid class string, ProgID: \"QvtDesk.RDOSession\"", false},
      {"Access is denied, ProgID: \"QvtDesk.MAPITable\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Registrations = 0;
    CheckRedemptionClassRegistration(kMapiTableProgID, QString::fromLatin1(c.Text));
    EXPECT_EQ(Registrations, c.Registers ? 1 : 0);
  }
  EXPECT_TRUE(Boxes->texts.isEmpty());
}

TEST_F(Creators, SecondFailurePropagates) {
  // A registration that does not help: the retry fails and propagates.
  SetRegisterRedemptionLibraryHook([this] {
    ++Registrations;
    return true;
  });
  UnregisterRedemptionClasses();
  try {
    CreateRedemptionSafeDistList(Env.List);
    FAIL() << "no error";
  } catch (const EError& E) {
    EXPECT_EQ(E.MessageText(), "Class not registered, ProgID: \"QvtDesk.SafeDistList\"");
  }
  EXPECT_EQ(Registrations, 1);
  EXPECT_TRUE(Boxes->texts.isEmpty());
}

TEST_F(Creators, WithoutARegistrationServiceTheErrorIsLogged) {
  SetRegisterRedemptionLibraryHook({});
  UnregisterRedemptionClasses();
  EXPECT_THROW(CreateRedemptionRDOSession(Env.Client()), EError);
  EXPECT_TRUE(Logged("no service to register the Extended MAPI library is installed"));
  // The installed service brings the classes back.
  InstallOutlookServices(OutlookProgramSettings());
  RegisterMailClientClass(QStringLiteral("Outlook.Application"), [this] { return Env.Client(); });
  UnregisterRedemptionClasses();
  EXPECT_TRUE(CreateRedemptionRDOSession(Env.Client()));
}

TEST_F(Creators, ObjectsReadThroughTheClient) {
  auto mem = std::static_pointer_cast<TMemoryMailClient>(Env.Client());
  TMailAccount a;
  a.Name = "Office";
  a.SMTP_Server = "127.0.0.1";
  a.SmtpAddress = "office@example.org";
  mem->Accounts = {a};
  auto session = CreateRedemptionRDOSession(Env.Client());
  ASSERT_EQ(session->Accounts().size(), 1);
  EXPECT_EQ(session->Accounts()[0].SmtpAddress, "office@example.org");

  auto report = std::static_pointer_cast<TMemoryMailItem>(Env.Report);
  report->Headers = "Received: from x\r\n";
  report->ContentIDs = QStringList{"img1@x", ""};
  auto safe = CreateRedemptionSafeMailItem(Env.Report);
  EXPECT_EQ(safe->Fields(PR_TRANSPORT_MESSAGE_HEADERS), "Received: from x\r\n");
  EXPECT_EQ(safe->RecipientFields(1, PR_REPORT_TEXT), "Final-Recipient: rfc822; gone@example.com");
  EXPECT_EQ(safe->AttachmentFields(1, PR_ATTACH_CONTENT_ID), "img1@x");
  EXPECT_THROW(safe->AttachmentFields(3, PR_ATTACH_CONTENT_ID), EError);

  auto mail = CreateRedemptionSafeMailItem(Env.Mail);
  EXPECT_EQ(mail->Fields(PR_SENDER_EMAIL_ADDRESS), "anna@example.org");
  EXPECT_EQ(mail->RecipientFields(2, PR_EMAIL_ADDRESS), "bob@example.org");
  EXPECT_EQ(mail->Fields(PR_BODY), "First line\nsecond line");

  auto list = CreateRedemptionSafeDistList(Env.Contacts->CreateItem(olDistributionListItem));
  list->SetDLName("Board");
  list->AddMemberEx("Carl", "carl@example.org", "SMTP");
  EXPECT_THROW(list->AddMemberEx("X", "/o=ex/cn=x", "EX"), EError);
  list->Save();
  EXPECT_FALSE(list->EntryID().isEmpty());
  EXPECT_EQ(Env.Contacts->ItemCount(), 3);

  auto table = CreateRedemptionMapiTable();
  table->SetItem(Env.Inbox);
  table->SetColumns("EntryID, Subject");
  table->GoToFirst();
  EXPECT_EQ(table->RowCount(), 2);
  const QList<QStringList> rows = table->GetRows(5);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0], (QStringList{Env.Mail->EntryID(), "Hello"}));
  EXPECT_TRUE(table->GetRows(1).isEmpty());

  auto utils = CreateRedemptionMapiUtils();
  EXPECT_EQ(utils->ResolveSmtpAddress("Jane <jane@example.org>"), "jane@example.org");
  EXPECT_EQ(utils->ResolveSmtpAddress("Jane Doe"), "");
}

}  // namespace
