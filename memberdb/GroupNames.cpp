/*
 * Checks, cleans, splits and joins group names, and gives the group routines their message boxes
 * and their last error text. ValidateGroupName turns a bad name down, while CleanGroupNameList
 * repairs a typed list without asking; both go by the same set of invalid characters. The blank
 * setting, the error text and the dialog hooks exist once for the whole process, so a blank
 * accepted in one dialog also changes how later lists are cleaned.
 */
#include "memberdb/GroupNames.h"

namespace {

bool gAllowSpaces = false;
QString gLastGroupError;

bool IsInvalidGroupNameChar(QChar C) {
  static const QString Invalid = QStringLiteral("\"&'*/:<=>?@[]\\|") + QChar(1);
  return Invalid.contains(C);
}

}  // namespace

// Callers get a reference to the one instance, so a hook set through it takes effect at the next
// message.
TGroupDialogServices& GroupDialogServices() {
  static TGroupDialogServices Services;
  return Services;
}

namespace GroupDialogs {
void ShowInformation(const QString& Msg) {
  if (GroupDialogServices().ShowInformation) GroupDialogServices().ShowInformation(Msg);
}
void ShowError(const QString& Msg) {
  if (GroupDialogServices().ShowError) GroupDialogServices().ShowError(Msg);
}
bool ConfirmNotNo(const QString& Msg) {
  return GroupDialogServices().ConfirmNotNo && GroupDialogServices().ConfirmNotNo(Msg);
}
}  // namespace GroupDialogs

bool AllowGroupsContainingSpaces() { return gAllowSpaces; }
void SetAllowGroupsContainingSpaces(bool Value) { gAllowSpaces = Value; }

QString LastGroupError() { return gLastGroupError; }
void SetLastGroupError(const QString& Text) { gLastGroupError = Text; }

bool IsAllGroupsName(const QString& Name, bool ResultIfEmpty) {
  if (Name.isEmpty()) return ResultIfEmpty;
  const QString Upper = Name.toUpper();
  return Upper == u"ALL" || Upper == u"ALL_GROUPS" || Upper == u"ALL GROUPS";
}

bool ValidateGroupName(const QString& Name, bool Interactive, bool AskAboutSpaces, bool ForbidComma) {
  if (Name.isEmpty()) return true;
  for (const QChar C : Name) {
    if (IsInvalidGroupNameChar(C) || (ForbidComma && C == u',')) {
      if (Interactive)
        GroupDialogs::ShowInformation(QStringLiteral(
            "The group name you have specified contains an invalid character.  The following characters are not "
            "permissable in group names:\r\n\r\n| & , \" < > ' [ ] = @ ? / \\ : *"));
      return false;
    }
  }
  if (IsAllGroupsName(Name, false)) {
    if (Interactive) GroupDialogs::ShowInformation(QStringLiteral("You cannot specify \"ALL\" as a group name."));
    return false;
  }
  // The search starts at index 1, so " News" passes while "My News" needs consent; when not run
  // for the user there is nobody to ask and the name fails.
  if (!AskAboutSpaces || Name.indexOf(u' ', 1) < 0) return true;
  if (!Interactive) return false;
  if (!GroupDialogs::ConfirmNotNo(QStringLiteral(
          "The group you have entered contains a space.  Use of the space character in group names is not "
          "recommended.\r\n\r\nAre you sure you want to continue?")))
    return false;
  gAllowSpaces = true;
  return true;
}

// With blanks not allowed " My News, Sales," becomes "My_News,Sales"; with blanks allowed it
// becomes "My News,Sales".
QString CleanGroupNameList(const QString& Text) {
  qsizetype First = 0, Last = Text.size();
  auto IsEdge = [](QChar C) { return C == u' ' || C == u','; };
  while (First < Last && IsEdge(Text[First])) ++First;
  while (Last > First && IsEdge(Text[Last - 1])) --Last;
  QString Result;
  bool AfterComma = false;
  for (qsizetype I = First; I < Last; ++I) {
    const QChar C = Text[I];
    if (C == u',') {
      Result += C;
      AfterComma = true;
    } else if (C == u' ') {
      if (!AfterComma) Result += gAllowSpaces ? C : QChar(u'_');
    } else if (!IsInvalidGroupNameChar(C)) {
      Result += C;
      AfterComma = false;
    } else {
      AfterComma = false;
    }
  }
  return Result;
}

QStringList SplitGroupList(const QString& Text) { return Text.split(u','); }

// Joining what SplitGroupList made of "A,,B" gives "A,B", so a round trip closes the gaps.
QString JoinGroupList(const QStringList& List) {
  QStringList Items;
  for (const QString& Item : List)
    if (!Item.isEmpty()) Items << Item;
  return Items.join(u',');
}
