#include "mainwindow/IncomingAdminProgramServices.h"

#include <QPointer>

#include "foundation/DebugLogHook.h"
#include "foundation/UserMessages.h"
#include "incoming/membersmail/MembersMessages.h"
#include "incoming/remoteadmin/RemoteAdminAddresses.h"
#include "incoming/remoteadmin/RemoteAdministration.h"
#include "gui/incoming/dlgRemoteAdmin.h"
#include "incoming/retrieval/MessageState.h"
#include "incoming/retrieval/RetrievalServices.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/dmML.h"
#include "mainwindow/AutomationServices.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/MailingListDataModule.h"
#include "mainwindow/SettingsStore.h"
#include "mainwindow/frmmain.h"
#include "gui/messages/ackeditor/ForwardConfirmation.h"
#include "tasks/forward/MemberForwarding.h"

namespace {

QPointer<Tfrmmain> gWindow;

TdmML* OpenDatabase() {
  TMailingListDataModule* dm = dmML();
  return gWindow && dm && dm->DatabaseOpen() ? dm->MemberDatabase() : nullptr;
}

class TWindowRemoteAdminProgram final : public TRemoteAdminProgram {
public:
  TdmML* Database() override { return OpenDatabase(); }
  TRemoteAdminSettings Settings() override {
    TRemoteAdminSettings s;
    if (!gWindow) return s;
    const TSettingsRecords& r = gWindow->Settings().Records();
    s.Commands = r.RemoteAdmin;
    s.Addresses = r.RemoteAdminAddresses;
    s.AllowMemberSending = r.MemberSending.AllowMemberSending;
    s.FixNameCasing = r.Database.FixNameCasing;
    s.AddGroupChangesToRemovedList = r.Database.AddGroupChangesToRemovedList;
    return s;
  }
  bool SetPermittedAddresses(const QStringList& Addresses, QString& Error) override {
    if (!gWindow) {
      Error = QStringLiteral("The settings are not available");
      return false;
    }
    gWindow->Settings().Records().RemoteAdminAddresses = Addresses;
    gWindow->Settings().SaveEntries();
    return true;
  }
  bool StatusReport(QString& Report, QString& Error) override {
    Report = gWindow ? GetHomePageStatusText(*gWindow) : QString();
    if (!Report.isEmpty()) return true;
    Error = QStringLiteral("The status report is not available while the home page is not shown");
    return false;
  }
  bool BackUpMailingList(QString& BackupAddress, QString& Error) override {
    if (!gWindow || !RunBackUpMailingList(false, false, true)) {
      Error = QStringLiteral("The database could not be backed up");
      return false;
    }
    const TDatabaseBackup& b = gWindow->Settings().Records().BackUp;
    BackupAddress = b.BackUpToEmail ? b.BackUpEmail.trimmed() : QString();
    return true;
  }
  bool ExportMailingList(const QString& Group, const TSmtpAddress& Sender, QString& Error) override {
    if (Database() && SendProgramMailingList(Sender.Email, Group, true)) return true;
    Error = QStringLiteral("The mailing list could not be exported");
    return false;
  }
  bool ForwardToGroup(const TMessageState& M, const QString& Group, const QString& Subject, const QString& Option,
                      QString& Error) override {
    TdmML* dm = Database();
    if (!dm || !gWindow) {
      Error = QStringLiteral("No database is open");
      return false;
    }
    TXMessage m;
    m.Subject = Subject;
    m.IsHTML = M.IsHtml && !M.HtmlBodyLines.isEmpty();
    m.PlainTextBody = M.BodyLines.join(QStringLiteral("\r\n"));
    m.Body = m.IsHTML ? M.HtmlBodyLines.join(QStringLiteral("\r\n")) : m.PlainTextBody;
    m.CharSet = M.CharSet;
    if (ForwardMessageToGroup(*dm, ForwardingSettingsOf(gWindow->Settings().Records()), Group, m, &M.Attachments,
                              false, M.Sender, false, Option, Option))
      return true;
    Error = QStringLiteral("The message could not be queued for the group, ") + Group;
    return false;
  }
};

class TWindowMembersMessageProgram final : public TMembersMessageProgram {
public:
  TdmML* Database() override { return OpenDatabase(); }
  TMembersMessageSettings Settings() override {
    TMembersMessageSettings s;
    if (!gWindow) return s;
    s.Forwarding = ForwardingSettingsOf(gWindow->Settings().Records());
    s.SubscribeSender = [](const TSmtpAddress& Sender, const QString& Groups) {
      // Source tag 115: accepted with the message the sender wrote to the list.
      return RetrievalServices().SubscribeToGroup(Sender.Email, Sender.Name, Groups, MakeTildeTag(115, Groups),
                                                  QString(), false, false);
    };
    return s;
  }
};

// The administrator's confirmation of a member's message in the
// acknowledgement editor's confirmation window.
std::optional<bool> ConfirmInWindow(TMemberMessageConfirmation& C) {
  const QString crLf = QStringLiteral("\r\n");
  bool isHtml = C.Message.IsHTML;
  QStringList html = isHtml ? C.Message.Body.split(crLf) : QStringList();
  QStringList plain = C.Message.PlainTextBody.isEmpty() ? QStringList() : C.Message.PlainTextBody.split(crLf);
  QString subject = C.Message.Subject;
  if (!ConfirmForwardMembersMessage(C.Question, C.Heading, C.Attachments, isHtml, html, plain, subject)) return false;
  C.Message.Subject = subject;
  C.Message.IsHTML = isHtml && !html.isEmpty();
  C.Message.PlainTextBody = plain.join(crLf);
  C.Message.Body = C.Message.IsHTML ? html.join(crLf) : C.Message.PlainTextBody;
  return true;
}

TWindowRemoteAdminProgram gRemoteAdmin;
TWindowMembersMessageProgram gMembers;

}  // namespace

