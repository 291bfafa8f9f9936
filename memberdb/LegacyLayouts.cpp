/*
 * Holds the table layouts of the oldest database format and the pairs of old and current field
 * names as constant arrays, and hands them out without copying. A caller takes the roles from
 * LegacyImportTables, looks up each layout with LegacyTable and can put it on a table component
 * with AssignLegacyTableDefs. The copy lists then tell which old field goes into which current
 * one. The arrays live as long as the program, so the references and spans stay valid. Layouts,
 * indexes and copy pairs are tied together only by field names, so a name changed in one must be
 * changed in the others.
 */
#include "memberdb/LegacyLayouts.h"

#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

// The options combine as flags: kPrimary | kCi gives a unique key that ignores case, while kCi
// alone still allows duplicates.
constexpr TIndexOptions kPrimary = ixPrimary | ixUnique;
constexpr TIndexOptions kCi = ixCaseInsensitive;

constexpr TListFieldSpec kMembersFields[] = {
    {"Index", ftAutoInc, 0, false, ""},      {"Item", ftString, 80, false, ""},
    {"Category", ftString, 80, false, ""},   {"Bounces", ftInteger, 0, false, ""},
    {"Comments", ftString, 80, false, ""},   {"Name", ftString, 50, false, ""},
    {"Salutation", ftString, 25, false, ""}, {"SendRights", ftBoolean, 0, false, ""},
    {"Surname", ftString, 25, false, ""},    {"Company", ftString, 50, false, ""},
    {"Address", ftString, 60, false, ""},    {"City", ftString, 25, false, ""},
    {"State", ftString, 10, false, ""},      {"ZIP", ftString, 10, false, ""},
    {"Country", ftString, 25, false, ""},    {"LastBounce", ftDate, 0, false, ""},
    {"Status", ftInteger, 0, false, ""},     {"NewUser", ftBoolean, 0, false, ""},
    {"SearchHit", ftBoolean, 0, false, ""},  {"Tagged", ftBoolean, 0, false, ""},
    {"PlainText", ftBoolean, 0, false, ""},  {"InsertDate", ftDateTime, 0, false, ""},
    {"ExtraInt", ftInteger, 0, false, ""},   {"ExtraBool", ftBoolean, 0, false, ""},
    {"Phone", ftString, 20, false, ""},      {"IntSearchHit", ftInteger, 0, false, ""},
    {"CustomFields", ftMemo, 0, false, ""},
};
// The key joins Index and Item, and Index is an autoincrement number, so two rows may hold the
// same Item. None of the other indexes is unique, which lets many members share a category or a
// name.
constexpr TListIndexSpec kMembersIndexes[] = {
    {"", "Index;Item", kPrimary},         {"ByCategory", "Category", kCi}, {"ByBounce", "Bounces", kCi},
    {"ByItem", "Item", kCi},              {"ByName", "Name", kCi},         {"BySearchHit", "SearchHit", kCi},
    {"ByIntSearchHit", "IntSearchHit", kCi},
};

constexpr TListFieldSpec kStatsFields[] = {
    {"Date", ftDate, 0, true, ""},          {"Subscribes", ftInteger, 0, false, ""},
    {"Unsubscribes", ftInteger, 0, false, ""}, {"Bounces", ftInteger, 0, false, ""},
    {"Notes", ftString, 200, false, ""},    {"Total", ftInteger, 0, false, ""},
};
// Date alone is the key, so a day has at most one row. Date is also the one field in these layouts
// whose bool is true.
constexpr TListIndexSpec kStatsIndexes[] = {{"", "Date", kPrimary | kCi}};

constexpr TListFieldSpec kSubStatsFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Date", ftDate, 0, false, ""},
    {"Category", ftString, 80, false, ""},
    {"Count", ftInteger, 0, false, ""},
};
// The key is Date;Category and not the autoincrement Index. A day can have one row for each
// category, and a second row for the same day and category breaks the key even when the category
// differs only in case.
constexpr TListIndexSpec kSubStatsIndexes[] = {{"", "Date;Category", kPrimary | kCi}, {"ByCategory", "Category", kCi}};

