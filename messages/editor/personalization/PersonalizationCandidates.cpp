/*
 * Supplies the field dialog with its categories, the fields in each, the extra panel a field needs
 * and the error that keeps OK from closing. The group flags of the input decide which fields exist
 * at all; a full candidate list is built from them on each request and then either sorted or
 * filtered by category. A candidate's source and field name, not its caption, decide its category.
 * The panel derived from the chosen candidate in turn decides which of the user's entries are
 * checked on OK.
 */
#include "messages/editor/personalization/PersonalizationCandidates.h"

#include <algorithm>

#include "memberdb/FieldCategories.h"
#include "memberdb/FieldVocabulary.h"
#include "messages/ConditionalText.h"
#include "messages/PersonalizationFields.h"
#include "messages/PersonalizationFiles.h"
#include "messages/PersonalizationPlaceholders.h"
#include "messages/editor/personalization/PersonalizationMenu.h"

namespace {

// These texts are both shown and compared: the dialog hands a category back by its text, so the
// list and the filter have to use the same constants.
const QString kAll = QStringLiteral("All Personalization Fields");
const QString kCustom = QStringLiteral("Custom Fields");
const QString kAvailable = QStringLiteral("Available Fields");
const QString kColumns = QStringLiteral("Columns in Import File");

using TCandidate = TPersonalizationCandidate;

// For entries whose placeholder is spelled out rather than derived from the field name. The source
// is still Member, so the category is looked up by FieldName, which therefore has to be a name the
// category lookup knows.
TCandidate Computed(const char* Caption, const char* Placeholder, const char* FieldName) {
  return {QLatin1String(Caption), QLatin1String(Placeholder), QLatin1String(FieldName), TCandidate::Member, 9999};
}

// Without a Caption the display name is looked up from the field name; a given one overrides it.
// The placeholder is derived from the field name in both cases, so changing a caption does not
// affect messages.
TCandidate MemberField(const char* FieldName, const char* Caption = nullptr) {
  const QString name = QLatin1String(FieldName);
  return {Caption ? QLatin1String(Caption) : GetMemberFieldDisplayName(name), FieldNameToPlaceholder(name), name,
          TCandidate::Member, 9999};
}

// Every candidate of the input in the dialog's order.
std::vector<TCandidate> AllCandidates(const TPersonalizationFieldsInput& In) {
  // The order of the calls below is the order within a category; only the list of all fields is
  // sorted. Insert a new field where it should appear.
  std::vector<TCandidate> c;
  const bool member = In.Groups & pfgMember;
  if (In.Groups & pfgAcknowledgement) {
    c.push_back(Computed("Processing Summary", "%Result%", "RESULT"));
    if (In.NonEnglish) c.push_back(Computed("English Processing Summary", "%ResultInEnglish%", "RESULTINENGLISH"));
  }
  if (In.Groups & pfgGroup) c.push_back(Computed("Group", "%Group%", "GROUP"));
  // These four are added whatever the groups are, unlike the further member fields below.
  c.push_back(MemberField("Email", "Email Address"));
  c.push_back(MemberField("FirstName", "First Name"));
  c.push_back(MemberField("LastName", "Last Name"));
  c.push_back(MemberField("FullName", "Full Name"));
  if (member) {
    c.push_back(MemberField("Title"));
    c.push_back(MemberField("Company", "Company"));
    c.push_back(Computed("Full Postal Address", "%PostalAddress%", "PostalAddress"));
  }
  c.push_back(Computed("Current Date", "%Date%", "DATE"));
  if (member) {
    for (const char* f : {"Address", "City"}) c.push_back(MemberField(f));
    c.push_back(MemberField("State", "State/Province"));
    c.push_back(MemberField("ZIP", "ZIP/Postcode"));
    for (const char* f : {"Country", "Phone", "Mobile", "Fax"}) c.push_back(MemberField(f));
    c.push_back(MemberField("BounceCount", "Undeliverable Message Count"));
    c.push_back(MemberField("LastBounce", "Last Undeliverable Message"));
    c.push_back(MemberField("AdminSentDate", "Admin Sent Date"));
    c.push_back(MemberField("AdminSentCount", "Admin Sent Count"));
    c.push_back(MemberField("UserSentDate", "Member Sent Date"));
    c.push_back(MemberField("UserSentCount", "Member Sent Count"));
    c.push_back(MemberField("VacationSince", "On Vacation Since"));
    c.push_back(MemberField("LastReminder", "Last Reminder"));
    c.push_back(MemberField("ReminderSentCount", "Reminders Sent"));
    c.push_back(MemberField("Birthday"));
    c.push_back(MemberField("Sex", "Gender"));
    c.push_back(MemberField("Language"));
    c.push_back(MemberField("Index", "Member ID"));
    c.push_back(MemberField("RecordDate", "Join Date"));
    c.push_back(MemberField("Domain"));
    c.push_back(MemberField("TLD", "Top Level Domain"));
    c.push_back(MemberField("Comments", "Notes"));
    c.push_back(MemberField("GroupMembership", "Group Membership"));
    c.push_back(MemberField("LastGroupJoined", "Last Group Joined"));
    c.push_back(MemberField("ActivityCount", "Activity Count"));
    c.push_back(MemberField("LastActivity", "Last Activity"));
    c.push_back(MemberField("ClickCount", "Response Count"));
    c.push_back(MemberField("LastClick", "Last Response"));
    for (const QString& name : In.CustomFields)
      c.push_back({name, FieldNameToPlaceholder(name), name, TCandidate::Custom, 9999});
  }
  // Here the list entry is itself the placeholder and the caption is derived from it. Condition
  // fields are left out. FieldName stays empty, so the source alone places these entries.
  if (In.Groups & pfgAvailable)
    for (const QString& entry : In.List)
      if (!IsConditionField(entry)) c.push_back({PlaceholderToFieldName(entry), entry, QString(), TCandidate::Available, 9999});
  // The column "First Name" is captioned as it stands and gets the placeholder
  // "%Column:First_Name%". The copy is needed because replace changes the string it is called on.
  if (In.Groups & pfgFileColumns)
    for (const QString& column : In.List)
      c.push_back({column, QStringLiteral("%Column:") + QString(column).replace(u' ', u'_') + u'%', QString(),
                   TCandidate::Column, 9999});
  c.push_back(Computed("Current Day of Month", "%CurrentDay%", "CurrentDay"));
  c.push_back(Computed("Current Month", "%CurrentMonth%", "CurrentMonth"));
  c.push_back(Computed("Current Year", "%CurrentYear%", "CurrentYear"));
  c.push_back(Computed("Sender Email", "%SenderEmail%", "SENDEREMAIL"));
  c.push_back(Computed("Sender Full Name", "%SenderName%", "SENDERNAME"));
  c.push_back(Computed("Signature", "%Signature%", "Signature"));
  // The part in angle brackets marks where the user's group or filename belongs. The field names
  // of this entry and the next end in a colon and must stay equal to those tested by the two
  // Is...Candidate functions.
  c.push_back(Computed("Group Join Date", "%Group_Join_Date:<Group>%", "GROUP_JOIN_DATE:"));
  c.push_back(Computed("Read From File", "%Read_From_File:<Filename>%", "READ_FROM_FILE:"));
  c.push_back(Computed("Random Number", "%Random:10%", "RANDOM:"));
  c.push_back(Computed("Coded Date", "%DateCode%", "DateCode"));
  return c;
}

bool InCategory(const TCandidate& C, const QString& Category) {
  // Custom, available and column entries belong to exactly one category each; only member entries
  // go on to the lookup by name. The category of all fields never gets here, as the caller handles
  // it first.
  switch (C.Source) {
    case TCandidate::Custom: return Category == kCustom;
    case TCandidate::Available: return Category == kAvailable;
    case TCandidate::Column: return Category == kColumns;
    case TCandidate::Member: break;
  }
  return IsFieldInCategory(C.FieldName, Category, false);
}

}  // namespace

