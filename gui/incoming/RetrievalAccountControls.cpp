#include "gui/incoming/RetrievalAccountControls.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>

#include "incoming/RetrievalAccounts.h"

void FillList(const TRetrievalAccounts& Accounts, QListWidget* List, bool Checkable) {
  List->clear();
  for (int i = 0; i < Accounts.Count(); ++i) {
    const TRetrievalAccount a = Accounts.GetAccount(i);
    auto* item = new QListWidgetItem(QString::number(a.ID), List);
    if (Checkable) {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(a.Enabled ? Qt::Checked : Qt::Unchecked);
    }
  }
}

void FillList(const TRetrievalAccounts& Accounts, QComboBox* Combo) {
  Combo->clear();
  for (int i = 0; i < Accounts.Count(); ++i) Combo->addItem(QString::number(Accounts.GetAccount(i).ID));
}

void FillMenu(const TRetrievalAccounts& Accounts, QMenu* Menu, int AccountType, int ExcludedID,
              const std::function<void(int)>& Handler) {
  Menu->clear();
  for (int i = 0; i < Accounts.Count(); ++i) {
    const TRetrievalAccount a = Accounts.GetAccount(i);
    if (a.ID == ExcludedID || (AccountType > 0 && a.GetAccountType() != AccountType)) continue;
    QAction* action = Menu->addAction(a.GetName());
    action->setData(a.ID);
    const int id = a.ID;
    QObject::connect(action, &QAction::triggered, Menu, [Handler, id] {
      if (Handler) Handler(id);
    });
  }
}
