#pragma once

#include <QDialog>
#include <QIcon>

#include <functional>
#include <memory>

#include "gui/memberdb/BlockedListEditorState.h"

class QMenu;
class TBlockedListModel;
class TLORNEXGridDataSet;
class TXDataGrid;
class TdmML;
struct TGridColumn;

namespace Ui {
class TdlgBlockedListEdit;
}

// What the editor needs of the program: its settings, the pictures of the
// main window, the grid output of the office stand-ins and the check of
// the members. Every function may be empty.
struct TBlockedListEditorHost {
  bool CheckNotInDB = true;          // [Defaults] BlockedListCheckNotInDB
  bool UseOlderExcelExport = false;  // [Toolbox] UseOlderExcelExport
  bool IncludeTime = true;           // [Defaults] IncludeTime
  // The main window's small toolbar images of the two kinds of entry and
  // its filter glyph (defaults: the style's).
  QIcon DomainIcon, AddressIcon, FindIcon;
  // Stores the check box as [Defaults] BlockedListCheckNotInDB.
  std::function<void(bool)> StoreCheckNotInDB;
  // The office stand-ins' grid save and print; while empty (and the older
  // paths are not chosen) Export and Print are disabled with a hint.
  std::function<void(TXDataGrid* Grid)> SaveGridToFile;
  std::function<void(TXDataGrid* Grid)> PrintGridViaExcel;
  // CheckMembersAgainstBlockedList (All): run after the editor closed.
  std::function<int(bool All)> CheckMembers;
};

// "Edit Blocked Addresses": the blocked-address table of the open database
// in a grid, with adding, importing, pasting, editing and deleting entries,
// search, export and print. Closing (Close or Esc) saves the column layout.
class TdlgBlockedListEdit : public QDialog {
  Q_OBJECT
public:
  TdlgBlockedListEdit(TdmML& DM, TBlockedListEditorHost Host, QWidget* Parent = nullptr);
  ~TdlgBlockedListEdit() override;

  // Enabling, texts and the close rule for the rows shown now.
  const TBlockedListEditorState& State() const { return fState; }
  TXDataGrid* Grid() const;

  // The commands of the buttons, keys and menu.
  void AddAddresses();
  void ImportAddresses();
  void PasteAddresses(bool ExtractOnly);
  void DeleteSelected();
  void EditCurrent();
  void ExportGridRows();
  void PrintGridRows();
  void CopyToClipboard();
  void FindNext();
  // The check box was clicked; with Shift every entry becomes unchecked so
  // that all are checked when the editor closes.
  void CheckBoxClicked(bool Shift);

public slots:
  void done(int Result) override;

protected:
  void showEvent(QShowEvent* Event) override;
  // Ctrl+D deletes, Ctrl+P prints.
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildGrid();
  void BuildMenu();
  void ImportLines(const QStringList& Lines);
  void Reload();
  void UpdateButtons();
  TGridColumn* SortedColumn() const;
  // The key ("Index") of a grid row; -1 when none.
  int RowKey(int Row) const;
  bool LocateKey(int Key);

  std::unique_ptr<Ui::TdlgBlockedListEdit> ui;
  TdmML& fDM;
  TBlockedListEditorHost fHost;
  TBlockedListEditorState fState;
  std::unique_ptr<TLORNEXGridDataSet> fDataSet;
  std::unique_ptr<TBlockedListModel> fModel;
  QMenu* fMenu = nullptr;
  TGridColumn* fEmailColumn = nullptr;
  bool fFindFromStart = true;
  Qt::KeyboardModifiers fClickModifiers;  // of the last click on Paste or the check box
};

// Shows the editor modally over Owner and, when entries were added in it
// and its box is ticked, checks the members against the entries not yet
// checked.
void EditBlockedAddressList(QWidget* Owner, TdmML& DM, const TBlockedListEditorHost& Host);
