#include "incoming/setup/FolderTaskRules.h"

#include "foundation/UserMessages.h"
#include "memberdb/GroupNames.h"

namespace {

const QString kAllGroups = QStringLiteral("ALL GROUPS");

}  // namespace

const QList<TFolderTaskActionItem>& FolderTaskActions() {
  static const QList<TFolderTaskActionItem> actions = {
      {QStringLiteral("Add to mailing list"), ftaAdd, QStringLiteral("Add members found in folder")},
      {QStringLiteral("Remove from mailing list"), ftaRemove, QStringLiteral("Remove members found in folder")},
      {QStringLiteral("Process as undeliverable recipient"), ftaBounce,
       QStringLiteral("Bounce members found in folder")},
      {QStringLiteral("Record response from member"), ftaResponse,
       QStringLiteral("Response received from members found in folder")},
      {QStringLiteral("Forward messages to group"), ftaForward, QStringLiteral("Forward messages found in folder")},
      {QStringLiteral("Process messages as web forms"), ftaWebForm,
       QStringLiteral("Process as web forms the messages found in folder")},
      {QStringLiteral("Output messages to CSV file"), ftaExportCsv, QStringLiteral("Export messages found in folder")},
  };
  return actions;
}

int FolderTaskActionIndex(int Code) {
  const QList<TFolderTaskActionItem>& a = FolderTaskActions();
  for (int i = 0; i < a.size(); ++i)
    if (a[i].Code == Code) return i;
  return 0;
}

int FolderTaskActionCode(int Index) {
  const QList<TFolderTaskActionItem>& a = FolderTaskActions();
  return Index >= 0 && Index < a.size() ? a[Index].Code : ftaAdd;
}

bool FolderTaskUsesGroup(int Code) { return Code == ftaAdd || Code == ftaRemove || Code == ftaForward; }
bool FolderTaskUsesBounceType(int Code) { return Code == ftaBounce; }
bool FolderTaskUsesRetrievalFields(int Code) {
  return Code == ftaAdd || Code == ftaRemove || Code == ftaBounce || Code == ftaResponse;
}
bool FolderTaskUsesWebFormFormat(int Code) { return Code == ftaWebForm; }
bool FolderTaskUsesExportSettings(int Code) { return Code == ftaExportCsv; }
bool FolderTaskAllowsAllGroups(int Code) { return Code != ftaAdd; }

QString FolderTaskGroup(int Code, const QString& Group, const QString& DefaultGroup) {
  const QString g = Group.trimmed();
  if (Code == ftaAdd) return IsAllGroupsName(g, true) ? DefaultGroup : g;
  if ((Code == ftaRemove || Code == ftaForward) && g.isEmpty()) return kAllGroups;
  return g;
}

QString FolderTaskDisplayName(int ActionIndex, const TOutlookFolder& Folder) {
  const QList<TFolderTaskActionItem>& a = FolderTaskActions();
  if (ActionIndex < 0 || ActionIndex >= a.size()) return QStringLiteral("Task for group");
  const QString folder = Folder.GetDisplayName();
  return folder.isEmpty() ? a[ActionIndex].DisplayName : a[ActionIndex].DisplayName + QStringLiteral(", ") + folder;
}

TFolderTaskForm NewFolderTaskForm(const QString& DefaultGroup) {
  TFolderTaskForm f;
  f.Group = DefaultGroup;
  return f;
}

TFolderTaskForm FolderTaskFormOf(const TRetrievalTask& Task) {
  TFolderTaskForm f;
  f.Active = Task.Active;
  f.ProcessFolder = StrToOutlookFolder(Task.ProcessFolder);
  f.ActionIndex = FolderTaskActionIndex(Task.Action);
  f.Group = Task.Group;
  f.BounceType = Task.BounceType >= 0 && Task.BounceType <= 2 ? Task.BounceType : 0;
  const QString fields = Task.HasRetrievalChoices() ? Task.SelectedRetrievalFields : QStringLiteral("1100");
  for (int i = 0; i < 4; ++i) f.Choices[i] = fields.at(i) == u'1';
  f.WebFormSchema = Task.WebFormSchema;
  f.ExportFileName = Task.ExportFileName;
  f.WebFormFieldDelimiter = Task.WebFormFieldDelimiter;
  f.After = Task.AfterMessageProcessing == ampMove     ? TFolderTaskAfter::Move
            : Task.AfterMessageProcessing == ampDelete ? TFolderTaskAfter::Delete
                                                       : TFolderTaskAfter::Nothing;
  f.MoveFolder = StrToOutlookFolder(Task.MoveProcessed);
  return f;
}