TForwardingSettings ForwardingSettingsOf(const TSettingsRecords& R) {
  TForwardingSettings s;
  s.Options = R.MemberSending;
  s.AllowSubGroups = R.Database.AllowSubGroups;
  s.DefaultToAddress = R.Flags.DefaultToAddress.Email;
  s.MessageRecipientCount = R.Delivery.MessageRecipientCount;
  TdmML* db = OpenDatabase();
  s.ListName = db ? db->DatabaseProperties.DatabaseName : QString();
  const QStringList addresses = R.RemoteAdminAddresses;
  const QString adminGroup = R.RemoteAdmin.RemoteAdminCommandsAdminGroup;
  const bool passwordSet = !R.RemoteAdmin.RemoteAdminCommandsPassword.trimmed().isEmpty();
  s.IsAdminForGroup = [addresses, adminGroup, passwordSet](const QString& Email, const QString& Groups) {
    TdmML* db = OpenDatabase();
    return db && TRemoteAdminAddresses(*db, addresses, adminGroup, passwordSet).IsAdminForGroup(Email, Groups);
  };
  return s;
}

bool EditRemoteAdminSettings(QWidget* Parent) {
  TdmML* dm = OpenDatabase();
  if (!dm) {
    ShowUserMessage(TMessageKind::Information, QStringLiteral("Please open a mailing list first."),
                    TMessageButtons::OK, Parent);
    return false;
  }
  TSettingsRecords& r = gWindow->Settings().Records();
  if (!EditRemoteAdminSettings(*dm, r.RemoteAdmin, r.RemoteAdminAddresses, Parent)) return false;
  gWindow->Settings().SaveEntries();
  return true;
}

void InstallIncomingAdminProgramServices(Tfrmmain& Window) {
  gWindow = &Window;
  InstallRemoteAdminServices(&gRemoteAdmin);
  InstallMembersMessageServices(&gMembers);
  SetMemberMessageConfirmationHook(ConfirmInWindow);
}
