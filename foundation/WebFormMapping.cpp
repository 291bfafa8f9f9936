#include "foundation/WebFormMapping.h"

#include <QFileInfo>

#include "foundation/AsciiCase.h"
#include "foundation/DebugLogHook.h"
#include "foundation/Exceptions.h"
#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/ServiceHooks.h"
#include "foundation/SettingsFolder.h"
#include "foundation/StringListRoutines.h"
#include "foundation/UserMessages.h"

namespace {
const QString kDefaultSchema = QStringLiteral("Default Schema");
const QString kSettings = QStringLiteral("Settings");
const QString kMessageChecking = QStringLiteral("MessageChecking");
const QString kMultiSpaces = QStringLiteral("TreatMultipleSpacesAsDelimitersInWebForms");

bool IsDefaultName(const QString& Name) { return Name.isEmpty() || SameText(Name, kDefaultSchema); }
QString BlanksToCarets(const QString& S) { return QString(S).replace(' ', '^'); }
QString CaretsToBlanks(const QString& S) { return QString(S).replace('^', ' '); }
}  // namespace

QStringList WebFormDefaultFields() {
  return {"Action", "E-mail", "Group", "Full Name", "First Name", "Last Name", "Company",
          "Address", "City", "State", "Zip", "Country", "Phone", "Fax",
          "Mobile", "Title", "Birthday", "Sex", "Language:"};
}

QString WebFormSchemasFolder() { return GetSettingsFolder() + "WebFormSchemas/"; }

QString SchemaFileName(const QString& SchemaName) {
  const QString name = SchemaName.trimmed();
  if (name.isEmpty() || name.contains('/') || name.contains('\\') || name.contains(QStringLiteral("..")) ||
      name == ".")
    return QString();
  return WebFormSchemasFolder() + name + ".ini";
}

QString TWebFormMapping::GetFieldDelimiter() const {
  return FormsFieldDelimiter.isEmpty() ? QStringLiteral(":") : FormsFieldDelimiter;
}

QString TWebFormMapping::GetDisplayName() const { return IsDefaultSchema() ? kDefaultSchema : DisplayName; }

bool TWebFormMapping::IsDefaultSchema() const { return IsDefaultName(SchemaName); }

void TWebFormMapping::SetSchemaName(const QString& Value) {
  const QString name = IsDefaultName(Value) ? kDefaultSchema : Value;
  if (name == SchemaName) return;
  SchemaName = name;
  Load();
}

void TWebFormMapping::Load(bool ProcessWebForms) {
  const QString tag = QStringLiteral("Load");
  try {
    AddToDebugLog(tag, "Loading Schema: " + SchemaName);
    const QString file = IsDefaultSchema() ? QString() : SchemaFileName(SchemaName);
    if (!file.isEmpty() && SafeFileExists(file)) {
      AddToDebugLog(tag, "Loading from filename: " + file);
      TMemIniFile ini(file);
      FormsFieldDelimiter = CaretsToBlanks(ReadIniString(ini, kSettings, "FormsFieldDelimiter", ":"));
      FormsCustomFields = ReadIniBool(ini, kSettings, "FormsCustomFields", false);
      TreatMultipleSpacesAsDelimitersInWebForms = ReadIniBool(ini, kSettings, kMultiSpaces, false);
      DisplayName = ini.ReadString(kSettings, "DisplayName", QString());
      ReadIniSectionToList(Fields, ini, QStringLiteral("Fields"), false, false);
    } else {
      AddToDebugLog(tag, QStringLiteral("Loading from default"));
      const QString list = GetSettingsFolder() + "WebForms.ddt";
      if (SafeFileExists(list)) LoadListFromFile(Fields, list);
      TMemIniFile ini(GetSettingsIniFilename());
      TreatMultipleSpacesAsDelimitersInWebForms = ReadIniBool(ini, kMessageChecking, kMultiSpaces, false);
      FormsCustomFields = ReadIniBool(ini, kSettings, "FormsCustomFields", false);
      FormsFieldDelimiter = CaretsToBlanks(ini.ReadString(kSettings, "FormsFieldDelimiter", QString()));
      DisplayName.clear();
      if (!ini.ReadString(kSettings, "FormsCustomFieldsDelimiter", QString()).isEmpty() &&
          ini.ReadString(kSettings, "FormsFieldDelimiter", QString()).isEmpty() && !Fields.isEmpty()) {
        HideSplash();
        UpgradeFieldDelimiter(ProcessWebForms);
      }
    }
    if (Fields.size() <= 1) Fields = WebFormDefaultFields();
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Schema read Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Warning, "Error encountered loading your web form schema: " + ExceptionMessage(e));
  }
}

