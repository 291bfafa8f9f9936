#include "gui/messages/personalization/dlgConditionalText.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/DialogHost.h"
#include "foundation/UserMessages.h"
#include "gui/memberdb/ConditionEditors.h"
#include "memberdb/FieldVocabulary.h"
#include "gui/memberdb/FieldVocabularyCombo.h"
#include "foundation/ConditionOperators.h"
#include "messages/PersonalizationFields.h"
#include "gui/messages/personalization/ConditionalTextBlock.h"
#include "gui/messages/personalization/DialogButtonRow.h"
#include "messages/editor/personalization/PersonalizationMenu.h"
#include "messages/editor/personalization/PersonalizationServices.h"

TdlgConditionalText::TdlgConditionalText(quint8 Groups, const QStringList& List, QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("dlgConditionalText"));
  setWindowTitle(tr("Insert Conditional Text"));
  resize(520, 420);
  auto* layout = new QVBoxLayout(this);
  lblHeading = new QLabel(tr("Insert text only when a condition is met"), this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  lblHeading->installEventFilter(this);
  layout->addWidget(lblHeading);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  cmbField = new QComboBox(this);
  cmbField->setObjectName(QStringLiteral("cmbField"));
  form->addRow(tr("Field:"), cmbField);
  cmbOperator = new QComboBox(this);
  cmbOperator->setObjectName(QStringLiteral("cmbOperator"));
  form->addRow(tr("Condition:"), cmbOperator);
  pnlValue = new TConditionEditors({QStringLiteral("edtValue"), QStringLiteral("spnValue"),
                                    QStringLiteral("dtpValue"), QStringLiteral("cmbValue"), QString(), QString()},
                                   this);
  pnlValue->setObjectName(QStringLiteral("pnlValue"));
  form->addRow(tr("Value:"), pnlValue);
  memText = new QPlainTextEdit(this);
  memText->setObjectName(QStringLiteral("memText"));
  form->addRow(tr("Text to insert when the condition is met:"), memText);
  memElseText = new QPlainTextEdit(this);
  memElseText->setObjectName(QStringLiteral("memElseText"));
  form->addRow(tr("Otherwise insert:"), memElseText);
  const TDialogButtonRow row = AddDialogButtonRow(this, layout);
  btnHelp = row.Help;
  btnOK = row.OK;
  btnCancel = row.Cancel;

  TdmML* dm = PersonalizationDatabase();
  fGivenNames = (Groups & pfgFileColumns) || ((Groups & pfgAvailable) && !List.isEmpty()) || !dm;
  QStringList fields;
  if (fGivenNames) {
    fields = ConditionalTextGivenFields((Groups & (pfgFileColumns | pfgAvailable)) ? List : QStringList());
  } else {
    QComboBox members;
    try {
      FillComboWithFieldList(*dm, members, (Groups & pfgMember) ? 54 : 0, QString(), {});
    } catch (const std::exception&) {
    }
    for (int i = 0; i < members.count(); ++i)
      if (members.itemText(i) != QLatin1String("Custom Fields")) fields << members.itemText(i);
  }
  for (const QString& f : ConditionalTextExtraFields(fields, Groups))
    cmbField->addItem(f.startsWith(u'%') ? PlaceholderToFieldName(f) : f);

  connect(cmbField, &QComboBox::currentIndexChanged, this, &TdlgConditionalText::FieldChanged);
  connect(cmbOperator, &QComboBox::currentIndexChanged, this, &TdlgConditionalText::OperatorChanged);
  connect(btnOK, &QPushButton::clicked, this, &TdlgConditionalText::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this,
          [] { DialogHostServices::ShowHelpTopic(QStringLiteral("index11.htm#Insert_Custom_text")); });
  cmbField->setCurrentIndex(0);
  FieldChanged();
  cmbOperator->setCurrentIndex(0);
  OperatorChanged();
}

QString TdlgConditionalText::FieldNameOfSelection() const {
  const QString shown = cmbField->currentText();
  return fGivenNames ? shown : GetMainFieldNameFromDisplayName(shown);
}

void TdlgConditionalText::FieldChanged() {
  pnlValue->SetupConditionControls(fGivenNames ? nullptr : PersonalizationDatabase(), false,
                                   fGivenNames ? QStringLiteral("TEXT") : FieldNameOfSelection(), cmbOperator);
  OperatorChanged();
}

void TdlgConditionalText::OperatorChanged() {
  const QString op = TConditionEditors::SelectedOperator(*cmbOperator);
  pnlValue->UpdateConditionValueControls(StrToConditionOperator(op));
  pnlValue->setEnabled(IsNotLikeOperator(op));
}

QString TdlgConditionalText::Block() const {
  const QString op = TConditionEditors::SelectedOperator(*cmbOperator);
  return BuildConditionalTextBlock(FieldNameOfSelection(), op, pnlValue->GetConditionValue(), memText->toPlainText(),
                                   memElseText->toPlainText());
}

void TdlgConditionalText::btnOKClick() {
  const QString error = ConditionalTextOkError(TConditionEditors::SelectedOperator(*cmbOperator),
                                               pnlValue->GetConditionValue(), memText->toPlainText(),
                                               memElseText->toPlainText());
  if (!error.isEmpty()) {
    ShowUserMessage(TMessageKind::Error, error, TMessageButtons::OK, this);
    return;
  }
  accept();
}

bool TdlgConditionalText::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == lblHeading && Event->type() == QEvent::MouseButtonPress &&
      (static_cast<QMouseEvent*>(Event)->modifiers() & Qt::ControlModifier))
    ShowUserMessage(TMessageKind::Information, Block(), TMessageButtons::OK, this);
  return QDialog::eventFilter(Watched, Event);
}

void PromptForConditionalText(QWidget* Owner, quint8 Groups, const QStringList& List, QString& Text) {
  Text.clear();
  TdlgConditionalText dialog(Groups, List, Owner);
  if (dialog.exec() == QDialog::Accepted) Text = dialog.Block();
}
