/*
 * Holds the layout of the thirteen list tables as constant data: fields, indexes, file, number,
 * component name, version and first auto-increment value. Each table has a field array and an
 * index array, which kTables joins into one entry. ListTables and the two Find functions hand out
 * entries, and AssignListTableDefs turns an entry into the engine's field and index definitions.
 * The arrays live as long as the program, so spans and pointers to them stay valid.
 */
#include "memberdb/ListTableSchema.h"

#include "tableengine/sql/LORNEXFieldDefs.h"
#include "tableengine/sql/LORNEXIndexDefs.h"

namespace {

// Index options are bit flags and are joined with |. The primary index is unique as well, so two
// rows can never share an Index value.
constexpr TIndexOptions kPrimary = ixPrimary | ixUnique;
// Ignores case when keys are compared, which can only matter for text.
constexpr TIndexOptions kCi = ixCaseInsensitive;
// Puts the highest key first, so walking such a date index starts at the newest row.
constexpr TIndexOptions kDesc = ixDescending;
// No option set: ascending, case-sensitive and open to duplicate keys.
constexpr TIndexOptions kPlain = 0;

// Each entry gives name, type, size, required flag and a label. Only the first four reach the
// engine through AssignListTableDefs. The size is set for ftString alone; other types carry 0. SQL
// has to use the name, which can differ widely from the label: Comments is labelled "Notes" and
// History "Photos".
constexpr TListFieldSpec kMainFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Email", ftString, 80, false, "E-mail"},
    {"Domain", ftString, 20, false, ""},
    {"TLD", ftString, 7, false, ""},
    {"FullName", ftString, 50, false, "Full Name"},
    {"FirstName", ftString, 25, false, "First Name"},
    {"LastName", ftString, 25, false, "Last Name"},
    {"Company", ftString, 100, false, ""},
    {"Address", ftMemo, 0, false, ""},
    {"City", ftString, 25, false, ""},
    {"State", ftString, 25, false, "State/Province"},
    {"ZIP", ftString, 10, false, "ZIP/Postcode"},
    {"Country", ftString, 25, false, ""},
    {"Phone", ftString, 20, false, ""},
    {"Fax", ftString, 20, false, ""},
    {"Sex", ftString, 1, false, "Gender"},
    {"CustomFields", ftMemo, 0, false, ""},
    {"Comments", ftMemo, 0, false, "Notes"},
    {"RecordDate", ftDateTime, 0, false, "Join Date"},
    {"History", ftMemo, 0, false, "Photos"},
    {"GroupMembership", ftInteger, 0, false, "Group Membership"},
    {"LastGroupJoined", ftInteger, 0, false, "Last Group Joined"},
    {"BounceCount", ftInteger, 0, false, "Undeliverable Message Count"},
    {"LastBounce", ftDate, 0, false, "Last Undeliverable Message"},
    {"ReadReceiptCount", ftInteger, 0, false, "Messages Read Count"},
    {"LastReadReceipt", ftDate, 0, false, "Last Message Read"},
    {"NewUser", ftBoolean, 0, false, "New Member"},
    {"AdminSentDate", ftDateTime, 0, false, "Admin Sent Date"},
    {"AdminSentCount", ftInteger, 0, false, "Admin Sent Count"},
    {"UserSentDate", ftDateTime, 0, false, "Member Sent Date"},
    {"UserSentCount", ftInteger, 0, false, "Member Sent Count"},
    {"SendRights", ftBoolean, 0, false, "Sending Rights"},
    {"Tagged", ftBoolean, 0, false, "Check Box"},
    {"PlainText", ftBoolean, 0, false, "Plain Text"},
    {"Validated", ftBoolean, 0, false, ""},
    {"SearchHit", ftInteger, 0, false, ""},
    {"GroupHit", ftInteger, 0, false, ""},
    {"ExtraInt", ftInteger, 0, false, ""},
    {"ExtraInt2", ftInteger, 0, false, ""},
    {"ExtraBool", ftBoolean, 0, false, ""},
    {"ExtraBool2", ftBoolean, 0, false, ""},
    {"ClickCount", ftInteger, 0, false, "Response Count"},
    {"LastClick", ftDateTime, 0, false, "Last Response"},
    {"ActivityCount", ftInteger, 0, false, "Activity Count"},
    {"LastActivity", ftDateTime, 0, false, "Last Activity"},
    {"Vacation", ftBoolean, 0, false, ""},
    {"EntryID", ftMemo, 0, false, ""},
    {"Mobile", ftMemo, 0, false, ""},
    {"VacationSince", ftDate, 0, false, "Vacation Date"},
    {"Title", ftString, 8, false, ""},
    {"Language", ftString, 2, false, ""},
    {"Birthday", ftDate, 0, false, ""},
    {"BirthMonthDay", ftWord, 0, false, ""},
    {"ModifyDate", ftDateTime, 0, false, "Modify Date"},
    {"LastSyncDate", ftDateTime, 0, false, "Last Sync Date"},
    {"MobileRaw", ftString, 15, false, ""},
    {"LastReminder", ftDateTime, 0, false, "Last Reminder"},
    {"AdminSentMsgID", ftInteger, 0, false, "Last Admin Message"},
    {"ReminderSentCount", ftInteger, 0, false, "Reminders Sent"},
};