QString TPersonalizationCandidate::EntryText() const {
  // For example "Group~%Group%~9999".
  return Caption + u'~' + Placeholder + u'~' + QString::number(Image);
}

QStringList PersonalizationFieldCategories(const TPersonalizationFieldsInput& In) {
  QStringList c;
  const bool member = In.Groups & pfgMember;
  if (In.Groups & pfgCommon) c << QStringLiteral("Common Fields");
  if (In.Groups & pfgAcknowledgement) c << QStringLiteral("Acknowledgement Fields");
  if (member) c << QStringLiteral("Address Fields");
  // Categories that depend on the caller's lists are offered only when the list has entries. The
  // available fields and the file columns both draw on In.List.
  if (member && !In.CustomFields.isEmpty()) c << kCustom;
  if (member) c << QStringLiteral("Sending Fields") << QStringLiteral("Other Fields");
  if ((In.Groups & pfgAvailable) && !In.List.isEmpty()) c << kAvailable;
  if ((In.Groups & pfgFileColumns) && !In.List.isEmpty()) c << kColumns;
  // These two are offered for any input, so the result is never empty.
  c << QStringLiteral("Advanced Fields") << kAll;
  return c;
}

std::vector<TPersonalizationCandidate> PersonalizationFieldCandidates(const TPersonalizationFieldsInput& In,
                                                                      const QString& Category) {
  std::vector<TCandidate> all = AllCandidates(In);
  if (Category == kAll) {
    // The sort ignores case, and being stable it keeps entries with equal captions in the dialog's
    // order.
    std::stable_sort(all.begin(), all.end(), [](const TCandidate& a, const TCandidate& b) {
      return a.Caption.compare(b.Caption, Qt::CaseInsensitive) < 0;
    });
    return all;
  }
  // An unknown category is no error; it simply matches no custom, available or column entry.
  std::vector<TCandidate> chosen;
  for (const TCandidate& c : all)
    if (InCategory(c, Category)) chosen.push_back(c);
  return chosen;
}