TRetrievalTask FolderTaskOf(const TFolderTaskForm& Form) {
  TRetrievalTask t;
  t.Active = Form.Active;
  t.ProcessFolder = Form.ProcessFolder.ToString();
  t.MoveProcessed = Form.MoveFolder.ToString();
  t.Action = Form.ActionCode();
  t.Group = Form.Group;
  t.BounceType = Form.BounceType;
  for (int i = 0; i < 4; ++i) t.SelectedRetrievalFields += Form.Choices[i] ? u'1' : u'0';
  t.AfterMessageProcessing = Form.After == TFolderTaskAfter::Move && !Form.MoveFolder.IsEmpty() ? ampMove
                             : Form.After == TFolderTaskAfter::Delete                           ? ampDelete
                                                                                                : ampNothing;
  t.WebFormSchema = Form.WebFormSchema;
  t.ExportFileName = Form.ExportFileName;
  t.WebFormFieldDelimiter = Form.WebFormFieldDelimiter;
  t.DisplayName = Form.DisplayName();
  return t;
}

TFolderTaskCheck CheckFolderTaskForm(TFolderTaskForm& Form, const TFolderTaskChecks& Checks, QWidget* Owner) {
  const auto tell = [Owner](TMessageKind Kind, const QString& Text) {
    ShowUserMessage(Kind, Text, TMessageButtons::OK, Owner);
  };
  const auto confirm = [Owner](const QString& Text) {
    return ShowUserMessage(TMessageKind::Question, Text, TMessageButtons::YesNo, Owner) == TMessageAnswer::Yes;
  };
  if (Form.ProcessFolder.IsEmpty()) {
    tell(TMessageKind::Information, QStringLiteral("Please select the folder whose messages are to be processed."));
    return TFolderTaskCheck::NoProcessFolder;
  }
  if (Checks.ListAccountReads && Checks.ListAccountReads(Form.ProcessFolder) &&
      !confirm(QStringLiteral("The folder that you have specified is the same as that for checking of mailing list "
                              "messages.  This means the only messages that will be processed by this function are "
                              "those that are not valid mailing list messages. Are you sure you want to use this "
                              "folder?")))
    return TFolderTaskCheck::ListAccountFolder;
  if (Checks.MemberAccountReads && Checks.MemberAccountReads(Form.ProcessFolder) &&
      !confirm(QStringLiteral("The folder that you have specified is the same as that for checking for messages sent "
                              "by members.  This means the only messages that will be processed by this function are "
                              "those that are not valid for forwarding to your mailing list. Are you sure you want to "
                              "use this folder?")))
    return TFolderTaskCheck::MemberAccountFolder;
  const bool move = Form.After == TFolderTaskAfter::Move;
  if (move && !Form.MoveFolder.IsEmpty() && TOutlookFolder::SameAs(Form.MoveFolder, Form.ProcessFolder)) {
    tell(TMessageKind::Warning,
         QStringLiteral("You have specified the same folder to process and to move your processed messages to."));
    return TFolderTaskCheck::MoveToSameFolder;
  }
  if (Form.ActionCode() == ftaAdd && (!Checks.GroupsExist || !Checks.GroupsExist(Form.Group)))
    return TFolderTaskCheck::UnknownGroup;
  if (Form.ActionCode() == ftaExportCsv && Form.ExportFileName.trimmed().isEmpty()) {
    tell(TMessageKind::Error, QStringLiteral("You have not specifed an export filename."));
    return TFolderTaskCheck::NoExportFile;
  }
  if (move && Form.MoveFolder.IsEmpty()) {
    tell(TMessageKind::Warning, QStringLiteral("You have not specified a folder to move processed messages to"));
    return TFolderTaskCheck::NoMoveFolder;
  }
  return TFolderTaskCheck::Passed;
}
