#pragma once

#include <functional>

class QComboBox;
class QListWidget;
class QMenu;
class TRetrievalAccounts;

// The retrieval accounts shown in the windows' lists and menus.

// One item per account, text the ID; checked when enabled (with Checkable).
void FillList(const TRetrievalAccounts& Accounts, QListWidget* List, bool Checkable);
void FillList(const TRetrievalAccounts& Accounts, QComboBox* Combo);
// One action per account (text its name, data its ID), only of AccountType
// when that is above 0, without ExcludedID; Handler gets the chosen ID.
void FillMenu(const TRetrievalAccounts& Accounts, QMenu* Menu, int AccountType, int ExcludedID,
              const std::function<void(int ID)>& Handler);
