/*
 * Reads the text of a line edit or combo box and leaves the verdict on it to the address rules.
 */
#include "gui/memberdb/AddressControlCheck.h"

#include <QComboBox>
#include <QLineEdit>

#include "foundation/Exceptions.h"
#include "memberdb/AddressValidation.h"

bool CheckEmailAddressInControl(const TAddressValidation& Rules, QWidget* Control, bool CheckRestrictions,
                                const QString& Groups, const QString& Country) {
  QString text;
  // A null Control fails both casts as well, so it raises the same error as an unsupported widget.
  if (auto* edit = qobject_cast<QLineEdit*>(Control)) text = edit->text();
  else if (auto* combo = qobject_cast<QComboBox*>(Control)) text = combo->currentText();
  else throw EError(QStringLiteral("Invalid Control"));
  return Rules.CheckEmailAddressText(text, CheckRestrictions, Groups, Country);
}
