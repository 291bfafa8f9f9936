#include "gui/incoming/WizardFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "gui/incoming/NamedWidget.h"

TWizardFrame BuildWizardFrame(QDialog& Dialog) {
  TWizardFrame f;
  f.lblHeading = Named(new QLabel(&Dialog), "lblHeading");
  QFont bold = f.lblHeading->font();
  bold.setBold(true);
  f.lblHeading->setFont(bold);
  f.pgcMain = Named(new QStackedWidget(&Dialog), "pgcMain");
  f.btnHelp = Named(new QPushButton(QStringLiteral("Help"), &Dialog), "btnHelp");
  f.btnPrevious = Named(new QPushButton(QStringLiteral("< Previous"), &Dialog), "btnPrevious");
  f.btnNext = Named(new QPushButton(QStringLiteral("Next >"), &Dialog), "btnNext");
  f.btnFinish = Named(new QPushButton(QStringLiteral("Finish"), &Dialog), "btnFinish");
  f.btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), &Dialog), "btnCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(f.btnHelp);
  buttons->addStretch();
  for (QPushButton* b : {f.btnPrevious, f.btnNext, f.btnFinish, f.btnCancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(&Dialog);
  layout->addWidget(f.lblHeading);
  layout->addWidget(f.pgcMain, 1);
  layout->addLayout(buttons);
  QObject::connect(f.btnCancel, &QPushButton::clicked, &Dialog, &QDialog::reject);
  return f;
}

void ShowWizardPage(const TWizardFrame& Frame, QDialog& Dialog, int Index, const QString& Caption,
                    const QString& Heading, bool First, bool Last) {
  Frame.pgcMain->setCurrentIndex(Index);
  Dialog.setWindowTitle(Caption);
  Frame.lblHeading->setText(Heading);
  Frame.btnPrevious->setEnabled(!First);
  Frame.btnNext->setVisible(!Last);
  Frame.btnFinish->setVisible(Last);
  (Last ? Frame.btnFinish : Frame.btnNext)->setDefault(true);
}
