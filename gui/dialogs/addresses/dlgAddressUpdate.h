#pragma once

#include <QDialog>

#include <memory>

#include "dialogs/AddressUpdate.h"

class TdmML;

namespace Ui {
class TdlgAddressUpdate;
}

// What "Update E-mail Address" needs of the program.
struct TAddressUpdateHost {
  TdmML& DM;
  TAddressUpdateSettings Settings;
  bool ModifyAcknowledgement = false;  // [Settings] ModifyAcknowledgement: the boxes are enabled
  bool* AckManualEntries = nullptr;    // [Settings] AckManualEntries: the boxes' remembered state
};

// "Update E-mail Address": one address, a domain or a batch of pairs.
class TdlgAddressUpdate : public QDialog {
  Q_OBJECT
public:
  TdlgAddressUpdate(const TAddressUpdateHost& Host, QWidget* Parent = nullptr);
  ~TdlgAddressUpdate() override;

  void SetForm(const TAddressUpdateForm& Form);
  TAddressUpdateForm Form() const;
  TAddressUpdatePage Page() const;
  bool Acknowledge() const;
  // Replaces the memo with the file's lines, double quotes removed.
  void LoadBatchFile(const QString& FileName);
  void btnOKClick();

protected:
  void showEvent(QShowEvent* Event) override;

private:
  void UpdateOK();

  std::unique_ptr<Ui::TdlgAddressUpdate> ui;
  const TAddressUpdateHost& fHost;
  bool fShown = false;
};

// Shows the dialog pre-filled and runs the chosen update, again while a
// batch is ended by No; true when it was confirmed with OK.
bool UpdateEmailAddresses(const TAddressUpdateHost& Host, const TSmtpAddress& OldAddress,
                          const TSmtpAddress& NewAddress, QWidget* Owner);
