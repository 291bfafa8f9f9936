#pragma once

#include <QString>
#include <QStringList>

#include "foundation/DateRoutines.h"

// The catalogue of the 80 numbered member filters of the Other Filters view:
// names and grouping, the inputs each filter takes, its two buttons and the
// condition it sets as the member table's filter. Plain functions: no widget
// is needed.

constexpr int kCustomFilterCount = 80;
// The typed filter: its condition is the user's text.
constexpr int kTypedCustomFilter = 79;

// Clears Items and adds "0" to "79".
void FillCustomFilterItems(QStringList& Items);
// The filter's or the heading's name; empty for separators and indexes
// outside 0..79.
QString GetCustomFilterName(int Index);
bool IsCustomFilterHeading(int Index);
// The unnamed indexes drawn as separator lines.
bool IsCustomFilterSeparator(int Index);
// "Groups" for 4, "Messages" for 27, 44, 65 and 69, else empty.
QString GetCustomFilterNumberLabel(int Index);

// The inputs a filter shows.
bool CustomFilterHasNumber(int Index);   // spnCustomFilter
bool CustomFilterHasUnit(int Index);     // cmbCustomFilterDateMod, a time span
bool CustomFilterHasLabel(int Index);    // lblCustomFilterText
bool CustomFilterHasText(int Index);     // edtCustomFilter
bool CustomFilterHasButtons(int Index);  // btnOtherFilterSelected, btnOtherFilterAll
// The unit combo's items: "days", "weeks", "months", "years".
QStringList CustomFilterUnits();
// The hint of edtCustomFilter.
QString CustomFilterTextHint();

// The two buttons' captions and hints.
struct TOtherFilterButtonTexts {
  QString SelectedCaption, SelectedHint;
  QString AllCaption, AllHint;
  bool SelectedShown = true;  // 72 and 73 have only the second button
};
// False for the filters without buttons.
bool GetOtherFilterButtonTexts(int Index, TOtherFilterButtonTexts& Texts);

// What the conditions read besides the inputs: the time, the star-status
// settings (StarStatusCriteria 0 messages sent to the member, 1 sent by
// the member, 2 years of membership, 3 activity count, 4 response count;
// GrayStatus in months) and the database's LastMessageSentDate.
struct TCustomFilterContext {
  TDateTime Now = 0;
  int StarStatusCriteria = 0;
  int StarStatus1Star = 10;
  int StarStatus2Star = 25;
  int StarStatus3Star = 50;
  int GrayStatus = 5;
  TDateTime LastMessageSentDate = 0;
};

// Now less Number units (Unit 0 days, 1 weeks, 3 years, anything else
// months) by the calendar: a month back from 31 March is 28 or 29 February.
TDateTime CustomFilterSpanDate(TDateTime Now, int Number, int Unit);

// The member-table condition of the filter; empty for headings, separators
// and unknown indexes. 77 and 78 give the check mark (their marking steps
// are the caller's). Field names go through the quoting routine and dates
// through the SQL date routine; for 79 the condition is Text as typed,
// meant only as the table's filter expression.
QString BuildCustomFilterCondition(int Index, int Number, const QString& Text, int Unit,
                                   const TCustomFilterContext& Context);