// The first entry, without a name, is the primary index. None of the others is unique, so the
// engine accepts several members with the same Email. Many entries here use kCi even on numbers
// and flags, while the three date indexes are plain.
constexpr TListIndexSpec kMainIndexes[] = {
    {"", "Index", kPrimary},
    {"ByEmail", "Email", kCi},
    {"ByBounceCount", "BounceCount", kCi},
    {"ByDomain", "Domain", kCi},
    {"ByTagged", "Tagged", kCi},
    {"BySearchHit", "SearchHit", kCi},
    {"ByTLD", "TLD", kCi},
    {"ByFullName", "FullName", kCi},
    {"ByLastName", "LastName", kCi},
    {"ByCompany", "Company", kCi},
    {"ByCity", "City", kCi},
    {"ByState", "State", kCi},
    {"ByCountry", "Country", kCi},
    {"ByGroupHit", "GroupHit", kCi},
    {"ByLanguage", "Language", kCi},
    {"ByBirthMonthDay", "BirthMonthDay", kCi},
    {"ByModifyDate", "ModifyDate", kPlain},
    {"ByLastSyncDate", "LastSyncDate", kPlain},
    {"ByMobileRaw", "MobileRaw", kCi},
    {"ByLastReminder", "LastReminder", kPlain},
};

// One row ties one member (UserID) to one group (GroupID) and keeps the details of that
// subscription, so a member of three groups has three rows.
constexpr TListFieldSpec kLinkFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"UserID", ftInteger, 0, false, ""},
    {"GroupID", ftInteger, 0, false, ""},
    {"InsertionDate", ftDateTime, 0, false, "Date"},
    {"InsertionInfo", ftMemo, 0, false, "Subscribe Detail"},
    {"ExtraInt", ftInteger, 0, false, ""},
    {"ExtraBool", ftBoolean, 0, false, ""},
    {"SubscribeCount", ftInteger, 0, false, "Subscribe Attempts"},
    {"SubscribeMessage", ftBlob, 0, false, ""},
    {"SubscribeMessageExt", ftString, 4, false, ""},
    {"LastReminder", ftDateTime, 0, false, "Last Reminder"},
    {"ReminderSentCount", ftInteger, 0, false, "Reminders Sent"},
};

// A semicolon separates the fields of a combined key. ByUserIDGroupID is unique: member 7 can be
// linked to groups 3 and 4, but a second row for 7 and 3 is refused. Code that adds links has to
// expect that.
constexpr TListIndexSpec kLinkIndexes[] = {
    {"", "Index", kPrimary},
    {"ByUserID", "UserID", kPlain},
    {"ByGroupID", "GroupID", kPlain},
    {"ByUserIDGroupID", "UserID;GroupID", ixUnique},
    {"ByLastReminder", "LastReminder", kPlain},
};

