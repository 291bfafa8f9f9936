/*
 * Maintains lists of addresses as plain text lines: reading and writing them as files, moving the
 * one just used to the top, and merging in lines a user edited. Two special entries, for no
 * address and for opening the editor, can stand among the real ones, so reading and parsing filter
 * them out. Duplicates are recognised without regard to case.
 */
#include "dialogs/AddressListRules.h"

#include <QLocale>

#include "foundation/DebugLogHook.h"
#include "foundation/MailRoutines.h"
#include "foundation/TextFiles.h"

namespace {

bool ContainsIgnoringCase(const QStringList& List, const QString& Item) {
  return List.contains(Item, Qt::CaseInsensitive);
}

}  // namespace

QStringList WithoutSpecialAddressItems(const QStringList& Items) {
  QStringList result;
  for (const QString& item : Items)
    if (!item.isEmpty() && item != kNoneAddressItem && item != kEditAddressesItem) result << item;
  return result;
}

QStringList ReadAddressListFile(const QString& FileName) {
  if (FileName.isEmpty()) return {};
  bool ok = false;
  const QStringList lines = ReadTextLines(FileName, &ok);
  // A failed read gives an empty list, which the caller cannot tell from an empty file.
  return ok ? WithoutSpecialAddressItems(lines) : QStringList();
}

bool WriteAddressListFile(const QString& FileName, const QStringList& Items) {
  return !FileName.isEmpty() && WriteTextLines(FileName, Items);
}

// An address without an e-mail part stands for the "none" entry, which moves up only if the list
// already has it; otherwise the list is unchanged and the result is false.
bool MoveAddressToTop(QStringList& Items, const TSmtpAddress& Address) {
  QString text;
  if (Address.Email.isEmpty()) {
    if (!Items.contains(kNoneAddressItem)) return false;
    Items.removeOne(kNoneAddressItem);
    text = kNoneAddressItem;
  } else {
    text = GetSmtpAddressText(Address);
    qsizetype at = -1;
    // The whole list is searched for the bare e-mail before the full text is tried, so a bare
    // entry is the one replaced even if the full form stands higher.
    for (qsizetype i = 0; i < Items.size() && at < 0; ++i)
      if (Items[i].compare(Address.Email, Qt::CaseInsensitive) == 0) at = i;
    for (qsizetype i = 0; i < Items.size() && at < 0; ++i)
      if (Items[i].compare(text, Qt::CaseInsensitive) == 0) at = i;
    if (at >= 0) Items.removeAt(at);
  }
  while (Items.size() > kMaxAddressComboItems - 1) Items.removeLast();
  // The loop above left room for one entry, so the list stays within kMaxAddressComboItems.
  Items.prepend(text);
  return true;
}

TSmtpAddress AddressOfComboItem(const QString& Item) {
  if (Item.isEmpty() || Item == kNoneAddressItem || Item == kEditAddressesItem) return {};
  TSmtpAddress address;
  SetSmtpAddressText(address, Item);
  return address;
}

void AppendEditedAddresses(QStringList& List, const QStringList& Lines, const TAddressListOptions& Options,
                           const std::function<bool(const QString&)>& IsRestricted) {
  for (QString line : Lines) {
    if (Options.CleanAddresses) line = CleanEmailAddress(line);
    // The test uses the cleaned address even when CleanAddresses is off and the line itself is
    // kept as typed.
    if (Options.DropRestricted && IsRestricted && IsRestricted(CleanEmailAddress(line))) continue;
    // "@example.com" becomes "*@example.com" before the duplicate test, so it matches a wildcard
    // already listed.
    if (line.startsWith('@')) line.prepend('*');
    if (!line.isEmpty() && !ContainsIgnoringCase(List, line)) List << line;
  }
}

QStringList CheckEditedAddresses(QStringList& List, const QStringList& Lines, const TAddressCheck& Check,
                                 bool& Cancelled) {
  static const QString kTag = QStringLiteral("EditAddressList");
  QStringList rejected;
  Cancelled = false;
  for (const QString& raw : Lines) {
    const QString line = raw.trimmed();
    // Cancelling stops at this line; what was added to List earlier stays there.
    if (Check.ShowProgress && !Check.ShowProgress(line)) {
      Cancelled = true;
      break;
    }
    if (line.isEmpty() || ContainsIgnoringCase(List, line)) continue;
    TSmtpAddress address;
    SetSmtpAddressText(address, line);
    // The first test that applies decides. Without IsRestricted that test is passed over, but
    // without IsValid every line that gets as far as it is rejected.
    if (Check.IsRestricted && Check.IsRestricted(address.Email)) {
      AddToDebugLog(kTag, "Block Vantrel address: " + line);
      rejected << line;
    } else if (IsEmailInList(address.Email, Check.NeverSendDomains)) {
      AddToDebugLog(kTag, "Block Never send domain: " + line);
      rejected << line;
    } else if (Check.IsValid && Check.IsValid(address)) {
      List << line;
    } else {
      AddToDebugLog(kTag, "Block Invalid address: " + line);
      rejected << line;
    }
  }
  return rejected;
}

QString AddressFailuresHeading(qsizetype Count, bool AskToContinue) {
  // Only 1 takes the singular. Larger counts are grouped by the default locale, such as "1,200" in
  // English.
  QString heading = Count == 1 ? QStringLiteral("One address was rejected because it was invalid")
                               : QStringLiteral("%1 addresses were rejected because they were invalid ")
                                     .arg(QLocale().toString(static_cast<qlonglong>(Count)));
  if (AskToContinue) heading += QStringLiteral("\n\nAre you sure you want to continue?");
  return heading;
}
