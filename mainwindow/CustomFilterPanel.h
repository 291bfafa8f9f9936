#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "memberdb/dmML.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TXSpinEdit;
class Tfrmmain;

// The custom filter panel of the Other Filters view inside pnlOther: the
// filter combo cmbCustomFilter (its items drawn with the catalogue's
// names), the number, the unit, the label, the typed condition and the two
// buttons that act on the filtered members. The filter's condition is
// handed to the window's refresh; table-wide changes run as one statement.
class TCustomFilterPanel : public QObject {
  Q_OBJECT
public:
  // Builds the controls inside Panel; AllMembers and its filter box are
  // placed by the same layout rule.
  TCustomFilterPanel(Tfrmmain& Window, QWidget* Panel, QWidget* AllMembers, QLineEdit* AllMembersFilter);
  TCustomFilterPanel(const TCustomFilterPanel&) = delete;
  TCustomFilterPanel& operator=(const TCustomFilterPanel&) = delete;

  int GetCustomFilterIndex() const;
  // Chooses the filter and runs the combo's change handler.
  void SelectCustomFilter(int Index);
  // The member-table condition of the chosen filter and its inputs; empty
  // without a catalogue.
  QString ConditionText() const;
  // Shows the controls of the chosen filter, labels its buttons, lays out.
  void UpdateCustomFilterControls();

  // The combo's change: without a catalogue the choice is refused and the
  // view stays; 77 and 78 run their marking steps; then the view refreshes.
  void cmbCustomFilterChange();
  // The refresh triggers; the typed filter with an empty text is refused.
  void btnCustomFilterClick();
  void spnCustomFilterChange();
  void btnOtherFilterSelectedClick();
  void btnOtherFilterAllClick();
  // The table-wide change of Filter's second button (or the command it runs).
  TSqlResult ApplyCustomFilterToAll(int Filter);
  void pnlOtherResize();
  // The checkbox-field step over all members (mode 0 mark, 1 clear, 2 count).
  void ProcessCheckboxFields(int Mode);

  // The number, unit and typed text kept in the settings.
  void LoadInputs(int Number, int Unit, const QString& Text);

  QComboBox* cmbCustomFilter;
  TXSpinEdit* spnCustomFilter;
  QComboBox* cmbCustomFilterDateMod;
  QLabel* lblCustomFilterText;
  QLineEdit* edtCustomFilter;
  QDateEdit* dtFilter;  // always hidden
  QPushButton* btnOtherFilterSelected;
  QPushButton* btnOtherFilterAll;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Refresh();
  void MarkDuplicateMembers();
  void CopyDuplicatesToClipboard();
  TdmML* Database() const;
  int ScaleByDPIWidth(int Value) const;  // by the panel's screen

  Tfrmmain& fWindow;
  QWidget* fPanel;
  QWidget* fRow;  // the row the controls are placed in
  QWidget* fAllMembers;
  QLineEdit* fAllMembersFilter;
  int fChosen = -1;          // the filter whose controls are shown
  QElapsedTimer fChoiceTime;  // since the last choice in the combo
};
