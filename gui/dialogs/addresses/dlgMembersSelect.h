#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

#include "dialogs/MembersPicker.h"

class QMenu;
class TdmML;
class TXjvCheckTreeView;
class TMembersPickerModel;

namespace Ui {
class TdlgMembersSelect;
}

// "Select Members": members picked one by one from a grid, or whole groups
// from a check tree; OK hands back their entries.
class TdlgMembersSelect : public QDialog {
  Q_OBJECT
public:
  // OnlyEmailEntries: [Settings] OnlyInsertEmailEntries.
  TdlgMembersSelect(TdmML& DM, bool Phones, bool OnlyEmailEntries, QWidget* Parent = nullptr);
  ~TdlgMembersSelect() override;

  TMembersPicker& Picker() { return *fPicker; }
  TXjvCheckTreeView& GroupsTree() { return *fTree; }
  bool GroupsPage() const;
  // The pop-up menu of the grid (built on each request).
  QMenu* BuildGridMenu();
  void SetRowsChecked(bool Check, bool AllRows);
  void btnFindClick();
  void btnOKClick();
  // The chosen entries: the selection, or the members of the checked groups.
  QStringList Entries() const { return fEntries; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void UpdateMembersLabel();
  void UpdateGroupsLabel();
  void ShowGroupsPage();
  QList<int> SelectedRows() const;

  std::unique_ptr<Ui::TdlgMembersSelect> ui;
  TdmML& fDM;
  bool fPhones;
  std::unique_ptr<TMembersPicker> fPicker;
  TMembersPickerModel* fModel = nullptr;
  TXjvCheckTreeView* fTree = nullptr;
  bool fGroupsLoaded = false;
  QString fTypedSearch;
  QStringList fEntries;
};

// Shows the picker; on OK appends the chosen entries to Lines and answers true.
bool SelectMembers(TdmML& DM, QWidget* Owner, QStringList& Lines, bool Phones, bool OnlyEmailEntries);
