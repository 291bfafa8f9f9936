#pragma once

#include <QFileInfo>

#include <deque>

#include "memberdb/GroupMembership.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/MemberFilters.h"
#include "foundation/UserMessages.h"
#include "sending/SendingProfiles.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "sending/sms/SmsHostSettings.h"
#include "gui/sending/sms/SmsServices.h"
#include "sending/sms/tests/SmsGateway.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "tasks/SendTaskRecord.h"
#include "gui/tasks/dlgSendRecipients.h"
#include "gui/tasks/sendmessage/tests/GroupViewHost.h"

namespace qvt::test {

inline const QString kSmsGatewayKey = QStringLiteral("GatewayKey-5d81e2c7");

// Records every message and answers the questions from a queue (No or
// Cancel once it is empty).
class TSmsAnswers {
public:
  TSmsAnswers() {
    SetUserMessageHook([this](TMessageKind, const QString& Text, TMessageButtons Buttons, QWidget*) {
      texts << Text;
      if (Buttons == TMessageButtons::OK) return TMessageAnswer::OK;
      if (!queue.empty()) {
        const TMessageAnswer a = queue.front();
        queue.pop_front();
        return a;
      }
      return Buttons == TMessageButtons::YesNo ? TMessageAnswer::No : TMessageAnswer::Cancel;
    });
  }
  ~TSmsAnswers() { SetUserMessageHook({}); }
  TSmsAnswers(const TSmsAnswers&) = delete;
  TSmsAnswers& operator=(const TSmsAnswers&) = delete;
  QString All() const { return texts.join("|"); }

  std::deque<TMessageAnswer> queue;
  QStringList texts;
};


// Group names as the program's group cache resolves them.
class TSmsGroupHistoryServices : public TBlockingHistoryServices {
public:
  int GroupID(const QString& Name) const override {
    return Name == "Club" ? club : Name == "Quiet" ? quiet : -1;
  }
  int club = -1, quiet = -1;
};

// A database made by the create routine with five members in "Club", three
// of them with mobile numbers, and "Quiet" holding only the two without; an
// administrator profile; the send list the composer fills; the program's
// SMS method installed over the test's sending module.
class SmsTaskTest : public BatchTest {
protected:
  void SetUp() override {
    BatchTest::SetUp();
    CloseSendListTable(*dm, 1, true);
    services.activeTask = 0;
    answers = std::make_unique<TSmsAnswers>();
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = Folder() + "/Accounts.ini";
    TSendingProfile admin;
    admin.Clear();
    admin.SendingMethod = 8;
    admin.ProfileName = "Club account";
    admin.SenderAddress = {"The Club", "club@example.com"};
    ASSERT_TRUE(SendingProfiles().SaveChangesToProfile(admin));
    SendingProfiles().AdminProfileID = admin.ID;
    host.dm = dm.get();
    SetSendRecipientsHost(&host);
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
    groupHistory.club = AddGroup("Club");
    groupHistory.quiet = AddGroup("Quiet");
    struct Member {
      const char *email, *first, *mobile;
    } members[] = {{"ann@example.com", "Ann", "021 555 0001"},
                   {"bob@example.com", "Bob", "021 555 0002"},
                   {"cat@example.com", "Cat", "021 555 0003"},
                   {"dan@example.com", "Dan", ""},
                   {"eve@example.com", "Eve", ""}};
    for (const Member& m : members) {
      const int id = AddMemberWith(m.email, [&m](TLORNEXTable& t) {
        t.FieldByName("FirstName")->SetAsString(m.first);
        if (*m.mobile) t.FieldByName("MobileRaw")->SetAsString(m.mobile);
      });
      Join(id, groupHistory.club);
      if (!*m.mobile) Join(id, groupHistory.quiet);
    }
    SetHistoryServices(&groupHistory);
    TSmsHostSettings& sms = SmsHostSettings();
    sms.Clear();
    sms.PostParameters = {"api_key=" + kSmsGatewayKey, "to=%Recipient%", "text=%Text%"};
    sms.RecipientsPerPost = 30;
    sms.CountryPrefix = "New Zealand (+64)";
    InstallSmsSendServices({[this] { return mail.get(); }, [this] { return dm.get(); },
                            [this] { return batchServices; }, {}, {}});
  }
  void TearDown() override {
    SetSmsSendHook({});
    SmsHostSettings().Clear();
    FreeSendRecipientsDialogs();
    SetSendRecipientsHost(nullptr);
    SendingProfiles() = TSendingProfiles();
    answers.reset();
    BatchTest::TearDown();
  }
  void Join(int Member, int Group) {
    ASSERT_EQ(AddUserToGroup(*dm, true, Member, Group, 0, QString(), false, false, false, QString(), true, true), 0);
  }
  int Rows(TLORNEXTable& t) {
    t.Refresh();
    return t.RecordCount();
  }
  int HistoryCount(int Code) {
    int n = 0;
    TLORNEXTable& t = *dm->tblHistory;
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next()) n += t.FieldByName("HistoryCode")->AsInteger() == Code;
    return n;
  }
  QString TaskField(int Index, const char* Field) {
    dm->tblSendTasks->Refresh();
    EXPECT_TRUE(LocateSendTask(*dm, Index));
    return dm->tblSendTasks->FieldByName(Field)->AsString();
  }
  // The numbers of the composer's send list, sorted.
  QStringList SendListNumbers() {
    QStringList rows;
    TLORNEXTable& t = GetSendListTable(*dm, 0);
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next()) rows << t.FieldByName("Email")->AsString();
    rows.sort();
    return rows;
  }
  // "number=text" of every post, sorted.
  static QStringList PostedTexts(const SmsGateway& Gateway) {
    QStringList out;
    for (const SmsGateway::TPost& p : Gateway.Posts()) out << p.Field("to") + "=" + p.Field("text");
    out.sort();
    return out;
  }
  bool DebugLogHasKey() const { return log.join("\n").contains(kSmsGatewayKey); }

  TGroupViewHost host;
  TSmsGroupHistoryServices groupHistory;
  std::unique_ptr<TSmsAnswers> answers;
};

}  // namespace qvt::test
