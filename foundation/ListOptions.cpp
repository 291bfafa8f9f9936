/*
 * Loads, saves and queries the options of list mail processing. The switches travel through tables
 * that tie an INI section and key to a struct member, and loading and saving share the same table,
 * so the two cannot drift apart. The word lists live in files of their own and are kept sorted
 * without regard to ASCII case, which the binary searches depend on. The matching methods then
 * work on the loaded lists only and read no file.
 */
#include "foundation/ListOptions.h"

#include <algorithm>

#include "foundation/AsciiCase.h"
#include "foundation/DebugLogHook.h"
#include "foundation/IniRoutines.h"
#include "foundation/SettingKeys.h"
#include "foundation/SettingsFolder.h"
#include "foundation/SmtpAddress.h"
#include "foundation/StringListRoutines.h"
#include "foundation/UndeliverablePhrases.h"

namespace {
// The order must agree with SameText: Add and IndexOf look only at the one entry lower_bound stops
// at, so an order that told "Join" from "JOIN" would let duplicates in and miss entries.
bool AsciiLess(const QString& A, const QString& B) { return AsciiUpper(A) < AsciiUpper(B); }

const QString kDefaultWebFormSubject = QStringLiteral("Submission from your web site");

// The built-in words may be given in any order, since Assign sorts whatever was loaded.
void LoadSorted(TSortedStringList& List, const QString& FileName, const QString& DefaultFile,
                const QStringList& BuiltIn) {
  QStringList items;
  LoadSettingsList(items, FileName, DefaultFile, BuiltIn);
  List.Assign(items);
}

// The first phrase of List found in Subject; '' when none.
QString FindPhrase(const TSortedStringList& List, const QString& Subject) {
  // An empty entry is skipped because '' is the answer for no match; returning it would end the
  // search and hide a later phrase that does occur.
  for (const QString& phrase : List.Items())
    if (!phrase.isEmpty() && AsciiIndexOf(Subject, phrase) >= 0) return phrase;
  return QString();
}

// Only as many characters as the prefix has are searched, so a long entry is not scanned to its
// end. The sizeof counts the closing zero byte, hence the 1 taken off.
bool IsSenderEntry(const QString& Entry) {
  return AsciiIndexOf(Entry.left(int(sizeof(kUndeliverableSenderPrefix)) - 1),
                      QLatin1String(kUndeliverableSenderPrefix)) == 0;
}

// The member's name becomes the key text, so renaming a field also renames its key and values
// already stored under the old name are no longer found. Each function using the macro must define
// R as its struct.
#define KEY(Section, Field) TSettingKey<R>{Section, #Field, &R::Field}

const std::vector<TSettingKey<TBlockingOptions>>& BlockingKeys() {
  using R = TBlockingOptions;
  static const std::vector<TSettingKey<R>> keys{
      KEY("AutoProcessing", AcknowledgementsForBlockedAddresses), KEY("Settings", BlockUndeliverables),
      KEY("Settings", UnsubscriberBlocking), KEY("Database", BlockInvalidTlds),
      KEY("Database", BlockAdminDeletionsFromResubscribing), KEY("Database", AutoImportBlockingFilename)};
  return keys;
}

const std::vector<TSettingKey<TMailingListCommandOptions>>& CommandKeys() {
  using R = TMailingListCommandOptions;
  static const std::vector<TSettingKey<R>> keys{
      KEY("Settings", AddAddress), KEY("Settings", RemoveAddress), KEY("Settings", AllowSubInfo),
      KEY("Settings", AllowGroupInfo), KEY("MessageChecking", OnlySearchSubjectForCommands),
      KEY("MessageChecking", DoNotSupportSenderAddress), KEY("Database", AllowGroupsContainingSpaces)};
  return keys;
}

const std::vector<TSettingKey<TBounceOptions>>& BounceKeys() {
  using R = TBounceOptions;
  static const std::vector<TSettingKey<R>> keys{
      KEY("Settings", FailedMail), KEY("Settings", RemoveOutofOffice), KEY("Settings", BounceMax),
      KEY("Settings", ResetBounceMonths), KEY("Settings", BounceDays),
      KEY("MessageChecking", ProcessUnknownUndeliverableMessages), KEY("Settings", HardBounceRatio)};
  return keys;
}

const std::vector<TSettingKey<TWebFormProcessing>>& WebFormKeys() {
  using R = TWebFormProcessing;
  static const std::vector<TSettingKey<R>> keys{KEY("Settings", ProcessWebForms),
                                                KEY("MessageChecking", WebFormSubjectsPartialMatching),
                                                KEY("MessageChecking", WebFormProcessingSchema)};
  return keys;
}
#undef KEY
}  // namespace

