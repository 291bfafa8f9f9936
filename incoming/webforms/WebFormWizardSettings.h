#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "incoming/webforms/WebFormTypes.h"

class TWebFormMapping;

// Codes of the optional fields that are custom fields of the database.
constexpr int kCustomTextFieldCode = 100;
constexpr int kCustomCheckBoxFieldCode = 110;

// One item of the wizard's field list.
struct TWebFormWizardField {
  int Code = 0;      // schema position 6 to 18, or a custom field code
  QString Label;     // the schema label or the custom field's name (the input's name)
  QString Display;   // the text the form shows
  bool Checked = false;
  bool IsCustom() const { return Code >= kCustomTextFieldCode; }
  // The "Fields" key stem: the code, or the custom field's name.
  QString Key() const;
  // "%s (%s)" (display, label) when they differ, else the label.
  QString ListText() const;
};

// A custom field of the database as the wizard offers it.
struct TWebFormCustomField {
  QString Name;
  bool CheckBox = false;
};

// The wizard's choices, stored in "WebFormWiz.ddt".
struct TWebFormWizardSettings {
  int FormWidth = 0, FormHeight = 0;  // 0: the design size
  TWebFormType WebFormType = TWebFormType::QuickSubscribe;
  QString Group;
  TWebFormGroupBox InsertGroupField = TWebFormGroupBox::None;
  TWebFormNameBoxes InsertNameField = TWebFormNameBoxes::FullName;
  QString Style = QStringLiteral("Default");
  QString Heading = QStringLiteral("Sign Up to Mailing List");
  QString FormMail = QStringLiteral("../cgi-bin/formmail.pl");
  QString DestEmail;
  QString Subject;
  QString Filename;
  QList<TWebFormWizardField> Fields;
  QStringList HiddenFields = DefaultHiddenFields();  // "name=value" lines

  static QStringList DefaultHiddenFields();
};

// The field list of a schema: positions 6 to 18 with their labels (those
// below 15 checked), then with the schema's custom-fields flag CustomFields
// (unchecked).
QList<TWebFormWizardField> WebFormWizardFieldList(const QStringList& Labels, bool TakeCustomFields,
                                                  const QList<TWebFormCustomField>& CustomFields);

// Reads FileName over Settings (Fields' flags and texts into Settings.Fields
// by key; a missing key leaves the field checked and its label as display).
// Without the file nothing changes. Raises EError when the file cannot be read.
void ReadWebFormWizardSettings(const QString& FileName, TWebFormWizardSettings& Settings);
// Replaces FileName by Settings; raises EError when that fails.
void WriteWebFormWizardSettings(const QString& FileName, const TWebFormWizardSettings& Settings);
