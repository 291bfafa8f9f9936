/*
 * Shows the splash picture with the version and two links, in a window sized from the picture. OK,
 * Esc and the window's close button lead to done(), which starts a fade and hands the result to
 * QDialog when it ends. The exec() in ShowAboutBox therefore returns after the fade.
 */
#include "gui/dialogs/dlgAboutBox.h"

#include <QPixmap>
#include <QVariantAnimation>

#include "dialogs/DialogHost.h"
#include "foundation/ShellRoutines.h"
#include "gui/dialogs/SplashPicture.h"
#include "ui_dlgAboutBox.h"

TdlgAboutBox::TdlgAboutBox(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TdlgAboutBox>()) {
  ui->setupUi(this);
  QPixmap picture;
  LoadSplashPicture(picture);
  ui->imgSplash->setPixmap(picture);
  ui->lblVersion->setText(QStringLiteral("Version ") + DialogHostServices::VersionText());
  // The href is just a marker; a click runs the handler connected below.
  ui->lblWebSite->setText(QStringLiteral("<a href=\"site\">%1</a>").arg(kProductWebSite.toHtmlEscaped()));
  ui->lblEmail->setText(QStringLiteral("<a href=\"mail\">%1</a>").arg(kSalesAddress.toHtmlEscaped()));
  connect(ui->lblWebSite, &QLabel::linkActivated, this, [] { DialogHostServices::OpenWebSite(); });
  connect(ui->lblEmail, &QLabel::linkActivated, this,
          [this] { ShellOpen(this, QStringLiteral("mailto:") + kSalesAddress); });
  connect(ui->OKbtn, &QPushButton::clicked, this, &QDialog::accept);
  // The picture with 53 pixels below it for the links and the button.
  setFixedSize(picture.width() + layout()->contentsMargins().left() + layout()->contentsMargins().right(),
               picture.height() + 53 + ui->lblVersion->sizeHint().height() + layout()->spacing() * 2 +
                   layout()->contentsMargins().top() + layout()->contentsMargins().bottom());
}

TdlgAboutBox::~TdlgAboutBox() = default;

void TdlgAboutBox::done(int Result) {
  // A second OK or Esc during the fade is ignored, so the first result stands and a single
  // animation runs.
  if (fFade) return;
  fResult = Result;
  fFade = new QVariantAnimation(this);
  fFade->setDuration(kFadeMs);
  fFade->setStartValue(1.0);
  fFade->setEndValue(0.0);
  connect(fFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& V) { setWindowOpacity(V.toDouble()); });
  // The qualified call is essential: the override would return at its fFade check and the window
  // would stay open.
  connect(fFade, &QVariantAnimation::finished, this, [this] { QDialog::done(fResult); });
  fFade->start();
}

void ShowAboutBox(QWidget* Owner) {
  TdlgAboutBox dlg(Owner);
  dlg.exec();
}