// GetListSummary reads the counters and their dates from here by name, such as JoinCount with
// LastJoinDate, so renaming a field breaks it. The SendWelcomeMessage to SendReminder fields are
// numbers because they hold a choice, not a yes or no: 1 shows as "Custom" and 2 as "None".
// ExtraInt holds the ID of the sending profile, with 0 shown as "Default".
constexpr TListFieldSpec kGroupFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Group", ftString, 120, false, ""},
    {"CategoryIndex", ftInteger, 0, false, "Parent"},
    {"Description", ftMemo, 0, false, ""},
    {"CreationDate", ftDateTime, 0, false, "Creation Date"},
    {"GroupDeleted", ftBoolean, 0, false, ""},
    {"Locked", ftBoolean, 0, false, ""},
    {"MemberCount", ftInteger, 0, false, "Members"},
    {"LastJoinDate", ftDateTime, 0, false, "Last Join Date"},
    {"AdminSentDate", ftDateTime, 0, false, "Admin Sent Date"},
    {"AdminSentCount", ftInteger, 0, false, "Admin Sent Count"},
    {"UserSentDate", ftDateTime, 0, false, "Member Sent Date"},
    {"UserSentCount", ftInteger, 0, false, "Member Sent Count"},
    {"UsersCanSendTo", ftBoolean, 0, false, "Member Sending"},
    {"HasWelcomeMessage", ftBoolean, 0, false, ""},
    {"ReplyEmail", ftString, 50, false, "Reply Email"},
    {"ReplyName", ftString, 60, false, "Reply Name"},
    {"ExtraInt", ftInteger, 0, false, "Sending Profile"},
    {"DisableAcknowledgements", ftBoolean, 0, false, ""},
    {"DisableDoubleOptIns", ftBoolean, 0, false, ""},
    {"SendWelcomeMessage", ftSmallint, 0, false, "Welcome Message"},
    {"SendSubscribeAck", ftSmallint, 0, false, "Subscribe Ack"},
    {"SendUnsubscribeAck", ftSmallint, 0, false, "Unsubscribe Ack"},
    {"SendDoubleOptIn", ftSmallint, 0, false, "Subscribe Opt-In"},
    {"SendDoubleOptOut", ftSmallint, 0, false, "Unsubscribe Opt-Out"},
    {"SendReminder", ftSmallint, 0, false, "Reminder"},
    {"JoinCount", ftInteger, 0, false, "Subscribe Count"},
    {"UnsubscribeCount", ftInteger, 0, false, "Unsubscribe Count"},
    {"LastUnsubscribeDate", ftDateTime, 0, false, "Last Unsubscribe"},
    {"BounceCount", ftInteger, 0, false, "Bounce Removal Count"},
    {"LastBounceDate", ftDateTime, 0, false, "Last Bounce Removal"},
    {"DeleteCount", ftInteger, 0, false, "Delete Count"},
    {"LastDeleteDate", ftDateTime, 0, false, "Last Delete"},
};

// ByGroup is not unique, so the engine does not stop two groups from having the same name.
// ByMemberCount is descending and lists the largest group first. GroupDeleted marks rows that stay
// in the table; the list totals filter on it.
constexpr TListIndexSpec kGroupIndexes[] = {
    {"", "Index", kPrimary},
    {"ByGroup", "Group", kCi},
    {"ByMemberCount", "MemberCount", kDesc},
    {"ByGroupDeleted", "GroupDeleted", kPlain},
    {"BySendReminder", "SendReminder", kPlain},
};

// Defines the additional fields themselves; the members' values are kept in
// kAssignedCustomFieldFields, whose FieldID is a plain number beside the UserID. Nothing in these
// definitions makes the engine check that the two tables agree.
constexpr TListFieldSpec kCustomFieldListFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Name", ftString, 120, false, ""},
    {"Type", ftSmallint, 0, false, ""},
    {"DefaultValue", ftMemo, 0, false, ""},
    {"CategoryIndex", ftInteger, 0, false, ""},
    {"Description", ftMemo, 0, false, ""},
    {"CreationDate", ftDateTime, 0, false, ""},
    {"Deleted", ftBoolean, 0, false, ""},
    {"Locked", ftBoolean, 0, false, ""},
};

// ByName ignores case but is not unique, so two fields may carry the same name as far as the
// engine is concerned.
constexpr TListIndexSpec kCustomFieldListIndexes[] = {
    {"", "Index", kPrimary},
    {"ByName", "Name", kCi},
    {"ByType", "Type", kPlain},
    {"ByDeleted", "Deleted", kPlain},
};

