#pragma once

#include <QString>

#include "foundation/SettingsFolder.h"
#include "memberdb/GroupMembership.h"
#include "sending/SendingProfiles.h"
#include "tasks/delivery/tests/BatchFixture.h"
#include "tasks/SendListTable.h"
#include "gui/tasks/SendRecipientsDialogs.h"
#include "tasks/SendRecipientsHost.h"
#include "gui/tasks/sendmessage/tests/GroupViewHost.h"

namespace qvt::test {

// Thirty members m1..m30@example.com in "Club", the settings folder (with
// its "Campaigns" folder) in the test's folder, the send list's edit copy
// open and the main window's group view over the database.
class CampaignTest : public BatchTest {
protected:
  void SetUp() override {
    BatchTest::SetUp();
    CloseSendListTable(*dm, 1, true);
    services.activeTask = 0;
    SetDatabaseSettings(Folder(), true);
    SendingProfiles() = TSendingProfiles();
    SendingProfiles().FileName = Folder() + "/Accounts.ini";
    host.dm = dm.get();
    SetSendRecipientsHost(&host);
    ASSERT_FALSE(CreateOrLoadSendMailTable(*dm, 0, QString(), false).isEmpty());
    const int club = AddGroup("Club");
    for (int i = 1; i <= 30; ++i) {
      const int member = AddMemberWith(QStringLiteral("m%1@example.com").arg(i));
      ASSERT_EQ(AddUserToGroup(*dm, true, member, club, 0, QString(), false, false, false, QString(), true, true), 0);
    }
    groups.club = club;
    SetHistoryServices(&groups);
  }
  void TearDown() override {
    FreeSendRecipientsDialogs();
    SetSendRecipientsHost(nullptr);
    SendingProfiles() = TSendingProfiles();
    SetDatabaseSettings(QString(), false);
    BatchTest::TearDown();
  }
  // A stored profile of Method sending to 127.0.0.1:Port, the
  // administrator's when Admin; its ID.
  int AddProfile(int Method, bool Admin, quint16 Port = 25) {
    TSendingProfile p;
    p.Clear();
    p.SendingMethod = quint8(Method);
    p.ProfileName = QStringLiteral("Profile %1").arg(Method);
    p.SenderAddress = {"The Club", "club@example.com"};
    p.SmtpSettings = MakeSmtpSettings("127.0.0.1", 0, "", "", 0, Port, 30, 1);
    EXPECT_TRUE(SendingProfiles().SaveChangesToProfile(p));
    if (Admin) SendingProfiles().AdminProfileID = p.ID;
    return p.ID;
  }

  TGroupViewHost host;
  // The group names as the program's group cache resolves them.
  class TClubGroups : public TBlockingHistoryServices {
  public:
    int GroupID(const QString& Name) const override { return Name == "Club" ? club : -1; }
    int club = -1;
  } groups;
};

}  // namespace qvt::test
