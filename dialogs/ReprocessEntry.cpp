#include "dialogs/ReprocessEntry.h"

#include <QFile>

#include "dialogs/AddressCorrections.h"
#include "foundation/ControlBeep.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/MailRoutines.h"
#include "foundation/NameRoutines.h"
#include "foundation/SettingsRoutines.h"
#include "foundation/TextRoutines.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/GroupRecords.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/StoredSubscribeMessages.h"
#include "memberdb/dmML.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

const QString kReprocessTag = QStringLiteral("Tdlgreprocess.btnokClick");

QString ReprocessDomainWildcard(const QString& Email) {
  const int at = int(Email.lastIndexOf(u'@'));
  return at < 0 || at + 1 >= Email.size() ? QString() : QStringLiteral("*@") + Email.mid(at + 1);
}

// The address check of an update's new address or an addition's address;
// interactively an empty or invalid address is told (an invalid one may be
// kept with Yes).
bool AddressAccepted(const QString& Email, bool ApplyRules, const QString& Country, const QString& Groups,
                     bool Interactive, const TReprocessHost& Host) {
  if (Email.trimmed().isEmpty()) {
    if (Interactive)
      ShowUserMessage(TMessageKind::Information, QStringLiteral("You have not specified an e-mail address."));
    return false;
  }
  QString reason;
  if (!Host.CheckAddress) {
    AddToDebugLog(kReprocessTag, QStringLiteral("No address check service: address refused"));
    return false;
  }
  if (Host.CheckAddress(Email, ApplyRules, Country, Groups, reason)) return true;
  if (!Interactive) return false;
  return ShowUserMessage(
             TMessageKind::Question,
             QStringLiteral("The specified e-mail address, %1, does not appear to be valid:\r\n\r\n%2\r\n\r\n"
                            "Are you sure you want to use it?")
                 .arg(Email, reason),
             TMessageButtons::YesNo) == TMessageAnswer::Yes;
}

}  // namespace

bool IsAllGroupsText(const QString& Text) {
  const QString t = Text.trimmed().toUpper();
  return t == QLatin1String("ALL") || t == QLatin1String("ALL_GROUPS") || t == QLatin1String("ALL GROUPS");
}

bool LoadReprocessEntry(TdmML& DM, TReprocessEntry& Entry) {
  TLORNEXTable& t = *DM.tblErrors;
  if (!t.Active() || t.IsEmpty()) return false;
  auto text = [&](const char* Name) { return t.FieldByName(QLatin1String(Name))->AsString(); };
  TReprocessEntry e;
  e.Email = text("Email").trimmed();
  e.Group = text("Group").trimmed();
  if (e.Email.isEmpty() && e.Group.isEmpty()) return false;
  e.Key = t.FieldByName(QStringLiteral("Index"))->AsInteger();
  e.Date = DateTimeField(t, "Date");
  e.Action = t.FieldByName(QStringLiteral("Action"))->AsInteger();
  e.FullName = text("FullName");
  ParseQVTAddressLine(text("AddressFields"), e.Address);
  e.CustomFields = text("CustomFields").split(u'\n', Qt::SkipEmptyParts);
  for (QString& line : e.CustomFields) line = line.trimmed();
  e.Language = text("Language");
  e.FailureCode = t.FieldByName(QStringLiteral("FailureCode"))->AsInteger();
  e.Details = text("Details");
  Entry = e;
  return true;
}

TReprocessForm ProposeReprocessForm(const TReprocessEntry& Entry, const QString& DefaultGroup, int PreviousAction) {
  TReprocessForm f;
  const int group = GetReprocessActionGroup(Entry.Action);
  f.Action = group == raAdd || group == raRemove || group == raUpdate ? group : PreviousAction;
  f.Email = Entry.Email;
  f.Group = DefaultGroup;
  switch (f.Action) {
    case raUpdate: f.NewEmail = Entry.Group; break;
    case raAdd: f.Group = CapitalizeWords(Entry.Group.toLower(), false); break;
    case raRemove: f.Group = Entry.Group; break;
    default: break;
  }
  if (f.Action == raAdd && f.Group.isEmpty()) f.Group = DefaultGroup;
  return f;
}

