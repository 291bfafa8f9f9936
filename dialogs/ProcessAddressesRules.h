#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The rules of the "Add/Remove Addresses" window: its four actions, what
// each shows, the group text, the count label and the remembered action.

enum TProcessAddressAction { paAdd = 0, paRemove = 1, paUndeliverable = 2, paShowAsSelection = 3 };
// The action code ImportFile takes; "Show as Selection" never reaches it.
int ProcessActionCode(int Action);
constexpr int kShowAsSelectionCode = -99;
// The items of "Action:" and of "Type:".
QStringList ProcessActionItems();
QStringList UndeliverableKindItems();

// The special group entry of categories mode: "EUDORA GROUP NAMES" for the
// e-mail software 4, else "OUTLOOK CATEGORIES".
QString CategoryEntryName(int EmailSoftware);

// What the window shows for an action.
struct TProcessActionView {
  bool GroupsVisible = true;   // the group combo, its label and the new-group button
  bool GroupsEnabled = true;
  bool TypeVisible = false;    // "Type:" and its label
  int TypeIndex = -1;          // "Type:" item chosen
  bool IncludeAllGroups = false;
  bool CategoryEntry = false;  // the special entry leads the tree
  QString GroupText;           // the group combo's new text ('' leaves it)
};
// Adding asks CurrentGroups(true), removing CurrentGroups(false).
// CurrentTypeIndex is "Type:"'s choice (-1 none).
TProcessActionView ProcessActionViewFor(int Action, int CurrentTypeIndex, bool CategoriesMode,
                                        const QString& CategoryEntry,
                                        const std::function<QString(bool Adding)>& CurrentGroups);
// A group text holding the special entry besides other groups becomes the entry alone.
QString NormaliseCategoryGroupText(const QString& Text);
// The label over the actions for the editor's number of addresses.
QString ProcessAddressesCountLabel(int Lines);
// The action of the next window of the run (initially adding).
int& RememberedProcessAction();
