#include "gui/tasks/dlgStagger.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "tasks/StaggerWait.h"

TdlgStagger::TdlgStagger(QWidget* Parent) : QDialog(Parent) {
  setObjectName(QStringLiteral("dlgStagger"));
  setWindowTitle(QStringLiteral("Delaying Next Message..."));
  lblHeading = new QLabel(QStringLiteral("Staggering delivery of your messages..."), this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  spnCountdown = new QSpinBox(this);
  spnCountdown->setObjectName(QStringLiteral("spnCountdown"));
  spnCountdown->setRange(0, 1000000);
  const auto button = [this](const char* Name, const QString& Text, const QString& Hint, int Result) {
    auto* b = new QPushButton(Text, this);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, Result] { done(Result); });
    return b;
  };
  btnSkipDelay = button("btnSkipDelay", QStringLiteral("Skip Delay"),
                        QStringLiteral("Send the current message without a delay"), kStaggerGoOn);
  btnSkipAll = button("btnSkipAll", QStringLiteral("Skip All Delays"),
                      QStringLiteral("Send the remaining messages without delays"), kStaggerSkipAll);
  btnPause = button("btnPause", QStringLiteral("Pause Sending"),
                    QStringLiteral("Pause the sending of this task.  You can restart it in from the Outbox"),
                    kStaggerPause);
  btnAbort = button("btnAbort", QStringLiteral("Abort Sending"), QStringLiteral("Abort this sending task"),
                    kStaggerAbort);
  auto* count = new QHBoxLayout;
  count->addWidget(new QLabel(QStringLiteral("The next e-mail will be sent in"), this));
  count->addWidget(spnCountdown);
  count->addWidget(new QLabel(QStringLiteral("seconds"), this));
  count->addStretch();
  auto* buttons = new QGridLayout;
  buttons->addWidget(btnSkipDelay, 0, 0);
  buttons->addWidget(btnSkipAll, 0, 1);
  buttons->addWidget(btnPause, 1, 0);
  buttons->addWidget(btnAbort, 1, 1);
  auto* main = new QVBoxLayout(this);
  main->addWidget(lblHeading);
  main->addLayout(count);
  main->addWidget(new QLabel(QStringLiteral("(Configure stagger settings under File > Options, ISP Limits)"), this));
  main->addLayout(buttons);
  tmrCountdown = new QTimer(this);
  tmrCountdown->setInterval(1000);
  connect(tmrCountdown, &QTimer::timeout, this, &TdlgStagger::TimerTick);
  connect(this, &QDialog::finished, tmrCountdown, &QTimer::stop);
}

void TdlgStagger::SetCountdown(int Seconds, bool AllowSkip) {
  spnCountdown->setValue(qMax(0, Seconds));
  btnSkipDelay->setEnabled(AllowSkip);
  btnSkipAll->setEnabled(AllowSkip);
  spnCountdown->setEnabled(AllowSkip);
}

int TdlgStagger::Countdown() const { return spnCountdown->value(); }

void TdlgStagger::TimerTick() {
  spnCountdown->setValue(spnCountdown->value() - 1);
  if (spnCountdown->value() <= 0) done(kStaggerGoOn);
}

void TdlgStagger::reject() { done(kStaggerAbort); }

int ShowStaggerDialog(QWidget* Owner, int Seconds, bool AllowSkip) {
  TdlgStagger dialog(Owner);
  dialog.SetCountdown(Seconds, AllowSkip);
  dialog.adjustSize();
  if (Owner && Owner->isVisible()) {
    const QRect o = Owner->frameGeometry();
    dialog.move(o.left() + (o.width() - dialog.width()) / 2, o.top() + o.height() - dialog.height() / 2);
  }
  dialog.tmrCountdown->start();
  return dialog.exec();
}
