#include "gui/memberdb/RecentMessagesMenu.h"

#include <QAction>
#include <QMenu>
#include <QVariant>

#include "foundation/DateRoutines.h"
#include "foundation/FileRoutines.h"
#include "foundation/TextRoutines.h"
#include "gui/controls/WindowTextFitting.h"
#include "memberdb/HistoryFieldValues.h"
#include "memberdb/dmML.h"
#include "messages/MessageFile.h"
#include "tableengine/sql/LORNEXTable.h"

namespace {

constexpr int kMaxRecentMessages = 10;
constexpr int kDraftImage = 3;

// The next draft of Drafts that exists (a file date after 0), taken out of the list.
bool TakeNextDraft(QStringList& Drafts, QString& File, TDateTime& Date) {
  while (!Drafts.isEmpty()) {
    File = Drafts.takeFirst();
    Date = GetFileDate(File, false);
    if (Date > 0) return true;
  }
  return false;
}

void AddDraftItem(QMenu* Menu, const QString& File, TDateTime Date, int Width, const TMenuClick& OnClick) {
  QAction* Item = AddMenuItem(Menu, "Draft " + DateTimeToFriendlyText(true, true, Date),
                              FitTextToWindow(Menu, GetMessageFileSubject(File), Width), true, false, kDraftImage, -1,
                              OnClick, true);
  if (!Item) return;
  Item->setStatusTip(File);
  Item->setData(File);
}

int RecentMessageImage(int TaskType) { return TaskType == 2 ? 2 : TaskType == 3 ? 4 : 1; }

}  // namespace

void FillRecentMessagesMenu(TdmML& DM, QMenu* Menu, const QStringList& DraftFiles, const TMenuClick& OnClick,
                            int TaskType) {
  if (!Menu) return;
  ClearMenuItems(Menu);
  const int Width = Menu->minimumWidth() > 0 ? Menu->minimumWidth() - 10 : 240;
  QStringList Drafts = DraftFiles;
  TLORNEXTable& Log = *DM.tblSendLog;
  const int SavedRecNo = Log.RecNo();
  Log.SetFiltered(false);
  Log.SetIndexName(QString());
  Log.Last();
  QString Draft;
  TDateTime DraftDate = 0;
  bool HaveDraft = TakeNextDraft(Drafts, Draft, DraftDate);
  QString LastSubject;
  int Added = 0;
  while (!Log.Bof() && Added < kMaxRecentMessages) {
    const QString Subject = Log.FieldByName("Subject")->AsString();
    if (Log.FieldByName("ExtraInt")->AsInteger() == TaskType && !Subject.isEmpty() && Subject != LastSubject &&
        Log.FieldByName("SenderIsAdmin")->AsBoolean()) {
      const TDateTime Date = DateTimeField(Log, "Date");
      while (HaveDraft && DraftDate > Date) {
        AddDraftItem(Menu, Draft, DraftDate, Width, OnClick);
        HaveDraft = TakeNextDraft(Drafts, Draft, DraftDate);
      }
      AddMenuItem(Menu, TruncateText(Subject, 30, true), FitTextToWindow(Menu, Subject, Width), true, false,
                  RecentMessageImage(TaskType), Log.RecNo(), OnClick, true);
      LastSubject = Subject;
      ++Added;
    }
    Log.Prior();
  }
  for (; HaveDraft; HaveDraft = TakeNextDraft(Drafts, Draft, DraftDate))
    AddDraftItem(Menu, Draft, DraftDate, Width, OnClick);
  if (SavedRecNo > 0) Log.SetRecNo(SavedRecNo);
}
