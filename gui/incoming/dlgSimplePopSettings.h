#pragma once

#include <QDialog>

#include "foundation/ServerSettings.h"

class QPushButton;
class TfraPOPSettings;
class TRetrievalAccounts;

// "POP Server Details": one set of POP settings on its own, with the test.
class TdlgSimplePopSettings : public QDialog {
  Q_OBJECT
public:
  TdlgSimplePopSettings(TRetrievalAccounts& Accounts, const TPopSettings& Settings, QWidget* Parent = nullptr);

  TPopSettings Settings() const;
  void btnOKClick();
  void btnTestClick();

  TfraPOPSettings* POPSettings;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QPushButton* btnTest;

private:
  TRetrievalAccounts& fAccounts;
};

// Edits Settings in "POP Server Details"; True (and the list-wide options
// stored) on OK.
bool EditPopServerDetails(QWidget* Owner, TPopSettings& Settings);