// The first spelling wins: adding "JOIN" after "Join" changes nothing and gives false. Otherwise S
// goes in at the position found, which keeps the list sorted.
bool TSortedStringList::Add(const QString& S) {
  const auto at = std::lower_bound(fItems.begin(), fItems.end(), S, AsciiLess);
  if (at != fItems.end() && SameText(*at, S)) return false;
  fItems.insert(at, S);
  return true;
}

void TSortedStringList::Assign(const QStringList& Items) {
  fItems.clear();
  for (const QString& s : Items) Add(s);
}

qsizetype TSortedStringList::IndexOf(const QString& S) const {
  const auto at = std::lower_bound(fItems.begin(), fItems.end(), S, AsciiLess);
  return at != fItems.end() && SameText(*at, S) ? at - fItems.begin() : -1;
}

// Only the pair 1 and 0 is changed: mode 2 stays 2 whatever UnsubscriberBlocking holds. The field
// itself keeps its value.
int TBlockingOptions::GetBlockedAckMode() const {
  return AcknowledgementsForBlockedAddresses == 1 && UnsubscriberBlocking == 0 ? 0
                                                                               : AcknowledgementsForBlockedAddresses;
}

bool TBlockingOptions::MatchesBlockedList(const QString& S) const {
  return !FindPhrase(BlockedAddresses, S).isEmpty();
}

bool TBlockingOptions::IsBlockedCountry(const QString& S) const {
  return !S.isEmpty() && BlockedCountries.Contains(S);
}

bool TBounceOptions::SubjectMatchesUndeliverables(const QString& Subject) const {
  for (const QString& phrase : UndeliverableSubjects.Items()) {
    // Subject phrases and sender entries share one list; without this test the text of a sender
    // entry would be looked for in subjects.
    if (phrase.isEmpty() || IsSenderEntry(phrase) || AsciiIndexOf(Subject, phrase) < 0) continue;
    AddToDebugLog(QStringLiteral("SubjectMatchesUndeliverables"),
                  "IsUndeliverableMessage: TRUE (\"" + phrase + "\")");
    return true;
  }
  return false;
}

bool TBounceOptions::SenderMatchesUndeliverables(const TSmtpAddress& Sender) const {
  const QString email = Sender.Email.trimmed(), name = Sender.Name.trimmed();
  for (const QString& entry : UndeliverableSubjects.Items()) {
    if (!IsSenderEntry(entry)) continue;
    const QString form = entry.mid(int(sizeof(kUndeliverableSenderPrefix)) - 1).trimmed();
    if (form.isEmpty() || (AsciiIndexOf(email, form) != 0 && !SameText(name, form))) continue;
    AddToDebugLog(QStringLiteral("SenderMatchesUndeliverables"), "IsUndeliverableMessage: TRUE (\"" + entry + "\")");
    return true;
  }
  return false;
}

bool TBounceOptions::IsOutOfOfficeSubject(const QString& Subject) const {
  return !FindPhrase(OutOfOfficeSubjects, Subject).isEmpty();
}

bool TBounceOptions::IsDelayWarning(const QString& Subject) {
  return AsciiIndexOf(Subject, QStringLiteral("Delivery has been delayed")) >= 0 ||
         AsciiIndexOf(Subject, QStringLiteral("Warning: could not send message")) >= 0;
}

void LoadOptions(TCustomIniFile& Ini, TBlockingOptions& O) {
  ReadSettingKeys(Ini, O, BlockingKeys());
  LoadSorted(O.BlockedAddresses, QStringLiteral("Except.txt"), QString(), {".com.com", "hotmial", "nothanks"});
  LoadSorted(O.BlockedCountries, QStringLiteral("BlockedCountries.txt"), QString(), {});
}