// The value has three columns: Value is a memo without a length limit set here, ValueStr takes 80
// characters and ValueFlo a number. Only the last two are indexed.
constexpr TListFieldSpec kAssignedCustomFieldFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"UserID", ftInteger, 0, false, ""},
    {"FieldID", ftInteger, 0, false, ""},
    {"InsertionDate", ftDateTime, 0, false, ""},
    {"EditDate", ftDateTime, 0, false, ""},
    {"Value", ftMemo, 0, false, ""},
    {"ValueStr", ftString, 80, false, ""},
    {"ValueFlo", ftFloat, 0, false, ""},
};

// ByUserIDFieldID is unique, so a member has at most one row for a given field, and a new value
// has to replace the old row's value instead of being added as another row.
constexpr TListIndexSpec kAssignedCustomFieldIndexes[] = {
    {"", "Index", kPrimary},
    {"ByUserID", "UserID", kPlain},
    {"ByFieldID", "FieldID", kPlain},
    {"ByUserIDFieldID", "UserID;FieldID", ixUnique},
    {"ByValueStr", "ValueStr", kCi},
    {"ByValueFlo", "ValueFlo", kPlain},
};

// Email is 40 characters wide here against 80 in kMainFields, so an address of 60 characters fits
// the member's record but not this column. UserID identifies the member without that limit.
constexpr TListFieldSpec kHistoryFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Date", ftDateTime, 0, false, ""},
    {"UserID", ftInteger, 0, false, "Member ID"},
    {"Email", ftString, 40, false, ""},
    {"HistoryCode", ftInteger, 0, false, "History Item"},
    {"Detail", ftMemo, 0, false, ""},
    {"DetailID", ftInteger, 0, false, ""},
    {"SearchHit", ftInteger, 0, false, ""},
    {"MessageID", ftInteger, 0, false, ""},
};

// ByDate is descending, so the newest entries come first, unlike the ByDate index of the
// statistics.
constexpr TListIndexSpec kHistoryIndexes[] = {
    {"", "Index", kPrimary},
    {"ByUserID", "UserID", kPlain},
    {"ByDate", "Date", kDesc},
    {"ByHistoryCode", "HistoryCode", kPlain},
    {"ByEmail", "Email", kCi},
    {"BySearchHit", "SearchHit", kPlain},
    {"ByDetailID", "DetailID", kPlain},
};

// Date is required and holds no time, which is why ScanStatistics rounds its start date down.
// Group is a number that can also be -1 or -99, and in the -99 rows Subscribes, Unsubscribes,
// Bounces and Deletes carry message figures. The summary takes its member totals from
// UniqueRecordTotal, not from DBRecordTotal.
constexpr TListFieldSpec kStatsFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Date", ftDate, 0, true, ""},
    {"Group", ftInteger, 0, false, ""},
    {"Subscribes", ftInteger, 0, false, ""},
    {"Unsubscribes", ftInteger, 0, false, ""},
    {"Bounces", ftInteger, 0, false, ""},
    {"Movement", ftInteger, 0, false, ""},
    {"DBRecordTotal", ftInteger, 0, false, "Members"},
    {"UniqueRecordTotal", ftInteger, 0, false, "Unique Members"},
    {"Notes", ftMemo, 0, false, ""},
    {"Week", ftInteger, 0, false, ""},
    {"Month", ftInteger, 0, false, ""},
    {"Quarter", ftInteger, 0, false, ""},
    {"Year", ftInteger, 0, false, ""},
    {"Deletes", ftInteger, 0, false, ""},
};

// Date and Group are not unique, alone or together, so the engine does not prevent two rows for
// the same day and group. Week, Month, Quarter and Year are stored columns with an index each, so
// whoever writes a row has to keep them in step with Date.
constexpr TListIndexSpec kStatsIndexes[] = {
    {"", "Index", kPrimary | kCi},
    {"ByDate", "Date", kPlain},
    {"ByGroup", "Group", kPlain},
    {"ByWeek", "Week", kPlain},
    {"ByMonth", "Month", kPlain},
    {"ByQuarter", "Quarter", kPlain},
    {"ByYear", "Year", kPlain},
    {"ByDBRecordTotal", "DBRecordTotal", kPlain},
    {"ByUniqueRecordTotal", "UniqueRecordTotal", kPlain},
};

