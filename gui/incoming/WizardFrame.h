#pragma once

#include <QString>

class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;

// The parts every wizard of this area shares: a bold heading, the stack of
// pages with hidden tabs and the row Help, Previous, Next, Finish, Cancel.
struct TWizardFrame {
  QLabel* lblHeading = nullptr;
  QStackedWidget* pgcMain = nullptr;
  QPushButton* btnHelp = nullptr;
  QPushButton* btnPrevious = nullptr;
  QPushButton* btnNext = nullptr;
  QPushButton* btnFinish = nullptr;
  QPushButton* btnCancel = nullptr;
};

// Lays Dialog out as a wizard; Cancel rejects it.
TWizardFrame BuildWizardFrame(QDialog& Dialog);
// Shows page Index with its caption and heading; Finish stands in for Next
// on the last page and Previous is off on the first.
void ShowWizardPage(const TWizardFrame& Frame, QDialog& Dialog, int Index, const QString& Caption,
                    const QString& Heading, bool First, bool Last);
