#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

struct TEditorSettings;

// The editor settings hook over a real "Settings.ini": every read takes the
// records from the file, every write stores them, as the program's settings
// do. Installed for the life of the object. The editor reads its settings
// for each command's state, and parsing the file is slow under the
// sanitizers: a read parses only when the file's bytes have changed.
class TEditorSettingsFile {
public:
  explicit TEditorSettingsFile(const QString& FileName);
  ~TEditorSettingsFile();
  TEditorSettingsFile(const TEditorSettingsFile&) = delete;
  TEditorSettingsFile& operator=(const TEditorSettingsFile&) = delete;

  TEditorSettings Read() const;
  void Write(const TEditorSettings& Settings) const;
  // Reads, changes and writes the settings.
  void Change(const std::function<void(TEditorSettings&)>& Edit) const;

private:
  QString fFileName;
  mutable QByteArray fReadBytes;                   // the file as last parsed
  mutable std::unique_ptr<TEditorSettings> fRead;  // what it held
};