// Several labels differ from the names: SendMethod is labelled "Sending Profile", DupeCheck
// "Campaign ID" and AutoResendDays "Resend After". TaskID is an ordinary number beside the
// auto-increment Index, so the two must not be taken for each other. The counts, such as
// RecipientTotal and RecipientSent, are separate columns that the engine does not keep consistent.
constexpr TListFieldSpec kTaskFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"TaskName", ftString, 50, false, "Name"},
    {"IsSchedTask", ftBoolean, 0, false, ""},
    {"TaskCreateDate", ftDateTime, 0, false, "Task Date"},
    {"NextSend", ftDateTime, 0, false, "Next Send"},
    {"Frequency", ftInteger, 0, false, ""},
    {"SendCountPerBatch", ftInteger, 0, false, "Send Count Per Batch"},
    {"RecipientTotal", ftInteger, 0, false, "Total Recipients"},
    {"RecipientSent", ftInteger, 0, false, "Sent Count"},
    {"Subject", ftString, 200, false, ""},
    {"Body", ftMemo, 0, false, ""},
    {"PlainTextBody", ftMemo, 0, false, ""},
    {"CustomizedPlainTextBody", ftBoolean, 0, false, ""},
    {"HTMLFormat", ftBoolean, 0, false, ""},
    {"HTMLBasePath", ftMemo, 0, false, ""},
    {"Attachments", ftMemo, 0, false, ""},
    {"Urgent", ftBoolean, 0, false, ""},
    {"IsPersonalized", ftBoolean, 0, false, ""},
    {"PersonalizedFields", ftMemo, 0, false, ""},
    {"PersonalizedFieldsDefaults", ftMemo, 0, false, ""},
    {"SendMethod", ftInteger, 0, false, "Sending Profile"},
    {"SendAttempts", ftInteger, 0, false, "Send Attempts"},
    {"SendRecipPerMessage", ftInteger, 0, false, ""},
    {"SendRecipField", ftSmallint, 0, false, ""},
    {"SendCustomToRecip", ftMemo, 0, false, ""},
    {"SendCustomCCRecip", ftMemo, 0, false, ""},
    {"SendCustomBCCRecip", ftMemo, 0, false, ""},
    {"MessageSender", ftMemo, 0, false, ""},
    {"SendTableFile", ftMemo, 0, false, ""},
    {"SendLogFile", ftMemo, 0, false, ""},
    {"Status", ftInteger, 0, false, ""},
    {"CheckUserID", ftInteger, 0, false, ""},
    {"CheckUserGroup", ftInteger, 0, false, ""},
    {"DupeCheck", ftInteger, 0, false, "Campaign ID"},
    {"MessageType", ftSmallint, 0, false, "Message Type"},
    {"CharSet", ftMemo, 0, false, ""},
    {"LastError", ftMemo, 0, false, "Last Error"},
    {"TaskID", ftInteger, 0, false, "Task ID"},
    {"UpdateRecips", ftBoolean, 0, false, ""},
    {"RecipientSentSuccess", ftInteger, 0, false, "Sent Successfully"},
    {"RecipientSentFailure", ftInteger, 0, false, "Failure Count"},
    {"DisplayRecipients", ftMemo, 0, false, "Recipients"},
    {"DeleteAttachments", ftBoolean, 0, false, ""},
    {"TimeSensitive", ftBoolean, 0, false, "Time Sensitive"},
    {"RemainingInBatch", ftInteger, 0, false, ""},
    {"SchedMsgHistoryText", ftMemo, 0, false, ""},
    {"BouncedCount", ftInteger, 0, false, ""},
    {"SendingStartDate", ftDateTime, 0, false, ""},
    {"SendingLastDate", ftDateTime, 0, false, ""},
    {"SendingSpeed", ftFloat, 0, false, "Sending Speed"},
    {"PersonalizedDateFormat", ftMemo, 0, false, ""},
    {"PersonalizedDateCurrentYear", ftMemo, 0, false, ""},
    {"ResponseCount", ftInteger, 0, false, "Response Count"},
    {"UnsubscribedCount", ftInteger, 0, false, "Unsubscribed"},
    {"SkippedCount", ftInteger, 0, false, "Skipped"},
    {"StopConditions", ftMemo, 0, false, "Stop Conditions"},
    {"AutoResendDays", ftInteger, 0, false, "Resend After"},
    {"LastCheckedUnsubscribed", ftDateTime, 0, false, ""},
    {"LastCheckedStopConditions", ftDateTime, 0, false, ""},
    {"PausedCount", ftInteger, 0, false, "Paused"},
};

