/*
 * Builds the wizard's field list and moves its settings between memory and an INI file.
 * WebFormWizardFieldList must fill S.Fields before ReadWebFormWizardSettings runs, because reading
 * only updates the fields already listed. Writing rebuilds the whole file from the settings, using
 * the same field keys as reading.
 */
#include "incoming/webforms/WebFormWizardSettings.h"

#include <QFile>

#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "incoming/webforms/WebFormField.h"

namespace {
const QString kWizardSection = QStringLiteral("Settings");
const QString kFieldsSection = QStringLiteral("Fields");
const QString kHiddenSection = QStringLiteral("FormMailFields");
// Positions 0 to 5 (action, e-mail, group and names) are handled as key fields, so the optional
// list starts at "Company".
constexpr int kFirstListedPosition = 6;
// Positions 6 to 14 start out checked, 15 to 18 unchecked.
constexpr int kFirstUncheckedPosition = wfpTitle;

// Count must be the number of the enum's values, which have to run from 0 without gaps; with 3, a
// stored 2 is cast and a stored 3 gives Default.
template <typename E>
E Bounded(int Value, int Count, E Default) {
  return Value >= 0 && Value < Count ? static_cast<E>(Value) : Default;
}
}  // namespace

// Schema fields are keyed by position, so their settings survive a renamed label. Custom fields
// share their codes with one another, so only the name can tell them apart.
QString TWebFormWizardField::Key() const { return IsCustom() ? Label : QString::number(Code); }

// A "City" field shown as "Town" is listed as "Town (City)".
QString TWebFormWizardField::ListText() const {
  return Display == Label ? Label : QStringLiteral("%1 (%2)").arg(Display, Label);
}

QStringList TWebFormWizardSettings::DefaultHiddenFields() {
  // The placeholders stay in the stored lines and are filled in only when the form is written.
  return {QStringLiteral("subject=%SUBJECT%"), QStringLiteral("recipient=%EMAIL%"),
          QStringLiteral("Verbosity=Normal")};
}

QList<TWebFormWizardField> WebFormWizardFieldList(const QStringList& Labels, bool TakeCustomFields,
                                                  const QList<TWebFormCustomField>& CustomFields) {
  QList<TWebFormWizardField> list;
  for (int p = kFirstListedPosition; p < kWebFormFieldCount; ++p) {
    const QString label = Labels.value(p);
    // A missing label still gets an entry, with an empty text, which the form writer later skips.
    list.append({p, label, label, p < kFirstUncheckedPosition});
  }
  if (TakeCustomFields)
    for (const TWebFormCustomField& c : CustomFields)
      list.append({c.CheckBox ? kCustomCheckBoxFieldCode : kCustomTextFieldCode, c.Name, c.Name, false});
  return list;
}

// Without a file S stays as it is. With one, most texts and the sizes keep their current value
// when a key is missing.
void ReadWebFormWizardSettings(const QString& FileName, TWebFormWizardSettings& S) {
  if (!QFile::exists(FileName)) return;
  TMemIniFile ini(FileName);
  S.FormWidth = ReadIniInteger(ini, kWizardSection, "FormWidth", S.FormWidth);
  S.FormHeight = ReadIniInteger(ini, kWizardSection, "FormHeight", S.FormHeight);
  // The type and the two box choices fall back to fixed defaults, not to what S held.
  S.WebFormType = WebFormTypeOf(ReadIniInteger(ini, kWizardSection, "WebFormType", 0));
  S.Group = ini.ReadString(kWizardSection, "Group", S.Group);
  S.InsertGroupField = Bounded(ReadIniInteger(ini, kWizardSection, "InsertGroupField", 0), 3, TWebFormGroupBox::None);
  S.InsertNameField =
      Bounded(ReadIniInteger(ini, kWizardSection, "InsertNameField", 2), 3, TWebFormNameBoxes::FullName);
  S.Style = ini.ReadString(kWizardSection, "Style", S.Style);
  S.Heading = ini.ReadString(kWizardSection, "Heading", S.Heading);
  S.FormMail = ini.ReadString(kWizardSection, "FormMail", S.FormMail);
  S.DestEmail = ini.ReadString(kWizardSection, "DestEmail", S.DestEmail);
  S.Subject = ini.ReadString(kWizardSection, "Subject", S.Subject);
  S.Filename = ini.ReadString(kWizardSection, "Filename", S.Filename);
  for (TWebFormWizardField& f : S.Fields) {
    // A field without a stored key comes back checked, whatever its state in the list was.
    f.Checked = ReadIniBool(ini, kFieldsSection, f.Key() + "_Checked", true);
    f.Display = ini.ReadString(kFieldsSection, f.Key() + "_Display", f.Label);
  }
  // Replaces the whole list, and only if the section exists, so a file without it keeps the lines
  // S came with.
  if (ini.SectionExists(kHiddenSection)) S.HiddenFields = ini.ReadSectionValues(kHiddenSection);
}

void WriteWebFormWizardSettings(const QString& FileName, const TWebFormWizardSettings& S) {
  TMemIniFile ini(FileName);
  // Clearing the sections first removes keys of custom fields and hidden fields that no longer
  // exist.
  for (const QString& section : ini.ReadSections()) ini.EraseSection(section);
  WriteIniInteger(ini, kWizardSection, "FormWidth", S.FormWidth);
  WriteIniInteger(ini, kWizardSection, "FormHeight", S.FormHeight);
  WriteIniInteger(ini, kWizardSection, "WebFormType", static_cast<int>(S.WebFormType));
  ini.WriteString(kWizardSection, "Group", S.Group);
  WriteIniInteger(ini, kWizardSection, "InsertGroupField", static_cast<int>(S.InsertGroupField));
  WriteIniInteger(ini, kWizardSection, "InsertNameField", static_cast<int>(S.InsertNameField));
  ini.WriteString(kWizardSection, "Style", S.Style);
  ini.WriteString(kWizardSection, "Heading", S.Heading);
  ini.WriteString(kWizardSection, "FormMail", S.FormMail);
  ini.WriteString(kWizardSection, "DestEmail", S.DestEmail);
  ini.WriteString(kWizardSection, "Subject", S.Subject);
  ini.WriteString(kWizardSection, "Filename", S.Filename);
  for (const TWebFormWizardField& f : S.Fields) {
    WriteIniBool(ini, kFieldsSection, f.Key() + "_Checked", f.Checked);
    ini.WriteString(kFieldsSection, f.Key() + "_Display", f.Display);
  }
  for (const QString& line : S.HiddenFields) {
    const int eq = line.indexOf('=');
    // Splits at the first "=" like the form writer, so lines without a name are not stored.
    if (eq > 0) ini.WriteString(kHiddenSection, line.left(eq).trimmed(), line.mid(eq + 1));
  }
  // The changes above are held in memory until this call puts them into the file.
  ini.UpdateFile();
}
