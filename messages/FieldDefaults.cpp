/*
 * Looks up defaults of personalization fields, asking the user's file before the program's. A
 * TFieldDefaultsFiles object holds both files, so building a list opens them once for all its
 * fields, while GetFieldDefault opens them again on each call.
 */
#include "messages/FieldDefaults.h"

#include "foundation/FolderRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/SettingsFolder.h"
#include "messages/ConditionalText.h"
#include "messages/PersonalizationFields.h"

namespace {

const QString kSection = QStringLiteral("Defaults");
// Also passed to ReadString as its default, so a missing entry and a missing file give the same
// answer.
const QString kAbsent = QStringLiteral("NIL");

std::unique_ptr<TMemIniFile> OpenIni(const QString& FileName) {
  try {
    return std::make_unique<TMemIniFile>(FileName);
  } catch (const std::exception&) {
    return nullptr;
  }
}

QString Stored(TMemIniFile* Ini, const QString& Name) {
  return Ini ? Ini->ReadString(kSection, Name, kAbsent) : kAbsent;
}

}  // namespace

TFieldDefaultsFiles::TFieldDefaultsFiles()
    : TFieldDefaultsFiles(GetSettingsFolder() + QStringLiteral("qvt_pers.ddt"),
                          GetAppFolder() + QStringLiteral("Defaults.ddt")) {}

TFieldDefaultsFiles::TFieldDefaultsFiles(const QString& UserFile, const QString& ProgramFile)
    : fUser(OpenIni(UserFile)), fProgram(OpenIni(ProgramFile)) {}

// Defined here because unique_ptr needs the complete TMemIniFile to delete it.
TFieldDefaultsFiles::~TFieldDefaultsFiles() = default;

QString TFieldDefaultsFiles::Default(const QString& Placeholder) const {
  const QString name = PlaceholderToFieldName(Placeholder);
  if (name.isEmpty()) return QString();
  QString value = Stored(fUser.get(), name);
  // Only the marker leads on to the program's file; a user value read as empty is final and hides
  // the program's default.
  if (value == kAbsent) value = Stored(fProgram.get(), name);
  return value == kAbsent ? QString() : value;
}

QString GetFieldDefault(const QString& Placeholder) { return TFieldDefaultsFiles().Default(Placeholder); }

void BuildFieldDefaultsList(QStringList& Defaults, const QStringList& Fields, const TFieldDefaultsFiles& Files) {
  Defaults.clear();
  for (const QString& field : Fields) {
    if (IsConditionField(field)) continue;
    Defaults << PlaceholderToFieldName(field).toUpper() + u'=' + Files.Default(field);
  }
}

void BuildFieldDefaultsList(QStringList& Defaults, const QStringList& Fields) {
  const TFieldDefaultsFiles files;
  BuildFieldDefaultsList(Defaults, Fields, files);
}
