#pragma once

#include <QString>

// The texts of the main window's caption and of its status bar's count panel.

// The caption: "Quorvant  - <panel caption>" while a side panel shows its
// mode (PanelCaption not empty), else "Quorvant  (Mailing List: <name>)".
QString MainCaptionText(const QString& PanelCaption, const QString& DatabaseName);

// What the member views count for the status bar.
struct TMemberCount {
  int Mode = 0;
  qint64 Shown = 0;        // records of the filtered member table
  qint64 Total = 0;        // the database's unique members
  bool Filtered = false;   // the member table is filtered
  bool HasDataSource = true;  // mode 6: the grid shows a valid filter
  int CheckedGroups = 0;   // mode 4
  bool ShowMembersOfGroups = true;  // mode 4: show (not hide) members of the groups
};
// The count text of a member view or the home page; '' for the views whose
// panels set their own text (sending tasks, history, statistics).
QString CountStatusText(const TMemberCount& Count);
// Panel 0 of the status bar: the selection counts while more than one row is
// selected, else the count text; numbers with thousands separators.
QString StatusBarText(int Mode, int SelectedRows, const QString& CountText, const QString& HistoryText);
