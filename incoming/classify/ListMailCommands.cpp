#include "incoming/classify/ListMailCommands.h"

#include "foundation/DebugLogHook.h"
#include "foundation/MailRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "incoming/listreplies/ListReplyServices.h"
#include "memberdb/CurrentMemberAccessors.h"
#include "memberdb/GroupChecks.h"
#include "memberdb/GroupNames.h"
#include "memberdb/ListCommands.h"
#include "memberdb/MemberEvents.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/MembershipTags.h"
#include "memberdb/VacationMode.h"
#include "memberdb/dmML.h"
#include "messages/automated/AckTemplateFiles.h"
#include "tableengine/sql/LORNEXTable.h"
#include "tasks/automated/AutomatedSenders.h"

namespace {

const QString kTag = QStringLiteral("ProcessCommandLineEx");

TServiceHook<bool(const TRemoteAdminRequest&)> gRemoteAdmin("SetRemoteAdminCommandHook", "the remote administration");

void Log(const QString& Text) { AddToDebugLog(kTag, Text); }

bool IsDomainRequest(const QString& Email) {
  const QString e = Email.trimmed();
  return e.startsWith(u'*') || !e.contains(u'@') || e.startsWith(u'@');
}

}  // namespace

void SetRemoteAdminCommandHook(std::function<bool(const TRemoteAdminRequest&)> Hook) { gRemoteAdmin.Set(std::move(Hook)); }

bool PerformRemoteAdminCommand(const TRemoteAdminRequest& Request) {
  if (gRemoteAdmin.Provided()) return gRemoteAdmin(Request);
  Log(QStringLiteral("Error: the remote administration is not available; %1 refused")
          .arg(GetRemoteAdminCommandName(Request.Number)));
  return false;
}

TCommandWords CommandWordsOf(TdmML& DM, const TListMailProgramSettings& Settings) {
  TCommandWords w;
  w.Commands = Settings.Commands;
  w.AllowRemoteAdminCommands = Settings.AllowRemoteAdminCommands;
  TdmML* dm = &DM;
  w.IsSupportedGroup = [dm](const QString& Group) { return SupportedGroup(*dm, Group); };
  w.MemberEmailOfID = [dm](int ID) -> QString {
    if (!LocateLookupMemberID(*dm, ID, true)) return QString();
    return dm->tblMain_LookUp->FieldByName(QStringLiteral("Email"))->AsString().trimmed();
  };
  return w;
}

TListMailCommands::TListMailCommands(TdmML& DM, TListMailProgramSettings Settings)
    : fDM(DM), fSettings(std::move(Settings)), fWords(CommandWordsOf(DM, fSettings)) {}

bool TListMailCommands::ProcessCommandLine(const QString& Line, const TSmtpAddress& Address, bool FromAdministrator,
                                           TDateTime Date) {
  TCommandContext c;
  c.ProcessAddress = Address;
  c.FromAdministrator = FromAdministrator;
  c.Date = Date;
  return ProcessCommandLineEx(Line, c).Processed;
}

TCommandOutcome TListMailCommands::ProcessCommandLineEx(const QString& Line, const TCommandContext& X) {
  Log(QStringLiteral("Command Line: %1 (%2)").arg(MaskCommandPasswords(Line), GetSmtpAddressText(X.ProcessAddress)));
  TParsedCommand c;
  TCommandOutcome outcome;
  if (!ParseCommandLine(Line, X.Recipient, fWords, c)) return outcome;
  outcome.Recognised = true;
  TSmtpAddress address = X.ProcessAddress;
  bool own = true;
  if (!c.Address.isEmpty()) {
    address = MakeSmtpAddressFromEmail(c.Address, fSettings.FixNameCasing);
    // A command by mail acts for its sender alone.
    own = X.FromAdministrator || SameEmailAddress(address.Email, X.ProcessAddress.Email);
    if (own && SameEmailAddress(address.Email, X.ProcessAddress.Email)) address.Name = X.ProcessAddress.Name;
  }
  if (GetSmtpAddressEmail(address).trimmed().isEmpty() && c.Type != ctRemoteAdmin) {
    Log(QStringLiteral("Error, no ProcessEmail specified"));
    return outcome;
  }
  Log(QStringLiteral("Entry Resolution Successful"));
  Log(QStringLiteral("Command Type: ") + QString::number(c.Type));
  const TDateTime date = X.Date;
  const bool answer = X.MayAnswer && !c.Silent;
  try {
    switch (c.Type) {
      case ctSubscribe:
      case ctUnsubscribe:
        outcome.Processed = SubscribeOrUnsubscribe(c, address, X, own);
        break;
      case ctModify:
        outcome.Processed = Modify(c, X, own);
        break;
      case ctRemoteAdmin: {
        TRemoteAdminRequest r{X.FromAdministrator, c.RemoteAdminNumber, c.Parameter, c.Silent, X.ProcessAddress,
                              X.BodyLines, c.Address, c.Password, X.MayAnswer, X.Message};
        outcome.Processed = PerformRemoteAdminCommand(r);
        break;
      }
      case ctSubscriptionInfo:
      case ctGroupInfo:
      case ctVacation:
        if (!own) {
          Log(QStringLiteral("Error: not carried out for another address than the sender's: ") + address.Email);
          break;
        }
        if (c.Type == ctVacation) {
          TVacationMode vacation(fDM);
          vacation.ProcessVacationCommand(address, c.Parameter, date, answer);
          outcome.Processed = true;
        } else if (!answer) {
          Log(QStringLiteral("No information reply to this message"));
          outcome.Processed = true;
        } else {
          outcome.Processed = c.Type == ctSubscriptionInfo ? SendSubscriptionInformation(address, c.Parameter)
                                                           : SendGroupInformation(address, c.Parameter);
        }
        break;
      case ctBounce:
      case ctResponse:
      case ctRead:
        if (!X.FromAdministrator) {
          Log(QStringLiteral("Error: bounce, response and read commands are refused in list mail"));
          break;
        }
        if (c.Type == ctBounce) outcome.Processed = ProcessManualBounce(c.BounceKind, address, date);
        else if (c.Type == ctResponse) outcome.Processed = RecordMemberResponse(fDM, address, c.Parameter, date);
        else outcome.Processed = RecordReadReceipt(fDM, address, QString(), date, fSettings.Classify.Bounce.BounceDays);
        break;
      default:
        break;
    }
  } catch (const std::exception& E) {
    Log(QStringLiteral("Error: ") + QString::fromUtf8(E.what()));
    outcome.Processed = false;
  }
  return outcome;
}

