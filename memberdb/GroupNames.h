#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The message boxes the group routines show when run for the user. The main
// window installs them; an empty hook shows nothing, and an empty question
// hook answers No.
struct TGroupDialogServices {
  std::function<void(const QString& Msg)> ShowInformation;
  std::function<void(const QString& Msg)> ShowError;
  // A Yes/No question; true unless the user answered No.
  std::function<bool(const QString& Msg)> ConfirmNotNo;
};
TGroupDialogServices& GroupDialogServices();

namespace GroupDialogs {
void ShowInformation(const QString& Msg);
void ShowError(const QString& Msg);
bool ConfirmNotNo(const QString& Msg);
}  // namespace GroupDialogs

// [Database] AllowGroupsContainingSpaces, switched on for the rest of the run
// when the user accepts a name with a blank.
bool AllowGroupsContainingSpaces();
void SetAllowGroupsContainingSpaces(bool Value);

// The reason of the last failure of group creation and the flag setters.
QString LastGroupError();
void SetLastGroupError(const QString& Text);

// The name that stands for all groups in lists offered to the user.
inline constexpr const char* AllGroupsCaption = "All Groups";

// True for "ALL", "ALL_GROUPS" and "ALL GROUPS" in any case; ResultIfEmpty
// for an empty name.
bool IsAllGroupsName(const QString& Name, bool ResultIfEmpty);
// An empty name is valid; invalid characters (and "," with ForbidComma) and
// the all-groups names are not. A blank after the first position needs the
// user's consent with AskAboutSpaces.
bool ValidateGroupName(const QString& Name, bool Interactive, bool AskAboutSpaces, bool ForbidComma);
// A typed comma list made into acceptable names: blanks after commas
// dropped, other blanks kept or made "_", invalid characters dropped.
QString CleanGroupNameList(const QString& Text);
// Splits at every "," keeping empty items; joins with "," skipping empty items.
QStringList SplitGroupList(const QString& Text);
QString JoinGroupList(const QStringList& List);
