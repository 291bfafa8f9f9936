#pragma once

#include "gui/dialogs/options/OptionsPageWidget.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TSchemaCombo;

// The "Email Processing" page, so far its "Web Form Messages": whether
// web-form submissions are processed, with which schema, its editor and
// the web-form wizard.
class TfraOptionsEmailProcessing : public TOptionsPageWidget {
  Q_OBJECT
public:
  TfraOptionsEmailProcessing(TOptionsPageContext& Context, QWidget* Parent);

  void ShowValues() override;
  void StoreValues() override;

private:
  void UpdateEnabled();

  QCheckBox* chkProcessWebFormMessages;
  QLabel* lblWebFormFormat;
  TSchemaCombo* cmbWebFormFormat;
  QPushButton* btnWebFormFormat;
  QPushButton* btnCreateWebForm;
};
