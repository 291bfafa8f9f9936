#pragma once

#include <QDialog>
#include <QString>

#include "messages/automated/ManualEntryAckCheckboxes.h"

class QCheckBox;
class QLabel;
struct TAutomatedMessages;
struct TDoubleOptInSettings;

// "Confirm Reprocessing": before removed addresses are put back into the
// list; the acknowledgement and confirmation boxes follow the remembered
// choices, and OK remembers the enabled ones.
class TdlgReprocessingConfirmation : public QDialog {
  Q_OBJECT
public:
  TdlgReprocessingConfirmation(QWidget* Owner, const QString& GroupName, int Kind, TAutomatedMessages& Automated,
                               TDoubleOptInSettings& OptIn);
  void SetHeading(const QString& Text);
  void accept() override;

protected:
  void showEvent(QShowEvent* Event) override;

private:
  QLabel* lblHeading;
  QCheckBox *chkSendAcknowledgement, *chkSendDoubleOptIn;
  QString fGroupName;
  int fKind;
  TAutomatedMessages& fAutomated;
  TDoubleOptInSettings& fOptIn;
  TManualEntryAckCheckboxes fBoxes;
};

// True for OK; Heading replaces the designed heading when not empty.
bool ShowReprocessingConfirmation(QWidget* Owner, const QString& GroupName, int Kind, const QString& Heading,
                                  TAutomatedMessages& Automated, TDoubleOptInSettings& OptIn);
