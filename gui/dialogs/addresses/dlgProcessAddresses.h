#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

#include "gui/dialogs/addresses/fraEmailsAdd.h"

namespace Ui {
class TdlgProcessAddresses;
}

// "Add/Remove Addresses": the frame and its OK, Cancel and Help.
class TdlgProcessAddresses : public QDialog {
  Q_OBJECT
public:
  TdlgProcessAddresses(const TProcessAddressesHost& Host, QWidget* Parent = nullptr);
  ~TdlgProcessAddresses() override;
  TfraEmailsAdd& Frame() { return *fFrame; }
  void btnOKClick();

private:
  std::unique_ptr<Ui::TdlgProcessAddresses> ui;
  TfraEmailsAdd* fFrame = nullptr;
};

// What the opener gives the window.
struct TProcessAddressesCall {
  QString Caption;  // '' keeps "Add/Remove Addresses"
  QString Heading;
  QStringList Addresses;
  const QStringList* EntryGroups = nullptr;
  const QStringList* EntryDetails = nullptr;
  const QStringList* EntryKeys = nullptr;  // switches categories mode on
  bool CategoriesMode = true;              // false: keys for the details only
  bool ImportFromFile = false;
  bool PasteFromClipboard = false;
};

// Shows the window (after a file load or a paste when asked); true when it
// ended with OK.
bool ProcessAddresses(const TProcessAddressesHost& Host, const TProcessAddressesCall& Call, QWidget* Owner);
