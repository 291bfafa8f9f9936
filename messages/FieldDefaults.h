#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TMemIniFile;

// The defaults of personalization fields, used when a recipient has no value:
// [Defaults] of "qvt_pers.ddt" in the settings folder, then [Defaults] of
// "Defaults.ddt" in the program's folder; a stored "NIL" counts as absent.
class TFieldDefaultsFiles {
public:
  // The two files of the program, opened once; a file that cannot be read
  // counts as empty.
  TFieldDefaultsFiles();
  TFieldDefaultsFiles(const QString& UserFile, const QString& ProgramFile);
  ~TFieldDefaultsFiles();
  TFieldDefaultsFiles(const TFieldDefaultsFiles&) = delete;
  TFieldDefaultsFiles& operator=(const TFieldDefaultsFiles&) = delete;

  // The default stored for the field a placeholder stands for; '' when none.
  QString Default(const QString& Placeholder) const;

private:
  std::unique_ptr<TMemIniFile> fUser, fProgram;
};

// The default of one field, read from the defaults files.
QString GetFieldDefault(const QString& Placeholder);
// Defaults becomes one line per field of Fields (condition entries left
// out): the field name in capitals, "=" and its default.
void BuildFieldDefaultsList(QStringList& Defaults, const QStringList& Fields);
void BuildFieldDefaultsList(QStringList& Defaults, const QStringList& Fields, const TFieldDefaultsFiles& Files);
