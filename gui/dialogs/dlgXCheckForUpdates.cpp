/*
 * Lays out a window with an HTML page above a fixed-height bottom bar, and converts the check
 * interval between days and the entries of a combo box. ShowUpdateAvailable drives it: frequency,
 * size and reply go in before exec(), and the frequency is read back once the window has closed.
 * The reply is only stored when set; showEvent hands it to the viewer, so it has to be in place
 * before the window is shown.
 */
#include "gui/dialogs/dlgXCheckForUpdates.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/UpdateCheck.h"
#include "gui/controls/SafeHtmlView.h"

namespace {

// The values are the positions of the captions given to addItems, so the two orders must change
// together.
enum TFrequencyItem { fiWeekly = 0, fiMonthly = 1, fiNever = 2 };

}  // namespace

TdlgXCheckForUpdates::TdlgXCheckForUpdates(QWidget* Parent)
    : QDialog(Parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("dlgXCheckForUpdates"));
  setWindowTitle(QStringLiteral("Check for Updates"));
  setSizeGripEnabled(true);

  webCheckForUpdates = new TSafeHtmlView(this);
  webCheckForUpdates->setObjectName(QStringLiteral("webCheckForUpdates"));
  webCheckForUpdates->setContextMenuPolicy(Qt::NoContextMenu);
  webCheckForUpdates->SetFolder(QString());

  pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  pnlBottom->setFixedHeight(kBottomHeight);
  lblCheckFrequency = new QLabel(QStringLiteral("Check for updates:"), pnlBottom);
  cmbCheckFrequency = new QComboBox(pnlBottom);
  cmbCheckFrequency->setObjectName(QStringLiteral("cmbCheckFrequency"));
  cmbCheckFrequency->addItems({QStringLiteral("Weekly"), QStringLiteral("Monthly"), QStringLiteral("Never")});
  cmbCheckFrequency->setCurrentIndex(fiMonthly);
  lblCheckFrequency->setBuddy(cmbCheckFrequency);
  btnlater = new QPushButton(QStringLiteral("Close"), pnlBottom);
  btnlater->setObjectName(QStringLiteral("btnlater"));
  btnlater->setDefault(true);
  connect(btnlater, &QPushButton::clicked, this, &TdlgXCheckForUpdates::btnlaterClick);

  auto* bottom = new QHBoxLayout(pnlBottom);
  bottom->setContentsMargins(kMarginLeft, 0, kMarginRight, 0);
  bottom->addWidget(lblCheckFrequency);
  bottom->addWidget(cmbCheckFrequency);
  bottom->addStretch(1);
  bottom->addWidget(btnlater);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* page = new QVBoxLayout;
  page->setContentsMargins(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom);
  page->addWidget(webCheckForUpdates);
  // Stretch 1 gives the page all the extra height when the window grows; the bottom panel keeps
  // its fixed height.
  layout->addLayout(page, 1);
  layout->addWidget(pnlBottom);
  setTabOrder(cmbCheckFrequency, btnlater);
  resize(480, 346);
}

int TdlgXCheckForUpdates::GetCheckFrequency() const {
  switch (cmbCheckFrequency->currentIndex()) {
    case fiMonthly: return 30;
    case fiNever: return 0;
    default: return 7;
  }
}

void TdlgXCheckForUpdates::SetCheckFrequency(int Days) {
  // Any interval without an entry of its own falls to Weekly: 14 goes in, and GetCheckFrequency
  // then returns 7 even if the user touched nothing.
  cmbCheckFrequency->setCurrentIndex(Days == 30 ? fiMonthly : Days == 0 ? fiNever : fiWeekly);
}

// Turns the page's size into the window's by adding the margins and the bottom panel. A page of
// 600 by 400 gives 600 + 8 + 8 = 616 wide and 400 + 8 + 0 + 47 = 455 high.
void TdlgXCheckForUpdates::SetPageSize(int Width, int Height) {
  QSize size = this->size();
  if (Width > 0) size.setWidth(Width + kMarginLeft + kMarginRight);
  if (Height > 0) size.setHeight(Height + kMarginTop + kMarginBottom + kBottomHeight);
  resize(size);
}

void TdlgXCheckForUpdates::LoadBrowserHtml(TSafeHtmlView& Browser, const QString& Html) { Browser.ShowHtml(Html); }

void TdlgXCheckForUpdates::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FormShow();
}

void TdlgXCheckForUpdates::FormShow() { LoadBrowserHtml(*webCheckForUpdates, fReply); }

void TdlgXCheckForUpdates::btnlaterClick() { accept(); }

void ShowUpdateAvailable(QWidget* Parent, const QString& Reply, int& Frequency) {
  TdlgXCheckForUpdates dlg(Parent);
  dlg.SetCheckFrequency(Frequency);
  dlg.SetPageSize(ReadDesignDimension(Reply, QStringLiteral("DESIGN_WIDTH:")),
                  ReadDesignDimension(Reply, QStringLiteral("DESIGN_HEIGHT:")));
  dlg.SetReply(Reply);
  dlg.exec();
  // The result of exec() is not looked at, so a choice made in the combo box counts however the
  // window was closed.
  Frequency = dlg.GetCheckFrequency();
}