constexpr TListFieldSpec kMailLogFields[] = {
    {"Index", ftAutoInc, 0, false, ""},         {"Date", ftDate, 0, false, ""},
    {"Recipients", ftString, 40, false, ""},    {"RecipientString", ftString, 200, false, ""},
    {"RecipientCount", ftInteger, 0, false, ""}, {"Subject", ftString, 120, false, ""},
    {"Body", ftMemo, 0, false, ""},             {"IsHTML", ftBoolean, 0, false, ""},
    {"CustomHTML", ftBoolean, 0, false, ""},    {"Attachments", ftMemo, 0, false, ""},
    {"Comments", ftString, 200, false, ""},     {"ExtraInt", ftInteger, 0, false, ""},
    {"ExtraBool", ftBoolean, 0, false, ""},
};
constexpr TListIndexSpec kMailLogIndexes[] = {{"", "Index", kPrimary}, {"BySubject", "Subject", kCi}};

constexpr TListFieldSpec kScheduledFields[] = {
    {"Index", ftAutoInc, 0, false, ""},        {"BatchName", ftString, 50, false, ""},
    {"StartDate", ftDateTime, 0, false, ""},   {"NextSend", ftDateTime, 0, false, ""},
    {"Frequency", ftInteger, 0, false, ""},    {"SendCount", ftInteger, 0, false, ""},
    {"RecipientTotal", ftInteger, 0, false, ""}, {"RecipientSent", ftInteger, 0, false, ""},
    {"Subject", ftString, 200, false, ""},     {"Body", ftMemo, 0, false, ""},
    {"HTML", ftBoolean, 0, false, ""},         {"Customized", ftBoolean, 0, false, ""},
    {"Attachments", ftMemo, 0, false, ""},     {"SendType", ftInteger, 0, false, ""},
    {"SendTable", ftBlob, 0, false, ""},       {"Status", ftInteger, 0, false, ""},
    {"SendTableFile", ftString, 250, false, ""},
};
constexpr TListIndexSpec kScheduledIndexes[] = {{"", "Index", kPrimary}};

constexpr TListFieldSpec kOptInFields[] = {
    {"Index", ftAutoInc, 0, false, ""},    {"Email", ftString, 80, false, ""},
    {"Group", ftString, 80, false, ""},    {"Comments", ftString, 80, false, ""},
    {"FullName", ftString, 50, false, ""}, {"Other", ftMemo, 0, false, ""},
    {"Date", ftDateTime, 0, false, ""},    {"Action", ftSmallint, 0, false, ""},
};
// EmailGroup is not unique, so one address can have several rows for the same group.
constexpr TListIndexSpec kOptInIndexes[] = {{"", "Index", kPrimary}, {"EmailGroup", "Email;Group", kCi}};

constexpr TListFieldSpec kOldFormatFields[] = {
    {"Item", ftString, 80, false, ""},
    {"Category", ftString, 80, false, ""},
    {"Bounces", ftInteger, 0, false, ""},
    {"Comments", ftString, 80, false, ""},
};
// Item alone is the key here, without regard to case: "ANN" and "ann" cannot both be stored,
// though the full members layout accepts them.
constexpr TListIndexSpec kOldFormatIndexes[] = {{"", "Item", kPrimary | kCi}};

constexpr std::uint16_t V = kLegacyUserVersion;
// LegacyTable uses the role as the index into this array, so the rows must keep the order of
// TLegacyTableRole: ltMailLog is 3, and row 3 is maillog.DAT. The number in the second column
// repeats that position. Rows 0 and 6 name the same file because they describe two forms of the
// members table.
const TListTableSpec kTables[] = {
    {"qvtold.DAT", 0, "Members", "OLD_tblML", V, 0, kMembersFields, kMembersIndexes},
    {"mailstat.DAT", 1, "Statistics", "OLD_tblStats", V, 0, kStatsFields, kStatsIndexes},
    {"mailsubs.DAT", 2, "Subscription Statistics", "OLD_tblSubStats", V, 0, kSubStatsFields, kSubStatsIndexes},
    {"maillog.DAT", 3, "Sent Mail", "OLD_tblMailLog", V, 0, kMailLogFields, kMailLogIndexes},
    {"mailschd.dat", 4, "Scheduled Mail", "OLD_tblmailsched", V, 0, kScheduledFields, kScheduledIndexes},
    {"mailopts.dat", 5, "Opt-Ins", "OLD_tblOptIn", V, 10000, kOptInFields, kOptInIndexes},
    {"qvtold.DAT", 6, "Members", "OldFormat", V, 0, kOldFormatFields, kOldFormatIndexes},
};

