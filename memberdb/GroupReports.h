#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TdmML;

// Reports over whole groups and the group work of remote administration and
// bulk entry: the "GroupInfo" answer, the remote create/lock/sending actions
// with their report texts, groups made from a typed list, the addresses of
// the members of groups and the statement that marks them.

// The report of a live group, or the list of groups with members for an
// empty or all-groups name; an unknown name gives "The Group, %s, does not
// exist" before the list. Line breaks are CR LF.
QString GetGroupInfoText(TdmML& DM, const QString& GroupName, bool WithInstructions);

// The remote administration actions over a comma list of names (pieces
// trimmed). Report gets one line per group; False when any group failed.
bool RemoteCreateGroups(TdmML& DM, const QString& Names, QString& Report);
bool RemoteSetGroupsLocked(TdmML& DM, const QString& Names, bool Lock, QString& Report);
// Enabling while member sending is off changes nothing and reports so.
bool RemoteSetGroupsMemberSending(TdmML& DM, const QString& Names, bool Enable, QString& Report);

// One group of a typed bulk list: its name and the name of its parent ('' top level).
struct TBulkGroupLine {
  QString Name;
  QString Parent;
  bool operator==(const TBulkGroupLine&) const = default;
};
// The groups of a typed list: a line's first "+" stands for one level; its
// parent is the nearest earlier line whose first "+" stands further left
// (a line without "+" counts as furthest left). Empty lines are skipped and
// one "+" is removed from a name.
QList<TBulkGroupLine> ParseBulkGroupList(const QStringList& Lines);
// Creates the groups of the list (interactive, the defaults of the default
// group) and sets the parents; the main group tree is reloaded when a parent
// was set.
void AddBulkGroups(TdmML& DM, const QStringList& Lines);

// The word-list editor of the dialogs: Caption, Heading, Note and the lines
// (in order, duplicates kept); no value when cancelled or without a provider.
using TEditWordListHook = std::function<std::optional<QStringList>(const QString& Caption, const QString& Heading,
                                                                   const QString& Note)>;
void SetEditWordListHook(TEditWordListHook Hook);
std::optional<QStringList> EditWordList(const QString& Caption, const QString& Heading, const QString& Note);
// Asks for the list and adds its groups; True when the user confirmed a list.
bool BulkAddGroups(TdmML& DM);

// The e-mail addresses (or with Mobiles the mobile numbers) of the members
// of the groups, each combined with the member's full name; a member in
// several of the groups is listed once per group. False after an error box.
bool GetGroupMemberAddresses(TdmML& DM, QStringList& List, const QString& GroupIDs, bool Mobiles);

// The statement setting FieldName to Value for the members of the groups
// (NotInGroups: the members outside them), restricted with OnlyWhereValue
// of 0 or more to rows whose field holds it. GroupIDs must be a comma list
// of integers; anything else raises EError "Invalid group list" so that no
// other text reaches the statement.
QString BuildGroupMarkSQL(TdmML& DM, const QString& FieldName, int Value, const QString& GroupIDs,
                          int OnlyWhereValue, bool NotInGroups);
