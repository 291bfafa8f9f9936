/*
 * Asks what to do when a contact being saved clashes with one already in the list, and hands the
 * answer back as a number. ConfirmOverwrite builds the dialog on the stack, fills the heading and
 * the contact card, runs it modally and returns what exec gives. The buttons end the dialog
 * through done with their own TChoice values, and reject is routed to the cancel value, so a
 * caller must compare the result with TChoice and not with QDialog::Accepted.
 */
#include "mainwindow/dlgMemberConfirmOverwrite.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "foundation/Hourglass.h"
#include "mainwindow/ContactCard.h"

namespace {

constexpr int kButtonWidth = 289;

// A viewer of untrusted HTML: no links followed, no resource loaded.
class TContactCardViewer : public QTextBrowser {
public:
  explicit TContactCardViewer(QWidget* Parent) : QTextBrowser(Parent) {
    // With both switches off, a click on a link just emits anchorClicked, so the card stays in
    // view instead of being replaced by the link's target.
    setOpenLinks(false);
    setOpenExternalLinks(false);
  }
  // QTextBrowser asks here for images, style sheets and other references; the empty QVariant
  // leaves them unresolved, so a card must carry its content inline.
  QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

QPushButton* Button(QWidget* Parent, const QString& Name, const QString& Caption, const QString& Hint) {
  auto* b = new QPushButton(Caption, Parent);
  b->setObjectName(Name);
  b->setToolTip(Hint);
  b->setFixedWidth(kButtonWidth);
  return b;
}

}  // namespace

TdlgMemberConfirmOverwrite::TdlgMemberConfirmOverwrite(QWidget* Owner, bool AllowDuplicates) : QDialog(Owner) {
  setObjectName(QStringLiteral("dlgMemberConfirmOverwrite"));
  setWindowTitle(QStringLiteral("Confirm Contact Overwrite"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(420, 460);
  auto* layout = new QVBoxLayout(this);
  lblHeading = new QLabel(this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  lblHeading->setWordWrap(true);
  // Plain text, because the heading contains an address: angle brackets in it show as typed
  // instead of being read as tags.
  lblHeading->setTextFormat(Qt::PlainText);
  webContactCard = new TContactCardViewer(this);
  webContactCard->setObjectName(QStringLiteral("webContactCard"));
  auto* pnlBottom = new QWidget(this);
  pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
  auto* bottom = new QVBoxLayout(pnlBottom);
  lblPath = new QLabel(QStringLiteral("What do you want to do?"), pnlBottom);
  lblPath->setObjectName(QStringLiteral("lblPath"));
  btnAddDuplicate =
      Button(pnlBottom, QStringLiteral("btnAddDuplicate"), QStringLiteral("Add new contact anyway (as a duplicate)"),
             QStringLiteral("The current contact will be added as a new member (without affecting the existing "
                            "member)"));
  btnMerge = Button(pnlBottom, QStringLiteral("btnMerge"), QStringLiteral("Merge details with this contact"),
                    QStringLiteral("Where you have not specified details for this contact they will be copied from "
                                   "the existing contact.  History and group memberhship from both members will be "
                                   "combined"));
  btnOverwrite = Button(pnlBottom, QStringLiteral("btnOverwrite"), QStringLiteral("Replace this contact with my new one"),
                        QStringLiteral("All details of the existing contact will be removed and the specified details "
                                       "used"));
  btnCancel = Button(pnlBottom, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), QString());
  bottom->addWidget(lblPath);
  for (QPushButton* b : {btnAddDuplicate, btnMerge, btnOverwrite, btnCancel}) bottom->addWidget(b, 0, Qt::AlignHCenter);
  // A hidden button takes no room in the layout, so the other three close up.
  btnAddDuplicate->setVisible(AllowDuplicates);
  // Enter means Merge whichever button has the focus: without autoDefault the others do not become
  // the default when they are focused.
  btnMerge->setDefault(true);
  btnMerge->setAutoDefault(true);
  for (QPushButton* b : {btnAddDuplicate, btnOverwrite, btnCancel}) b->setAutoDefault(false);
  layout->addWidget(lblHeading);
  layout->addWidget(webContactCard, 1);
  layout->addWidget(pnlBottom);
  connect(btnOverwrite, &QPushButton::clicked, this, [this] { done(mcoOverwrite); });
  connect(btnMerge, &QPushButton::clicked, this, [this] { done(mcoMerge); });
  connect(btnAddDuplicate, &QPushButton::clicked, this, [this] { done(mcoAddDuplicate); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mcoCancel); });
}

void TdlgMemberConfirmOverwrite::SetHeading(const QString& Text) { lblHeading->setText(Text); }

void TdlgMemberConfirmOverwrite::SetContactCard(const QString& Html) {
  const THourglass hourglass = ShowHourglass();
  webContactCard->setHtml(Html);
}

// QDialog::reject would end with 0, which is no TChoice value; mcoCancel is 2.
void TdlgMemberConfirmOverwrite::reject() { done(mcoCancel); }

int TdlgMemberConfirmOverwrite::ConfirmOverwrite(QWidget* Owner, TdmML& DM, const QString& Email,
                                                 bool AllowDuplicates) {
  TdlgMemberConfirmOverwrite dialog(Owner, AllowDuplicates);
  dialog.SetHeading(QStringLiteral("The contact, %1, already exists in your mailing list!").arg(Email));
  // The builder gets no address, so the card shows whichever member DM stands on; Email serves the
  // heading alone.
  dialog.SetContactCard(BuildContactCardHtml(DM));
  return dialog.exec();
}