// ltOldFormat is left out, since it shares its file with ltMembers. ltSubStats comes after
// ltScheduled, unlike in the enum, so a position in this list is not a row of kTables.
constexpr TLegacyTableRole kImportTables[] = {ltMembers, ltStats, ltMailLog, ltScheduled, ltSubStats, ltOptIn};

// The old name of each pair has to exist in kMembersFields. Item, Category and Comments are among
// the fields not listed, so a copy by this list alone leaves them behind.
constexpr TLegacyFieldCopy kMemberCopies[] = {
    {"Name", "FullName"},  {"Company", "Company"},     {"Address", "Address"},  {"City", "City"},
    {"State", "State"},    {"ZIP", "ZIP"},             {"Phone", "Phone"},      {"InsertDate", "RecordDate"},
    {"Bounces", "BounceCount"}, {"LastBounce", "LastBounce"}, {"NewUser", "NewUser"}, {"SendRights", "SendRights"},
    {"Tagged", "Tagged"},  {"PlainText", "PlainText"},
};
// A pair can change more than the spelling: the old Comments text goes into SenderEmail.
constexpr TLegacyFieldCopy kSentMailCopies[] = {
    {"Date", "Date"},       {"Recipients", "Recipients"},   {"RecipientCount", "RecipientCount"},
    {"Subject", "Subject"}, {"Body", "Body"},               {"Attachments", "Attachments"},
    {"Comments", "SenderEmail"}, {"IsHTML", "HTMLFormat"},
};
// RecipientSent stands twice because one old counter fills two current ones: 120 sent gives 120 in
// RecipientSent and 120 in RecipientSentSuccess. Status is not listed; LegacyScheduledStatus maps
// its values.
constexpr TLegacyFieldCopy kScheduledCopies[] = {
    {"BatchName", "TaskName"},          {"StartDate", "TaskCreateDate"},   {"NextSend", "NextSend"},
    {"Frequency", "Frequency"},         {"SendCount", "SendCountPerBatch"}, {"RecipientTotal", "RecipientTotal"},
    {"RecipientSent", "RecipientSent"}, {"RecipientSent", "RecipientSentSuccess"}, {"Subject", "Subject"},
    {"Body", "Body"},                   {"Attachments", "Attachments"},    {"HTML", "HTMLFormat"},
    {"Customized", "IsPersonalized"},
};

}  // namespace

// Table must be one of the enumerators, as it is the array index itself.
const TListTableSpec& LegacyTable(TLegacyTableRole Table) { return kTables[Table]; }

std::span<const TLegacyTableRole> LegacyImportTables() { return kImportTables; }

const TListTableSpec& LegacyOldFormat() { return kTables[ltOldFormat]; }

// The defaults come last because they are set on field definitions that AssignListTableDefs puts
// in place first.
void AssignLegacyTableDefs(const TListTableSpec& Table, TLORNEXTable& Component) {
  AssignListTableDefs(Table, true, Component.FieldDefs(), Component.IndexDefs());
  TLORNEXFieldDefs& defs = Component.FieldDefs();
  // Only the members, statistics and four-field layouts have Bounces, so IndexOf is asked before
  // Find.
  if (defs.IndexOf(QStringLiteral("Bounces")) >= 0) defs.Find(QStringLiteral("Bounces")).SetDefaultValue("0");
  if (defs.IndexOf(QStringLiteral("SendRights")) >= 0) defs.Find(QStringLiteral("SendRights")).SetDefaultValue("TRUE");
}

std::span<const TLegacyFieldCopy> LegacyMemberCopies() { return kMemberCopies; }
std::span<const TLegacyFieldCopy> LegacySentMailCopies() { return kSentMailCopies; }
std::span<const TLegacyFieldCopy> LegacyScheduledCopies() { return kScheduledCopies; }
