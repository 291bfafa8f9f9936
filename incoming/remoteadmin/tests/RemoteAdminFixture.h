/*
 * Gives the remote administration tests two ways to issue a command on top of the list-mail
 * fixture. Command parses a line and hands the request straight to RunRemoteAdminCommand, while
 * Run goes through TListMailCommands, which reaches the administration installed in SetUp. Both
 * work on the same database and the same admin object, so a test steers the outcome by changing
 * admin.settings before the call.
 */
#pragma once

#include "incoming/classify/tests/ListMailFixture.h"
#include "incoming/remoteadmin/RemoteAdministration.h"
#include "memberdb/MemberLookups.h"

namespace qvt::test {

// The program as remote administration sees it: the test's database and
// settings; the permitted addresses kept here.
class TTestRemoteAdminProgram : public TRemoteAdminProgram {
public:
  TdmML* Database() override { return dm; }
  TRemoteAdminSettings Settings() override { return settings; }
  // The list goes back into the settings that Settings() returns, so an address one command adds
  // counts for the next.
  bool SetPermittedAddresses(const QStringList& Addresses, QString&) override {
    settings.Addresses = Addresses;
    return true;
  }
  TdmML* dm = nullptr;
  TRemoteAdminSettings settings;
};

// A database with the groups "Club" and "Sales", remote administration on
// with the password "Secret1" and the test program installed.
class RemoteAdminTest : public ListMailTest {
protected:
  void SetUp() override {
    ListMailTest::SetUp();
    sales = Group("Sales");
    admin.dm = dm.get();
    admin.settings.Commands.AllowRemoteAdminCommands = true;
    admin.settings.Commands.RemoteAdminCommandsPassword = "Secret1";
    // The list-mail side has its own switch, apart from the one in admin.settings; with it off, a
    // LockGroup line is not taken as a command.
    settings.AllowRemoteAdminCommands = true;
    InstallRemoteAdminServices(&admin);
  }
  void TearDown() override {
    // Uninstalled before the base class tears down, because admin holds a bare pointer to the
    // database.
    InstallRemoteAdminServices(nullptr);
    ListMailTest::TearDown();
  }
  TRemoteAdminResult Command(const QString& line, const QString& sender, const QStringList& body = {},
                             const TMessageState* message = nullptr) {
    TCommandWords w = CommandWordsOf(*dm, settings);
    TParsedCommand c;
    // A line that does not parse as a remote admin command yields a default result, not a test
    // failure of its own.
    if (!ParseCommandLine(line, "list@list.example", w, c) || c.Type != ctRemoteAdmin) return {};
    TRemoteAdminRequest r;
    r.Number = c.RemoteAdminNumber;
    r.Parameter = c.Parameter;
    r.Silent = c.Silent;
    r.ProcessAddress = TSmtpAddress{"", sender};
    r.BodyLines = body;
    r.Address = c.Address;
    r.Password = c.Password;
    r.Message = message;
    return RunRemoteAdminCommand(admin, r);
  }
  int AddMember(const QString& email, const QString& group = "Club") {
    // Subscribes through a real list-mail command sent by the member, then looks up the ID by the
    // same address.
    EXPECT_TRUE(Run("subscribe " + group, email));
    return GetMemberIDOfAddress(*dm, TSmtpAddress{"", email});
  }
  bool Run(const QString& line, const QString& sender) {
    TListMailCommands commands(*dm, settings);
    TCommandContext c;
    c.ProcessAddress = TSmtpAddress{"", sender};
    c.Recipient = "list@list.example";
    c.Date = At(2026, 12, 16);
    return commands.ProcessCommandLineEx(line, c).Processed;
  }
  QString Id(int group) const { return QString::number(group); }

  TTestRemoteAdminProgram admin;
  int sales = 0;
};

}  // namespace qvt::test