bool TListMailCommands::SubscribeOrUnsubscribe(const TParsedCommand& C, const TSmtpAddress& Address,
                                               const TCommandContext& X, bool Own) {
  const bool subscribe = C.Type == ctSubscribe;
  const QString source = !X.ProcessAddress.Email.trimmed().isEmpty() ? X.ProcessAddress.Email.trimmed()
                         : X.FromAdministrator                      ? QStringLiteral("Administrator")
                                                                    : QStringLiteral("Unknown");
  if (!Own) {
    // Another address than the sender's: only that address can confirm.
    Log(QStringLiteral("Confirmation requested from the address named: ") + Address.Email);
    TDoubleOptRequest r;
    r.Subscribe = subscribe;
    r.Address = Address;
    r.Date = X.Date;
    r.InsertionInfo = MakeTildeTag(105, source);
    r.Group = C.Parameter.trimmed();
    if (!subscribe && r.Group.isEmpty()) r.Group = QStringLiteral("All");
    if (!subscribe && LocateMemberByEmail(fDM, Address, 2, true)) r.MemberID = fDM.tblMain->FieldByName("Index")->AsInteger();
    return RequestConfirmationFromAddress(r);
  }
  TSubscribeRequest r;
  r.Address = Address;
  r.Date = X.Date;
  r.InsertionInfo = MakeTildeTag(105, source);
  r.SubscribeMessageFile = X.MessageFile;
  r.HistoryMode = 2;
  const bool silentScript = C.Silent && X.FromAdministrator;
  r.SendAcknowledgement = X.MayAnswer && !C.Silent;
  // Each group of a list by its own confirmation choice.
  QStringList groups{C.Parameter};
  if (C.Parameter.contains(u',')) {
    groups.clear();
    for (const QString& g : SplitGroupList(C.Parameter))
      if (!g.trimmed().isEmpty()) groups << g.trimmed();
  }
  TListCommands lists(fDM, fSettings.Lists);
  bool done = false;
  for (const QString& group : groups) {
    r.Group = group;
    // SILENT in list mail keeps the confirmation the settings ask for.
    const QString optInFile =
        subscribe ? GetSubDoubleOptMessageFileOfGroup(group) : GetUnsubDoubleOptInMessageFile(group);
    r.DoubleOptIn = !silentScript && !optInFile.isEmpty();
    if (lists.ProcessSubscribeOrUnsubscribe(subscribe, r)) done = true;
    Log(QStringLiteral("Result: ") + lists.LastProcessingResult());
  }
  return done;
}

bool TListMailCommands::Modify(const TParsedCommand& C, const TCommandContext& X, bool Own) {
  const TSmtpAddress oldAddress = MakeSmtpAddressFromEmail(C.Address, false);
  const TSmtpAddress newAddress = MakeSmtpAddressFromEmail(C.Parameter, false);
  if (!X.FromAdministrator && IsDomainRequest(oldAddress.Email)) {
    Log(QStringLiteral("Error: a change of a whole domain is refused in list mail"));
    return false;
  }
  if (!Own) {
    // Carried out once the old address confirms it.
    Log(QStringLiteral("Confirmation of the address change requested from: ") + oldAddress.Email);
    return RequestAddressChangeConfirmation(oldAddress, newAddress, X.Date);
  }
  TListCommands lists(fDM, fSettings.Lists);
  const bool done = lists.AddressChange().ChangeEmailDomain(oldAddress, newAddress, false, false,
                                                            X.MayAnswer && !C.Silent, X.Date, X.FromAdministrator);
  Log(QStringLiteral("Result: ") + lists.AddressChange().LastProcessingResult());
  return done;
}