bool IsReadFromFileCandidate(const TPersonalizationCandidate& C) { return C.FieldName == "READ_FROM_FILE:"; }
bool IsGroupJoinDateCandidate(const TPersonalizationCandidate& C) { return C.FieldName == "GROUP_JOIN_DATE:"; }

TFieldExtraPanel ExtraPanelOf(const TPersonalizationCandidate& C) {
  // The first match wins, so the file and group entries keep their own panel whatever the date
  // test would say of them.
  if (IsReadFromFileCandidate(C)) return TFieldExtraPanel::File;
  if (IsGroupJoinDateCandidate(C)) return TFieldExtraPanel::Group;
  if (TakesDateAdjustment(C.Placeholder, C.Source == TCandidate::Custom)) return TFieldExtraPanel::DateAdjustment;
  return TFieldExtraPanel::None;
}

// Returns the first problem found, or an empty string when the dialog may close. File name and
// group are looked at only while their panel is the active one, so leftovers in a hidden panel do
// not block OK.
QString FieldDialogOkError(const TFieldDialogChoice& Choice, const QStringList& Folders) {
  if (!Choice.HasField) return QStringLiteral("You have not selected a field!");
  if (Choice.Panel == TFieldExtraPanel::File) {
    if (Choice.FileName.trimmed().isEmpty()) return QStringLiteral("You have not specified a filename!");
    // The trimmed name is what is checked against Folders; Choice itself keeps the name as typed.
    if (!IsPersonalizationFileAllowed(Choice.FileName.trimmed(), Folders))
      return QStringLiteral("Only a file in a message folder or in the settings folder can be read into a message.");
  }
  // Only an empty or blank group is refused; whether the group exists is not tested here.
  if (Choice.Panel == TFieldExtraPanel::Group && Choice.Group.trimmed().isEmpty())
    return QStringLiteral("You have not specified a group!");
  return QString();
}
