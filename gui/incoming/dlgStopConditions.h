#pragma once

#include <QDialog>
#include <QStringList>

#include <memory>

#include "foundation/StopDeliveryConditions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TdmML;
class TXjvCheckTreeViewComboBox;
namespace Ui {
class TdlgStopConditions;
}

// "Stop Delivery Conditions": when the rest of a schedule is not sent to a
// recipient (a group joined, a field set to a value, recent activity).
class TdlgStopConditions : public QDialog {
  Q_OBJECT
public:
  TdlgStopConditions(TdmML* DM, const QStringList& CustomFields, const TStopDeliveryConditions& Conditions,
                     QWidget* Parent = nullptr);
  ~TdlgStopConditions() override;

  TStopDeliveryConditions Conditions() const;
  void UpdateEnabled();
  void btnOKClick();

  QCheckBox* chkDelayedStopGroup;
  TXjvCheckTreeViewComboBox* cmbDelayedStopGroup;
  QCheckBox* chkDelayedStopField;
  QComboBox* cmbDelayedStopField;
  QLineEdit* edtDelayedStopField;
  QCheckBox* chkDelayedStopActivity;
  QSpinBox* spnDelayedStopActivity;
  QPushButton* btnOK;
  QPushButton* btnCancel;

private:
  std::unique_ptr<Ui::TdlgStopConditions> ui;
  TdmML* fDM;
  QStringList fFields;
};

// Edits Conditions over the open database's groups and custom fields; True on OK.
bool EditStopDeliveryConditions(TStopDeliveryConditions& Conditions, QWidget* Owner = nullptr);