void LoadOptions(TCustomIniFile& Ini, TMailingListCommandOptions& O) {
  ReadSettingKeys(Ini, O, CommandKeys());
  LoadSorted(O.SubscribeWords, QStringLiteral("Addstr.txt"), QString(), {"ADD", "JOIN", "SUBSCRIBE", "SUSCRIBE"});
  LoadSorted(O.UnsubscribeWords, QStringLiteral("Remstr.txt"), QString(),
             {"REMOVE", "UNSCRIBE", "UNSUBSCRIBE", "UNSUSCRIBE"});
  LoadSorted(O.ModifyWords, QStringLiteral("Modifystr.txt"), QString(), {"CHANGE", "MODIFY", "UPDATE"});
  LoadSorted(O.IgnoredWords, QStringLiteral("IgnoreWords.txt"), QString(), {"me", "from", "to", "re:", "please"});
}

void LoadOptions(TCustomIniFile& Ini, TBounceOptions& O) {
  ReadSettingKeys(Ini, O, BounceKeys());
  LoadSorted(O.UndeliverableSubjects, QStringLiteral("Failed.txt"), QStringLiteral("Undeliverable.ddt"),
             DefaultUndeliverablePhrases());
  LoadSorted(O.OutOfOfficeSubjects, QStringLiteral("OutOfOffice.txt"), QStringLiteral("OutOfOffice.ddt"), {});
}

void LoadOptions(TCustomIniFile& Ini, TWebFormProcessing& O) {
  ReadSettingKeys(Ini, O, WebFormKeys());
  // A list from anywhere but the settings folder means the user has no list file yet, so the
  // single subject of the older key is merged in, unless it is there already. As saving writes
  // that file, the older key then loses its say.
  if (LoadSettingsList(O.WebFormSubjects, QStringLiteral("WebFormSubjects.ddt"), QString(), {}) !=
      TSettingsListSource::SettingsFolder) {
    const QString older = ReadIniString(Ini, QStringLiteral("Settings"), QStringLiteral("WebFormSubject"),
                                        kDefaultWebFormSubject);
    if (IndexOfText(O.WebFormSubjects, older) < 0) O.WebFormSubjects.append(older);
  }
  // The list can be empty here only when the settings folder's own file held no subjects, because
  // the branch above leaves at least one.
  if (O.WebFormSubjects.isEmpty()) O.WebFormSubjects.append(kDefaultWebFormSubject);
}

bool SaveOptions(TCustomIniFile& Ini, const TBlockingOptions& O) {
  WriteSettingKeys(Ini, O, BlockingKeys());
  // This must follow WriteSettingKeys, which has just stored the raw field under the same key.
  // With the field at 1 and UnsubscriberBlocking at 0, the file first gets 1 and then 0, while O
  // stays unchanged.
  WriteIniInteger(Ini, QStringLiteral("AutoProcessing"), QStringLiteral("AcknowledgementsForBlockedAddresses"),
                  O.GetBlockedAckMode());
  // The single & evaluates both sides, so a failure with one list does not keep the other from
  // being written; && would stop at the first false. The other SaveOptions functions with several
  // lists do the same.
  return SaveSettingsList(O.BlockedAddresses.Items(), QStringLiteral("Except.txt")) &
         SaveSettingsList(O.BlockedCountries.Items(), QStringLiteral("BlockedCountries.txt"));
}

bool SaveOptions(TCustomIniFile& Ini, const TMailingListCommandOptions& O) {
  WriteSettingKeys(Ini, O, CommandKeys());
  return SaveSettingsList(O.UnsubscribeWords.Items(), QStringLiteral("Remstr.txt")) &
         SaveSettingsList(O.IgnoredWords.Items(), QStringLiteral("IgnoreWords.txt")) &
         SaveSettingsList(O.ModifyWords.Items(), QStringLiteral("Modifystr.txt")) &
         SaveSettingsList(O.SubscribeWords.Items(), QStringLiteral("Addstr.txt"));
}

bool SaveOptions(TCustomIniFile& Ini, const TBounceOptions& O) {
  WriteSettingKeys(Ini, O, BounceKeys());
  // Both lists go to the user's files; the ".ddt" default files named in LoadOptions are not
  // written.
  return SaveSettingsList(O.OutOfOfficeSubjects.Items(), QStringLiteral("OutOfOffice.txt")) &
         SaveSettingsList(O.UndeliverableSubjects.Items(), QStringLiteral("Failed.txt"));
}

bool SaveOptions(TCustomIniFile& Ini, const TWebFormProcessing& O) {
  WriteSettingKeys(Ini, O, WebFormKeys());
  return SaveSettingsList(O.WebFormSubjects, QStringLiteral("WebFormSubjects.ddt"));
}
