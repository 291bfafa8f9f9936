#include "mainwindow/KeyTable.h"

#include <Qt>

#include "mainwindow/ModeTree.h"

namespace {

enum class TShift { Any, Alone, None, Other };  // Other: anything but Alone

struct TKeyRow {
  int Key;
  int Key2;  // a second key of the same row (0 none)
  bool Shift, Ctrl, Alt;  // the state Alone and None compare with
  TShift State;
  bool (*When)(const TKeyContext&);  // null: always
  TKeyCommand Command;
  bool Stop;
  bool Consume;
};

bool Holds(const TKeyContext& K, bool Shift, bool Ctrl, bool Alt) {
  return K.Shift == Shift && K.Ctrl == Ctrl && K.Alt == Alt;
}

bool Matches(const TKeyRow& R, const TKeyContext& K) {
  if (K.Key != R.Key && (R.Key2 == 0 || K.Key != R.Key2)) return false;
  switch (R.State) {
    case TShift::Any: return true;
    case TShift::Alone: return Holds(K, R.Shift, R.Ctrl, R.Alt);
    case TShift::Other: return !Holds(K, R.Shift, R.Ctrl, R.Alt);
    case TShift::None: return !K.Shift && !K.Ctrl && !K.Alt;
  }
  return false;
}

bool GridFocused(const TKeyContext& K) { return K.MemberGridFocused; }
bool HistoryNotGrid(const TKeyContext& K) { return !K.MemberGridFocused && IsHistoryMode(K.Mode); }
bool GroupGridNotGrid(const TKeyContext& K) { return !K.MemberGridFocused && K.Mode == 21; }
bool Selected(const TKeyContext& K) { return K.MembersSelected; }
bool InGroupTree(const TKeyContext& K) { return K.GroupTreeFocused; }
bool InSearchValue(const TKeyContext& K) { return K.SearchValueFocused; }
bool NoTextBox(const TKeyContext& K) { return !K.TextBoxFocused; }
bool PasteText(const TKeyContext& K) { return !K.TextBoxFocused && K.ClipboardHasText; }
bool MemberSelection(const TKeyContext& K) { return IsMemberMode(K.Mode) && K.MembersSelected; }
bool TreeNotFocused(const TKeyContext& K) { return !K.GroupTreeFocused; }

// The Delete rows also take Ctrl+D with Ctrl alone; see DeleteKey below.
bool DeleteKey(const TKeyContext& K) {
  return K.Key == Qt::Key_Delete || (K.Key == Qt::Key_D && Holds(K, false, true, false));
}

constexpr bool S = true, C = true, A = true, n = false;

// clang-format off
const TKeyRow kRows[] = {
    {Qt::Key_F5, 0, S, n, n, TShift::Alone, nullptr, TKeyCommand::ClearCaches, false, false},
    {Qt::Key_F5, 0, S, n, n, TShift::Other, nullptr, TKeyCommand::RefreshView, true, false},
    {Qt::Key_Delete, Qt::Key_D, n, n, n, TShift::Any, GridFocused, TKeyCommand::RemoveMember, true, true},
    {Qt::Key_Delete, Qt::Key_D, n, n, n, TShift::Any, HistoryNotGrid, TKeyCommand::HistoryDelete, false, true},
    {Qt::Key_Delete, Qt::Key_D, n, n, n, TShift::Any, GroupGridNotGrid, TKeyCommand::DeleteGroup, false, true},
    {Qt::Key_D, 0, n, C, A, TShift::Alone, nullptr, TKeyCommand::DebugLogOn, false, false},
    {Qt::Key_N, 0, n, C, A, TShift::Alone, nullptr, TKeyCommand::NewMember, false, false},
    {Qt::Key_O, 0, n, C, A, TShift::Alone, nullptr, TKeyCommand::OutlookSync, false, false},
    {Qt::Key_S, 0, n, C, A, TShift::Alone, Selected, TKeyCommand::EmailToSelection, false, false},
    {Qt::Key_C, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::CommandListProcessor, false, false},
    {Qt::Key_G, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::DirectDebug, false, false},
    {Qt::Key_I, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::FoldersDialog, false, false},
    {Qt::Key_J, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::SendFolderFiles, false, false},
    {Qt::Key_L, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::ImportLegacyDatabase, false, false},
    {Qt::Key_P, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::ToggleConfirmAll, false, false},
    {Qt::Key_R, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::RegisterLibraries, false, false},
    {Qt::Key_S, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::SendWithoutLimits, false, false},
    {Qt::Key_U, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::CheckDatabase, false, false},
    {Qt::Key_V, 0, S, C, n, TShift::Alone, nullptr, TKeyCommand::PasteAsSelection, false, false},
    {Qt::Key_Return, Qt::Key_Enter, n, n, n, TShift::None, InGroupTree, TKeyCommand::SearchGroups, false, false},
    {Qt::Key_Return, Qt::Key_Enter, n, n, n, TShift::Any, InSearchValue, TKeyCommand::StartSearch, false, false},
    {Qt::Key_C, Qt::Key_K, n, C, n, TShift::Alone, NoTextBox, TKeyCommand::Copy, false, true},
    {Qt::Key_V, 0, n, C, n, TShift::Alone, PasteText, TKeyCommand::PasteAddresses, false, false},
    {Qt::Key_Return, Qt::Key_Enter, n, C, n, TShift::Alone, MemberSelection, TKeyCommand::UpdateField, false, false},
    {Qt::Key_A, 0, n, C, n, TShift::Alone, TreeNotFocused, TKeyCommand::SelectAll, false, false},
    {Qt::Key_L, 0, n, C, n, TShift::Alone, nullptr, TKeyCommand::ResendLastMessage, false, false},
    {Qt::Key_S, 0, n, C, n, TShift::Alone, nullptr, TKeyCommand::SendNowOrSave, false, false},
    {Qt::Key_T, 0, n, C, n, TShift::Alone, nullptr, TKeyCommand::StartTaskNow, false, false},
    {Qt::Key_G, 0, n, n, A, TShift::Alone, nullptr, TKeyCommand::NewTopGroup, false, false},
    {Qt::Key_F3, 0, S, n, n, TShift::Alone, nullptr, TKeyCommand::FixCapitalisation, false, false},
};
// clang-format on

}  // namespace

TKeyResult KeyTableCommands(const TKeyContext& K) {
  TKeyResult result;
  for (const TKeyRow& row : kRows) {
    const bool isDelete = row.Key == Qt::Key_Delete;
    if (isDelete ? !DeleteKey(K) : !Matches(row, K)) continue;
    if (row.When && !row.When(K)) continue;
    result.Commands << row.Command;
    result.Consumed = result.Consumed || row.Consume;
    if (row.Stop) break;
  }
  return result;
}