QStringList ReprocessEmailProposals(const TReprocessEntry& Entry, bool ForNewEmail) {
  QStringList list;
  const bool update = GetReprocessActionGroup(Entry.Action) == raUpdate;
  if (ForNewEmail) {
    if (!update) return list;
    SuggestEmailAddressCorrections(Entry.Group, list, false);
    if (!Entry.Group.isEmpty()) {
      const QString wildcard = ReprocessDomainWildcard(Entry.Group);
      if (!wildcard.isEmpty() && !list.contains(wildcard)) list << wildcard;
    }
    return list;
  }
  if (!update) SuggestEmailAddressCorrections(Entry.Email, list, false);
  if (GetReprocessActionGroup(Entry.Action) != raAdd && !Entry.Email.isEmpty()) {
    const QString wildcard = ReprocessDomainWildcard(Entry.Email);
    if (!wildcard.isEmpty() && !list.contains(wildcard)) list << wildcard;
  }
  return list;
}

bool ReprocessEntry(TdmML& DM, const TReprocessEntry& Entry, const TReprocessForm& Form, bool Interactive,
                    const TReprocessHost& Host) {
  AddToDebugLog(kReprocessTag, QStringLiteral("Start"), false);
  struct TEnd {
    ~TEnd() { AddToDebugLog(kReprocessTag, QStringLiteral("End"), false); }
  } end;
  if (Form.Action == raNone) return false;
  TLORNEXTable& errors = *DM.tblErrors;
  // The grid may have moved the shared cursor since the entry was loaded.
  auto onEntry = [&] { return Entry.Key <= 0 || errors.Locate(QStringLiteral("Index"), Entry.Key, {}); };
  const int kind = GetReprocessAckKind(Entry.Action);
  if (Form.Action == raUpdate) {
    if (!IsDomainWildcard(Form.Email) &&
        !AddressAccepted(Form.NewEmail, !Form.IgnoreRules, Entry.Address.Country, QString(), Interactive, Host))
      return false;
    if (!Host.ChangeEmailAddress) {
      AddToDebugLog(kReprocessTag, QStringLiteral("No address change service: entry kept"));
      return false;
    }
    if (!onEntry()) return false;
    errors.Delete();
    Host.ChangeEmailAddress(Form.Email, Form.NewEmail, Form.IgnoreRules, kind, Form.SendAcknowledgement, Interactive);
    return true;
  }
  const bool add = Form.Action == raAdd;
  QString groups = Form.Group.trimmed();
  if (!Interactive && GetGroupID(*DM.tblGroups, groups, false, true, false) <= 0 && !groups.contains(u',')) {
    if (!add) {
      if (!groups.isEmpty() && !IsAllGroupsText(groups)) {
        ControlBeep();
        return false;
      }
    } else {
      groups = GetDefaultGroupName(DM);
    }
  }
  if (!Host.CheckGroups || !Host.CheckGroups(groups, !add)) {
    if (!Host.CheckGroups) AddToDebugLog(kReprocessTag, QStringLiteral("No group check service: entry kept"));
    return false;
  }
  if (add && !IsDomainWildcard(Form.Email) &&
      !AddressAccepted(Form.Email, !Form.IgnoreRules, Entry.Address.Country, groups, Interactive, Host))
    return false;
  if (!Host.ProcessSubscribeOrUnsubscribe) {
    AddToDebugLog(kReprocessTag, QStringLiteral("No subscribe processing service: entry kept"));
    return false;
  }
  // The stored request goes along as a file of the user's own temporary
  // folder, made exclusively, and is removed whatever happens.
  if (!onEntry()) return false;
  const QString messageFile = SaveStoredSubscribeMessage(DM, errors, false);
  struct TRemove {
    QString File;
    ~TRemove() {
      if (!File.isEmpty()) QFile::remove(File);
    }
  } remove{messageFile};
  errors.Delete();
  TSubscribeRequest r;
  r.Group = groups;
  r.Address = TSmtpAddress{Host.FixNameCasing ? FixNameCase(Entry.FullName) : Entry.FullName, Form.Email.trimmed()};
  r.Details = Entry.Address;
  r.Language = Entry.Language;
  r.CustomFields = Entry.CustomFields;
  r.InsertionInfo = QStringLiteral("~%1").arg(kReprocessErrorTag);
  r.Date = Entry.Date;
  r.SkipChecks = true;
  r.SendAcknowledgement = Form.SendAcknowledgement;
  r.DoubleOptIn = Form.DoubleOptIn;
  r.DirectEntry = true;
  r.HistoryMode = 2;
  r.SubscribeMessageFile = messageFile;
  r.AllowLockedGroup = true;
  r.ByAdministrator = kind == 1;
  Host.ProcessSubscribeOrUnsubscribe(add, r);
  return true;
}
