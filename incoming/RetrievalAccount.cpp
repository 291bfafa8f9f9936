/*
 * Holds one mail source and its processing rules, and moves them to and from an ini section. The
 * stored kind is not used directly: GetAccountType first fits it to the configured e-mail
 * software, and naming, comparison, completeness and saving all build on that result. An empty
 * name and an ID of 0 are placeholders, resolved by GetName and GetID. The Init methods start from
 * Clear and then overwrite what their kind needs.
 */
#include "incoming/RetrievalAccount.h"

#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/SettingsFolder.h"
#include "sending/SendingHooks.h"
#include "sending/SendingProfile.h"

void TRetrievalAccount::Clear() {
  *this = TRetrievalAccount();
  AccountType = GetEmailSoftware() == 1 ? kOutlookAccount : kEmailSoftwareAccount;
  // A new mailbox is read over TLS unless the user says otherwise.
  Pop.SSLMethod = kNewPopAccountSSLMethod;
  Pop.Port = kNewPopAccountPort;
  OutlookFolder.Init(QStringLiteral("Inbox"));
  NewID(0);
}

int TRetrievalAccount::GetID() {
  if (ID == 0) NewID(0);
  return ID;
}

void TRetrievalAccount::NewID(int Offset) { ID = NewRandomID(Offset); }

// Swaps the Outlook and e-mail software kinds when they don't fit the configured program;
// AccountType itself stays unchanged. With software 1 a stored 3 gives 1, with software 2 to 5 a
// stored 1 gives 3. POP accounts and -1 pass through.
int TRetrievalAccount::GetAccountType() const {
  const int software = GetEmailSoftware();
  if (software == 1 && AccountType == kEmailSoftwareAccount) return kOutlookAccount;
  if (software >= 2 && software <= 5 && AccountType == kOutlookAccount) return kEmailSoftwareAccount;
  return AccountType;
}

QString TRetrievalAccount::GetName() const { return Name.isEmpty() ? GetDefaultName() : Name; }

// Storing an empty string lets the shown name follow later changes of kind, folder or host.
// Setting "Outlook Inbox" on an Inbox account stores '', and after a switch to another folder
// GetName gives that folder's name.
void TRetrievalAccount::SetName(const QString& NewName) { Name = NewName == GetDefaultName() ? QString() : NewName; }

QString TRetrievalAccount::GetDefaultName() const {
  switch (GetAccountType()) {
    case kOutlookAccount:
      if (OutlookFolder.IsInbox()) return QStringLiteral("Outlook Inbox");
      return QStringLiteral("Outlook Folder: %1").arg(OutlookFolder.GetDisplayName());
    case kPopAccount:
      if (Pop.Host.isEmpty()) return QStringLiteral("Unspecified Pop Account");
      return QStringLiteral("Pop Account on %1").arg(Pop.Host);
    case kEmailSoftwareAccount:
      switch (GetEmailSoftware()) {
        case 2: return QStringLiteral("Windows Mail Inbox");
        case 3: return QStringLiteral("Outlook Express Inbox");
        default: return QStringLiteral("Email Software Inbox");
      }
    default: return QString();
  }
}

// Every kind but POP counts as complete, even -1.
bool TRetrievalAccount::IsComplete() const {
  return GetAccountType() != kPopAccount || (!Pop.Host.isEmpty() && Pop.Port > 0);
}

// Compares where mail is fetched from, not IDs, names or processing actions. Two e-mail software
// accounts are the same source because that kind has no settings to tell them apart, while
// accounts of an unknown kind such as -1 never match.
bool TRetrievalAccount::SameSource(const TRetrievalAccount& A, const TRetrievalAccount& B) {
  const int type = A.GetAccountType();
  if (type != B.GetAccountType()) return false;
  switch (type) {
    case kOutlookAccount: return TOutlookFolder::SameAs(A.OutlookFolder, B.OutlookFolder);
    case kPopAccount: return SamePopSettings(A.Pop, B.Pop);
    case kEmailSoftwareAccount: return true;
    default: return false;
  }
}