// ByTaskID is not unique, so a lookup by TaskID has to allow for more than one row.
constexpr TListIndexSpec kTaskIndexes[] = {
    {"", "Index", kPrimary},
    {"ByStatus", "Status", kPlain},
    {"ByNextSend", "NextSend", kPlain},
    {"ByCheckUserID", "CheckUserID", kPlain},
    {"ByCheckUserGroup", "CheckUserGroup", kPlain},
    {"ByDupeCheck", "DupeCheck", kPlain},
    {"ByMessageType", "MessageType", kPlain},
    {"ByTaskID", "TaskID", kPlain},
};

// Recipients takes 40 characters and RecipientString 200, while the message texts are memos with
// no size set. ExtraBool is labelled "SMS" here; the same name in other tables has no label, so
// its meaning does not carry over.
constexpr TListFieldSpec kSendLogFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Date", ftDateTime, 0, false, ""},
    {"Recipients", ftString, 40, false, ""},
    {"RecipientString", ftString, 200, false, ""},
    {"RecipientCount", ftInteger, 0, false, "Recipient Count"},
    {"SenderEmail", ftString, 50, false, "Sender E-mail"},
    {"SenderName", ftString, 60, false, "Sender Name"},
    {"SenderIsAdmin", ftBoolean, 0, false, ""},
    {"Subject", ftString, 200, false, ""},
    {"Body", ftMemo, 0, false, ""},
    {"PlainTextBody", ftMemo, 0, false, ""},
    {"CustomizedPlainTextBody", ftBoolean, 0, false, ""},
    {"HTMLFormat", ftBoolean, 0, false, ""},
    {"HTMLBasePath", ftMemo, 0, false, ""},
    {"Attachments", ftMemo, 0, false, ""},
    {"SendLogFile", ftMemo, 0, false, ""},
    {"Notes", ftMemo, 0, false, ""},
    {"ExtraInt", ftInteger, 0, false, ""},
    {"ExtraBool", ftBoolean, 0, false, "SMS"},
};

// Date has no index in this table, in contrast to the history, so sorting by date cannot lean on
// one.
constexpr TListIndexSpec kSendLogIndexes[] = {
    {"", "Index", kPrimary},
    {"BySubject", "Subject", kCi},
    {"BySenderIsAdmin", "SenderIsAdmin", kPlain},
    {"ByExtraInt", "ExtraInt", kPlain},
};

// Group is a number here, as in the statistics, whereas kErrorFields stores a text of 120
// characters under the same name. A value cannot be copied between the two without converting it.
constexpr TListFieldSpec kPendingFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Date", ftDateTime, 0, false, ""},
    {"Action", ftSmallint, 0, false, ""},
    {"Email", ftString, 80, false, "E-mail"},
    {"FullName", ftString, 50, false, "Full Name"},
    {"Group", ftInteger, 0, false, ""},
    {"AddressFields", ftMemo, 0, false, "Address"},
    {"CustomFields", ftMemo, 0, false, "Custom Fields"},
    {"Details", ftMemo, 0, false, ""},
    {"ReminderSent", ftBoolean, 0, false, ""},
    {"LegacyIndex", ftInteger, 0, false, ""},
    {"ExtraInt", ftInteger, 0, false, ""},
    {"Language", ftString, 2, false, ""},
    {"UserID", ftInteger, 0, false, "Member ID"},
    {"ExpiryDate", ftDateTime, 0, false, "Expiry Date"},
};

// No index but the primary is unique, so one address can have several pending rows, for example
// for two groups.
constexpr TListIndexSpec kPendingIndexes[] = {
    {"", "Index", kPrimary},
    {"ByEmail", "Email", kCi},
    {"ByGroup", "Group", kPlain},
    {"ByAction", "Action", kPlain},
    {"ByDate", "Date", kPlain},
    {"ByExpiryDate", "ExpiryDate", kPlain},
    {"ByUserID", "UserID", kPlain},
};

