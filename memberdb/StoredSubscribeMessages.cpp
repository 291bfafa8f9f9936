#include "memberdb/StoredSubscribeMessages.h"

#include <QFile>

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FileNames.h"
#include "foundation/FolderRoutines.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UserMessages.h"
#include "memberdb/GroupLookup.h"
#include "memberdb/MemberLookups.h"
#include "memberdb/dmML.h"
#include "platform/ExclusiveFile.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

TServiceHook<void(const QString&)> gViewer{"SetStoredMessageViewerHook", "the viewer of stored subscribe messages"};

// The extension used when the stored one is not letters and digits.
constexpr const char* FixedExtension = "txt";

bool IsPlainExtension(const QString& Ext) {
  if (Ext.isEmpty()) return false;
  for (QChar C : Ext)
    if (!(C.isDigit() || (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'))) return false;
  return true;
}

// A new file in the temporary folder, made exclusively; '' when none can be made.
QString CreateDatedTempFile(const QString& Ext, TDateTime Date) {
  const QString Folder = GetTempFolder();
  if (Folder.isEmpty()) return QString();
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    const QString Name = MakeDatedFileName(Folder + "Message." + Ext, QStringLiteral("_"), Date);
    if (Name.isEmpty()) return QString();
    if (CreateFileExclusive(Name)) return Name;
  }
  return QString();
}

void WriteWhole(const QString& FileName, const QByteArray& Bytes) {
  QFile File(FileName);
  if (!File.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
    throw EError("Cannot open " + FileName + ": " + File.errorString());
  if (File.write(Bytes) != Bytes.size() || !File.flush())
    throw EError("Cannot write " + FileName + ": " + File.errorString());
  File.close();
  if (File.error() != QFileDevice::NoError) throw EError("Cannot close " + FileName + ": " + File.errorString());
}

// tblLinks on the member's row of the group; raises when there is none.
void LocateMembership(TdmML& DM, const TSmtpAddress& Member, int GroupID) {
  const int MemberID = GetMemberIDOfAddress(DM, Member);
  if (MemberID < 1) throw EError(QStringLiteral("Invalid member"));
  if (!LocateMemberGroupLink(DM, MemberID, GroupID)) throw EError(QStringLiteral("Locate user in group error"));
}

}  // namespace

QString SaveStoredSubscribeMessage(TdmML& DM, TLORNEXTable& Table, bool ShowError) {
  QString FileName;
  try {
    const QString StoredExt = Table.FieldByName(QStringLiteral("SubscribeMessageExt"))->AsString().trimmed();
    const QByteArray Bytes = Table.FieldByName(QStringLiteral("SubscribeMessage"))->AsVariant().toByteArray();
    if (StoredExt.isEmpty() || Bytes.isEmpty()) return QString();
    const char* DateField = &Table == DM.tblErrors.get() ? "Date" : "InsertionDate";
    const QVariant Date = Table.FieldByName(QLatin1String(DateField))->AsVariant();
    const TDateTime When = Date.isNull() ? CurrentDateTime() : QDateTimeToDateTime(Date.toDateTime());
    FileName = CreateDatedTempFile(IsPlainExtension(StoredExt) ? StoredExt : QLatin1String(FixedExtension), When);
    if (FileName.isEmpty()) throw EError(QStringLiteral("No temporary file could be made"));
    WriteWhole(FileName, Bytes);
    return FileName;
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("SaveStoredSubscribeMessage"), "Error: " + ExceptionMessage(e));
    if (!FileName.isEmpty()) QFile::remove(FileName);
    if (ShowError)
      ShowUserMessage(TMessageKind::Error, QStringLiteral("An error was encountered saving the current message"));
    return QString();
  }
}

bool HasStoredSubscribeMessage(TdmML& DM, const TSmtpAddress& Member, int GroupID) {
  if (GetSmtpAddressEmail(Member).isEmpty() || GroupID < 0) return false;
  try {
    LocateMembership(DM, Member, GroupID);
    TLORNEXTable& Links = *DM.tblLinks;
    return !Links.FieldByName(QStringLiteral("SubscribeMessageExt"))->AsString().isEmpty() &&
           !Links.FieldByName(QStringLiteral("SubscribeMessage"))->IsNull();
  } catch (const std::exception&) {
    return false;
  }
}

bool HasStoredSubscribeMessageOfGroup(TdmML& DM, const TSmtpAddress& Member, const QString& GroupName) {
  const int GroupID = GetGroupID(*DM.tblGroups, GroupName, false, true, false);
  return GroupID > 0 && HasStoredSubscribeMessage(DM, Member, GroupID);
}

void ShowStoredSubscribeMessage(TdmML& DM, const TSmtpAddress& Member, int GroupID) {
  if (GroupID < 0) return;
  try {
    if (!HasStoredSubscribeMessage(DM, Member, GroupID)) throw EError(QStringLiteral("No message available"));
    const QString FileName = SaveStoredSubscribeMessage(DM, *DM.tblLinks, false);
    if (FileName.isEmpty()) throw EError(QStringLiteral("Save Error"));
    if (!ShowStoredMessageFile(FileName)) QFile::remove(FileName);
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("ShowStoredSubscribeMessage"), "Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Information,
                    "No subscribe message is stored for the current member's subscription to the group, " +
                        GetGroupName(*DM.tblGroups, GroupID, true) + ".");
  }
}

void ShowStoredSubscribeMessageOfGroup(TdmML& DM, const TSmtpAddress& Member, const QString& GroupName) {
  ShowStoredSubscribeMessage(DM, Member, GetGroupID(*DM.tblGroups, GroupName, false, true, false));
}

void SetStoredMessageViewerHook(TStoredMessageViewerHook Hook) { gViewer.Set(std::move(Hook)); }

bool ShowStoredMessageFile(const QString& FileName) {
  if (!gViewer.Provided()) return false;
  gViewer(FileName);
  return true;
}
