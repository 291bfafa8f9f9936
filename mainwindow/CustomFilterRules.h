#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include "mainwindow/CustomFilterCatalogue.h"

// The rules of the Other Filters panel and the alphabet bar that need no
// widget: which controls a filter shows, what its two buttons do, where the
// controls go, and the alphabet bar's buttons.

// The controls the panel shows for the filter: none outside 0..79 or
// without a catalogue.
TCustomFilterInputs CustomFilterControls(int Index, const TCustomFilterCatalogue* Catalogue);

// What a filter button does.
enum class TOtherFilterStep {
  Nothing,
  BatchAction,         // BatchAction over the selected members
  RemoveMembers,       // the Remove Member command
  SelectAllAndRemove,  // every row selected, then Remove Member
  ShowCheckboxCounts,  // the checkbox-field step, mode 2
  ClearCheckboxes,     // the checkbox-field step, mode 1
  RefreshDuplicates,   // the duplicate marking again
  CopyDuplicates,      // batch action 11 over the displayed members
  UpdateTable,         // Field set to Value for every member of the table
  ValidateAddresses,   // the Validate Addresses command
};
struct TOtherFilterAction {
  TOtherFilterStep Step = TOtherFilterStep::Nothing;
  int BatchAction = 0;
  QString Field;
  bool Value = false;
  bool ClearsDuplicateMarks = false;  // the check marks no longer show the duplicate search
};
TOtherFilterAction OtherFilterSelectedAction(int Index);
TOtherFilterAction OtherFilterAllAction(int Index);
// "UPDATE <table> SET <field>=TRUE" (or FALSE) of the quoted table path and the field quoted.
QString TableUpdateStatement(const QString& TableSQL, const QString& Field, bool Value);

// The width of cmbCustomFilter's room (the combo gets it less 8): the
// panel less OthersWidth (the two buttons, the unit combo and the spin
// edit) and 32, or a third of the panel when that is larger; less the
// combo's left; kept between 100 and 350 scaled.
int CustomFilterComboRoom(int PanelWidth, int OthersWidth, int ComboLeft, double Scale);

// A control of the panel's row, in the order dtFilter, spnCustomFilter,
// cmbCustomFilterDateMod, lblCustomFilterText, edtCustomFilter,
// btnOtherFilterSelected, btnOtherFilterAll.
struct TPanelControl {
  QSize Size;
  bool Visible = false;
  bool Stretch = false;  // widened to 8 pixels before the panel's right edge
};
// Their places after the combo, 8 pixels apart, each centred on the
// combo; hidden controls take no room (their rectangle is empty).
QList<QRect> PlaceCustomFilterControls(const QRect& Combo, const QList<TPanelControl>& Controls, int PanelWidth);

// One item of the alphabet bar: a button or a blank separator.
struct TAlphabetBarItem {
  QString Name;  // "btnAlpha" + text, "AlphaSep" + the letter's code
  QString Text;
  QString Hint;  // Show Addresses starting with "M"
  int Tag = 0;   // the code of the text's first character
  bool Separator = false;
  QSize Size;
};
// "123", then for A to Z a separator and the letter's button, sized by Scale.
QList<TAlphabetBarItem> AlphabetBarItems(double Scale);
// The bar's width once built.
int AlphabetBarWidth(double Scale);