// Group is text as wide as the name in kGroupFields, so a name of the full 120 characters fits.
// Date is required, so a row cannot be stored without it.
constexpr TListFieldSpec kErrorFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Date", ftDateTime, 0, true, ""},
    {"Action", ftInteger, 0, false, ""},
    {"Email", ftString, 80, false, "E-mail"},
    {"FullName", ftString, 50, false, "Full Name"},
    {"Group", ftString, 120, false, ""},
    {"AddressFields", ftMemo, 0, false, "Address"},
    {"CustomFields", ftMemo, 0, false, "Custom Fields"},
    {"Details", ftMemo, 0, false, ""},
    {"FailureCode", ftInteger, 0, false, "Error"},
    {"ExtraInt", ftInteger, 0, false, ""},
    {"ExtraBool", ftBoolean, 0, false, ""},
    {"SubscribeMessage", ftBlob, 0, false, ""},
    {"SubscribeMessageExt", ftString, 4, false, ""},
    {"Language", ftString, 2, false, ""},
};

// The key is ordered by Action, then Email, then Group, so it helps a search for an action or for
// an action and address, but not one for the address alone. It is not unique, so the same failure
// can be recorded repeatedly.
constexpr TListIndexSpec kErrorIndexes[] = {
    {"", "Index", kPrimary},
    {"ByActionEmailGroup", "Action;Email;Group", kCi},
};

// The group is held in WasInGroup as a number, under another name than in the other tables.
// Address and additional fields are single memos here, not the separate columns of kMainFields.
constexpr TListFieldSpec kRemovedFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Date", ftDateTime, 0, true, ""},
    {"Email", ftString, 80, false, "E-mail"},
    {"FullName", ftString, 50, false, "Full Name"},
    {"AddressFields", ftMemo, 0, false, "Address"},
    {"WasInGroup", ftInteger, 0, false, "Group"},
    {"WasBounce", ftBoolean, 0, false, ""},
    {"RemoveReason", ftMemo, 0, false, ""},
    {"Notes", ftMemo, 0, false, ""},
    {"ExtraInt", ftInteger, 0, false, ""},
    {"ExtraBool", ftBoolean, 0, false, ""},
    {"Language", ftString, 2, false, ""},
};

// ByEmail allows duplicates, so an address that was removed twice can have two rows; ByDate lists
// the latest removal first.
constexpr TListIndexSpec kRemovedIndexes[] = {
    {"", "Index", kPrimary | kCi},
    {"ByEmail", "Email", kCi},
    {"ByDate", "Date", kDesc},
    {"ByWasInGroup", "WasInGroup", kPlain},
    {"ByWasBounce", "WasBounce", kPlain},
};

// Both dates are required, so a new row needs a HitDate from the start, even when HitCount is
// still 0.
constexpr TListFieldSpec kBlockedFields[] = {
    {"Index", ftAutoInc, 0, false, ""},
    {"Date", ftDateTime, 0, true, ""},
    {"Email", ftString, 80, false, "Address"},
    {"Type", ftSmallint, 0, false, ""},
    {"Checked", ftBoolean, 0, false, ""},
    {"HitCount", ftInteger, 0, false, "Occurrences"},
    {"HitDate", ftDateTime, 0, true, "Last Occurrence"},
};

// This is the one table whose Email index is unique. Since it also ignores case, an entry that
// differs from an existing one only in capitals is refused as a duplicate.
constexpr TListIndexSpec kBlockedIndexes[] = {
    {"", "Index", kPrimary},
    {"ByEmail", "Email", ixUnique | kCi},
    {"ByType", "Type", kPlain},
    {"ByChecked", "Checked", kPlain},
};

// A short name with the exact integer type, to keep the rows below readable.
constexpr std::uint16_t kList = kListTableUserMajorVersion;

