#pragma once

#include <QRect>
#include <QString>

#include <array>

#include "foundation/SmtpAddress.h"

class TdmML;

// Small services of the main window that other code calls, kept apart from
// the widgets.

// The 21 quick buttons of the ribbon, button 1 first.
using TQuickButtonFlags = std::array<bool, 21>;
// An empty text leaves Flags as they are; otherwise the text is padded with
// "0" to 21 characters and flag i is on where character i is "1".
void SetQuickButtonFlags(TQuickButtonFlags& Flags, const QString& Text);
// The flags as 21 characters "1" and "0" ([Defaults] EnabledQuickButtons).
QString GetQuickButtonFlags(const TQuickButtonFlags& Flags);

// The column field of personalization: '' for an empty name, else "%Column:"
// and the trimmed name with its blanks as underscores, and "%".
QString MakeColumnFieldTag(const QString& Name);

// The membership report of the member of Address for GroupName, quoted by
// automated replies: '' for an empty address; a note that none was found
// for an unknown one. The member table's filter is off for the search and
// restored afterwards.
void GenerateUserRecord(TdmML& DM, const TSmtpAddress& Address, const QString& GroupName, QString& Text);

// The search panel's layout from its controls' sizes (pixels).
struct TSearchPanelMetrics {
  int PanelWidth = 0;
  int ComboLeft = 0;    // the field combo
  int ValueLeft = 0;    // the value edit
  int SearchWidth = 0;  // the Search and Clear buttons
  int ClearWidth = 0;
  bool Range = false;   // a second value control (range "And") is shown
  int AndLabelWidth = 0;
  int ResultsLeft = 0;
};
struct TSearchPanelLayout {
  int ComboWidth = 0;
  int ValueWidth = 0;  // the single value control, or each of the two
  int AndLabelLeft = 0;
  int SecondValueLeft = 0;
  int SearchLeft = 0;
  int ClearLeft = 0;
  bool ClearVisible = true;
  int ResultsWidth = 0;
};
TSearchPanelLayout SearchPanelLayout(const TSearchPanelMetrics& M);

// The group panel's layout: the group display and the "Search Groups"
// button, with the panel at the left or above the grid.
struct TGroupPanelMetrics {
  bool OnLeft = false;
  int PanelWidth = 0;
  int PanelHeight = 0;
  QRect Heading;
  bool ButtonVisible = true;
  int ButtonWidth = 0;
  int ButtonHeight = 0;
  int TreeBottom = 0;  // the group tree's bottom edge within the display
};
struct TGroupPanelLayout {
  QRect Display;
  QPoint Button;  // top left
};
TGroupPanelLayout GroupPanelLayout(const TGroupPanelMetrics& M);