void TWebFormMapping::SaveChanges() {
  const QString tag = QStringLiteral("SaveChanges");
  try {
    AddToDebugLog(tag, "Saving Schema: " + SchemaName);
    if (SchemaName.isEmpty()) throw EError(QStringLiteral("Schema not initialized"));
    if (IsDefaultSchema()) {
      AddToDebugLog(tag, QStringLiteral("Saving as default"));
      if (!SaveListToFile(Fields, GetSettingsFolder() + "WebForms.ddt"))
        throw EError(QStringLiteral("Cannot write WebForms.ddt"));
      TMemIniFile ini(GetSettingsIniFilename());
      ini.WriteString(kSettings, "FormsFieldDelimiter", BlanksToCarets(GetFieldDelimiter()));
      WriteIniBool(ini, kSettings, "FormsCustomFields", FormsCustomFields);
      WriteIniBool(ini, kMessageChecking, kMultiSpaces, TreatMultipleSpacesAsDelimitersInWebForms);
      ini.UpdateFile();
    } else {
      const QString file = SchemaFileName(SchemaName);
      if (file.isEmpty()) throw EError("Invalid schema name: " + SchemaName);
      const QString folder = WebFormSchemasFolder();
      if (!EnsureFolder(folder, false)) throw EError("Cannot create folder: " + folder);
      AddToDebugLog(tag, "Saving to filename: " + file);
      TMemIniFile ini(file);
      ini.WriteString(kSettings, "FormsFieldDelimiter", BlanksToCarets(GetFieldDelimiter()));
      WriteIniBool(ini, kSettings, "FormsCustomFields", FormsCustomFields);
      WriteIniBool(ini, kSettings, kMultiSpaces, TreatMultipleSpacesAsDelimitersInWebForms);
      ini.WriteString(kSettings, "DisplayName", GetDisplayName());
      WriteListToIniSection(&Fields, ini, QStringLiteral("Fields"), false, QStringLiteral("Field"));
      ini.UpdateFile();
    }
  } catch (const std::exception& e) {
    AddToDebugLog(tag, "Schema Write Error: " + ExceptionMessage(e));
    ShowUserMessage(TMessageKind::Warning, "Error encountered writing your web form schema: " + ExceptionMessage(e));
  }
  ClearSchemaNameCache();
}

void TWebFormMapping::UpgradeFieldDelimiter(bool ShowFailure) {
  for (const QString& entry : Fields) {
    const QString label = entry.trimmed();
    if (label.isEmpty() || label.startsWith('%') || label.back().isLetterOrNumber()) continue;
    const QChar c = label.back();
    const QString delimiter = label.mid(label.indexOf(c));
    for (QString& field : Fields) {
      while (!field.isEmpty() && (field.back() == ' ' || field.back() == c)) field.chop(1);
    }
    FormsFieldDelimiter = delimiter;
    ShowUserMessage(TMessageKind::Information,
                    QStringLiteral("Your web form processing settings have been updated.  We recommend you check "
                                   "them under File > Options, Email Processing, Web Forms."));
    return;
  }
  if (ShowFailure)
    ShowUserMessage(TMessageKind::Error,
                    QStringLiteral("Your web form processing settings could not be updated.  You will need to check "
                                   "them under File > Options, Email Processing, Web Forms."));
}

QString LookupSchemaDisplayName(const QString& SchemaName) {
  if (IsDefaultName(SchemaName)) return QString();
  try {
    const QString file = SchemaFileName(SchemaName);
    if (file.isEmpty() || !SafeFileExists(file)) return QString();
    TMemIniFile ini(file);
    return ini.ReadString(kSettings, "DisplayName", QString());
  } catch (const std::exception& e) {
    AddToDebugLog(QStringLiteral("LookupSchemaDisplayName"), "Schema read Error: " + ExceptionMessage(e));
    return QString();
  }
}

QString NewSchemaName() {
  const QString folder = WebFormSchemasFolder();
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("Schema_%1").arg(n, 2, 10, QChar('0'));
    if (!SafeFileExists(folder + name + ".ini")) return name;
  }
}