void TRetrievalAccount::LoadFromIni(TCustomIniFile& Ini, const QString& Section, const QString& Prefix) {
  Name = Ini.ReadString(Section, Prefix + "Name", QString());
  ID = ReadIniInteger(Ini, Section, Prefix + "ID", 0);
  Enabled = ReadIniBool(Ini, Section, Prefix + "Enabled", true);
  // A section without this key gives -1, not the constructor's default, so a missing section does
  // not turn into a working account.
  AccountType = ReadIniInteger(Ini, Section, Prefix + "AccountType", -1);
  OutlookFolder.FromString(Ini.ReadString(Section, Prefix + "OutlookFolder", QString()));
  ReadPopSettings(Pop, Ini, Section, Prefix + "Pop", GetSettingsIniFilename());
  AfterProcessingAction = ReadIniInteger(Ini, Section, Prefix + "AfterProcessingAction", 1);
  AfterProcessingFolder.FromString(Ini.ReadString(Section, Prefix + "AfterProcessingFolder", QString()));
  AfterProcessingForwardEmail = Ini.ReadString(Section, Prefix + "AfterProcessingForwardEmail", QString());
  UnknownMessageAction = ReadIniInteger(Ini, Section, Prefix + "UnknownMessageAction", 0);
  UnknownMessageMoveFolder.FromString(Ini.ReadString(Section, Prefix + "UnknownMessageMoveFolder", QString()));
  UnknownMessageForwardEmail = Ini.ReadString(Section, Prefix + "UnknownMessageForwardEmail", QString());
}

// Writes the adjusted kind, so the file holds what was in effect when saving. GetID draws a
// missing ID and also keeps it in this record, so record and file agree.
void TRetrievalAccount::SaveToIni(TCustomIniFile& Ini, const QString& Section, const QString& Prefix) {
  const int type = GetAccountType();
  Ini.WriteString(Section, Prefix + "Name", Name);
  WriteIniInteger(Ini, Section, Prefix + "ID", GetID());
  WriteIniBool(Ini, Section, Prefix + "Enabled", Enabled);
  WriteIniInteger(Ini, Section, Prefix + "AccountType", type);
  // The source settings depend on the kind; the processing settings below are written for every
  // kind.
  if (type == kOutlookAccount) Ini.WriteString(Section, Prefix + "OutlookFolder", OutlookFolder.ToString());
  if (type == kPopAccount) WritePopSettings(Pop, Ini, Section, Prefix + "Pop");
  WriteIniInteger(Ini, Section, Prefix + "AfterProcessingAction", AfterProcessingAction);
  Ini.WriteString(Section, Prefix + "AfterProcessingFolder", AfterProcessingFolder.ToString());
  Ini.WriteString(Section, Prefix + "AfterProcessingForwardEmail", AfterProcessingForwardEmail);
  WriteIniInteger(Ini, Section, Prefix + "UnknownMessageAction", UnknownMessageAction);
  Ini.WriteString(Section, Prefix + "UnknownMessageMoveFolder", UnknownMessageMoveFolder.ToString());
  Ini.WriteString(Section, Prefix + "UnknownMessageForwardEmail", UnknownMessageForwardEmail);
}

// Clear resets the whole record before the arguments are read, so none of them may refer to this
// record's own fields. The ID it draws is replaced by one made with IDOffset.
void TRetrievalAccount::InitOutlook(const QString& NewName, int IDOffset, const TOutlookFolder& Folder,
                                    int AfterAction, const TOutlookFolder& MoveFolder, int UnknownAction) {
  Clear();
  NewID(IDOffset);
  Name = NewName;
  AccountType = kOutlookAccount;
  OutlookFolder = Folder;
  AfterProcessingAction = AfterAction;
  AfterProcessingFolder = MoveFolder;
  UnknownMessageAction = UnknownAction;
}

void TRetrievalAccount::InitPop(const QString& NewName, int IDOffset, const TPopSettings& Settings, int AfterAction,
                                int UnknownAction, const QString& ForwardEmail) {
  Clear();
  NewID(IDOffset);
  Name = NewName;
  AccountType = kPopAccount;
  // Replaces the TLS mode and port that Clear preset for a new mailbox.
  Pop = Settings;
  AfterProcessingAction = AfterAction;
  AfterProcessingForwardEmail = ForwardEmail;
  UnknownMessageAction = UnknownAction;
  // One address serves both forwarding cases, processed and unknown messages.
  UnknownMessageForwardEmail = ForwardEmail;
}

void TRetrievalAccount::InitEmailSoftware(const QString& NewName, int IDOffset, int AfterAction, int UnknownAction) {
  Clear();
  NewID(IDOffset);
  Name = NewName;
  AccountType = kEmailSoftwareAccount;
  AfterProcessingAction = AfterAction;
  UnknownMessageAction = UnknownAction;
}
