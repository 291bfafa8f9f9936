#pragma once

#include <QDialog>
#include <memory>

class QListWidgetItem;
class TdmML;
class TXStringGrid;

namespace Ui {
class TdlgCustomFieldList;
}

// "Edit Custom Field List": the live custom fields with Add, Edit, Remove,
// Help and Close. An optional grid of custom field names is kept in step.
class TdlgCustomFieldList : public QDialog {
  Q_OBJECT
public:
  TdlgCustomFieldList(TdmML& DM, TXStringGrid* Grid, QWidget* Parent = nullptr);
  ~TdlgCustomFieldList() override;

  // Rebuilds the list, keeping the selected position (clamped).
  void LoadFields();
  // The buttons' work; each true when a definition changed.
  bool AddField();
  bool EditField();
  bool RemoveField();
  // A definition was created, changed or deleted.
  bool Changed() const { return fChanged; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  std::unique_ptr<Ui::TdlgCustomFieldList> ui;
  TdmML& fDM;
  TXStringGrid* fGrid;
  bool fChanged = false;
};

// Runs the dialog over the open database (and Grid, when given); when a
// definition changed the main window refreshes its custom field display and
// the result is true.
bool RunCustomFieldListDialog(TdmML& DM, TXStringGrid* Grid);