// The row order is the order in which CreateOrUpgradeTables works, and it is independent of the
// number in the second column. A table set of 0 and 2 therefore handles tblLinks (2, fifth row)
// before tblMain (0, sixth row). The numbers run from 0 to 12 without repeats and must stay so,
// since callers select by them. The value before the field array is the first auto-increment
// value, used only when the table is created. The sending tasks have a version of their own, so it
// can rise without touching the other tables.
const TListTableSpec kTables[] = {
    {"qvt_hist.dat", 3, "History", "tblHistory", kList, 0, kHistoryFields, kHistoryIndexes},
    {"qvt_errs.dat", 6, "Processing Errors", "tblErrors", kList, 0, kErrorFields, kErrorIndexes},
    {"qvt_grps.dat", 9, "Groups", "tblGroups", kList, 10, kGroupFields, kGroupIndexes},
    {"qvt_cust.dat", 11, "Additional Fields", "tblCustomFieldList", kList, 10, kCustomFieldListFields,
     kCustomFieldListIndexes},
    {"qvt_link.dat", 2, "Membership", "tblLinks", kList, 0, kLinkFields, kLinkIndexes},
    {"qvt_main.dat", 0, "Members", "tblMain", kList, 15000, kMainFields, kMainIndexes},
    {"qvt_opts.dat", 5, "Pending Members", "tblPending", kList, 15000, kPendingFields, kPendingIndexes},
    {"qvt_rmvd.dat", 7, "Removed Members", "tblRemoved", kList, 0, kRemovedFields, kRemovedIndexes},
    {"qvt_sent.dat", 8, "Sending History", "tblSendLog", kList, 0, kSendLogFields, kSendLogIndexes},
    {"qvt_stat.dat", 1, "Statistics", "tblStats", kList, 0, kStatsFields, kStatsIndexes},
    {"qvt_task.dat", 4, "Sending Tasks", "tblSendTasks", kTaskTableUserMajorVersion, 0, kTaskFields, kTaskIndexes},
    {"qvt_clnk.dat", 10, "Custom Fields", "tblAssignedCustomFields", kList, 0, kAssignedCustomFieldFields,
     kAssignedCustomFieldIndexes},
    {"qvt_blok.dat", 12, "Blocked Addresses", "tblBlockedAddresses", kList, 0, kBlockedFields, kBlockedIndexes},
};

}  // namespace

// Gives a view of the static array, not a copy; the caller has nothing to free.
std::span<const TListTableSpec> ListTables() { return kTables; }

// Expects the bare file name with its extension and ignores case, so "QVT_MAIN.DAT" finds the
// members table while "qvt_main" finds nothing. An unknown name gives nullptr, which the caller
// has to test for.
const TListTableSpec* FindListTable(const QString& FileName) {
  for (const TListTableSpec& table : kTables)
    if (FileName.compare(QLatin1String(table.FileName), Qt::CaseInsensitive) == 0) return &table;
  return nullptr;
}

// Unlike the search by file name, this one is case-sensitive: "tblMain" is found, "tblmain" gives
// nullptr.
const TListTableSpec* FindListTableByComponent(const QString& Component) {
  for (const TListTableSpec& table : kTables)
    if (Component == QLatin1String(table.Component)) return &table;
  return nullptr;
}

void AssignListTableDefs(const TListTableSpec& Table, bool CompressIndexes, TLORNEXFieldDefs& FieldDefs,
                         TLORNEXIndexDefs& IndexDefs) {
  // CreateOrUpgradeTables passes the same component for one table after another; without clearing,
  // the previous table's fields and indexes would be mixed into this one.
  FieldDefs.Clear();
  IndexDefs.Clear();
  // The array order becomes the order in which the fields are defined, so moving an entry changes
  // the layout and not just the source.
  for (const TListFieldSpec& field : Table.Fields)
    FieldDefs.Add(QString::fromLatin1(field.Name), field.DataType, field.Size, field.Required);
  // One setting for all indexes of the table, the primary one included.
  const TIndexCompression compression = CompressIndexes ? icFull : icNone;
  for (const TListIndexSpec& index : Table.Indexes)
    IndexDefs.Add(QString::fromLatin1(index.Name), QString::fromLatin1(index.Fields), index.Options, QString(),
                  compression);
}

// Changes the set of characters that separate words in text indexes: " .," becomes " @,". With
// that set "a.b@c" falls into "a.b" and "c", where the default would give "a" and "b@c".
QString ListTableSpaceChars(const QString& EngineDefault) {
  QString chars = EngineDefault;
  const qsizetype stop = chars.indexOf(QLatin1Char('.'));
  // Only the first dot is replaced. A default without one gives -1 above and is returned
  // unchanged.
  if (stop >= 0) chars[stop] = QLatin1Char('@');
  return chars;
}
