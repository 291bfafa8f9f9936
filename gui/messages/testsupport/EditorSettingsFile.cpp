/*
 * Backs the editor's settings hooks with an ini file for as long as a TEditorSettingsFile lives.
 * The constructor installs Read and Write as the hooks and the destructor takes them out again.
 * Read maps the records in the file onto one flat TEditorSettings and keeps the result beside the
 * file's bytes, so an unchanged file is answered from that copy. Write goes the other way: it
 * loads the records, overlays the fields the editor knows and stores them all. A field added to
 * one mapping must be added to the other, or it is lost on a round trip.
 */
#include "gui/messages/testsupport/EditorSettingsFile.h"

#include <QFile>

#include "foundation/ColorRoutines.h"
#include "foundation/IniFile.h"
#include "foundation/IniRoutines.h"
#include "foundation/ProgramSettings.h"
#include "messages/EditorSettings.h"

TEditorSettingsFile::TEditorSettingsFile(const QString& FileName) : fFileName(FileName) {
  // Both lambdas hold this, so the hooks must not outlive the object. That is why the destructor
  // clears them and why the class cannot be copied.
  SetEditorSettingsHooks([this] { return Read(); }, [this](const TEditorSettings& s) { Write(s); });
}

TEditorSettingsFile::~TEditorSettingsFile() { SetEditorSettingsHooks({}, {}); }

namespace {
// The three settings records the editor's settings come from.
struct TRecords {
  TMessageEditorSettings editor;
  TUserDefaults defaults;
  TDebugSettings debug;
  TImageSettings images;
  TClipArtSettings clipArt;
  TDeliverySettings delivery;
  TPersonalizationSettings personalization;
  // Loading everything up front serves both directions. Read picks fields out of the records,
  // while Write needs the complete records so that the fields TEditorSettings does not carry go
  // back to the file with the values they had.
  explicit TRecords(TCustomIniFile& Ini) {
    ReadSettings(Ini, personalization);
    ReadSettings(Ini, images);
    ReadSettings(Ini, clipArt);
    ReadSettings(Ini, delivery);
    ReadSettings(Ini, editor);
    ReadSettings(Ini, defaults);
    ReadSettings(Ini, debug);
  }
};
}  // namespace

TEditorSettings TEditorSettingsFile::Read() const {
  QFile file(fFileName);
  // A file that cannot be opened counts as empty. The bytes serve only for the comparison; the
  // parsing below goes through TMemIniFile, which is given the file name.
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  // The test of fRead matters on the first call: fReadBytes starts out empty and would equal the
  // content of an empty or absent file before anything has been parsed.
  if (fRead && bytes == fReadBytes) return *fRead;
  TMemIniFile ini(fFileName);
  const TRecords r(ini);
  const TMessageEditorSettings& editor = r.editor;
  const TUserDefaults& defaults = r.defaults;
  const TDebugSettings& debug = r.debug;
  TEditorSettings s;
  s.UseLiveSpellChecking = editor.UseLiveSpellChecking;
  s.UseLiveAutoCorrect = editor.UseLiveAutoCorrect;
  s.DefaultAttachmentFolder = defaults.DefaultAttachmentFolder;
  s.HtmlSourceCodePreservation = editor.HtmlSourceCodePreservation;
  s.AlwaysSpecifyCharSet = editor.AlwaysSpecifyCharSet;
  s.RightToLeftMode = editor.RightToLeftMode;
  s.WebSafeFontsOnly = editor.WebSafeFontsOnly;
  s.AddDoctypeToHTMLSource = debug.AddDoctypeToHTMLSource;
  s.StripWordLineBreaks = debug.StripWordLineBreaks;
  s.StripPRETags = debug.StripPRETags;
  s.LazyResetOfDivisionByZeroFix = debug.LazyResetOfDivisionByZeroFix;
  s.OverrideCharSet = defaults.OverrideCharSet;
  s.DefaultFontName = defaults.DefaultFontName;
  s.DefaultFontSize = defaults.DefaultFontSize;
  s.DefaultHtmlZoom = defaults.DefaultHtmlZoom;
  s.StationeryFolder = editor.StationeryFolder;
  s.MessageFormatHTML = editor.MessageFormatHTML;
  s.CheckSpellingBeforeSending = editor.CheckSpellingBeforeSending;
  s.Images = r.images;
  s.ClipArt = r.clipArt;
  s.DefaultImageFolder = defaults.DefaultImageFolder;
  s.UseOutlookTextureBackgrounds = r.delivery.UseOutlookTextureBackgrounds;
  s.PersonalizationCustomDateFormat = r.personalization.PersonalizationCustomDateFormat;
  s.PersonalizationCustomDateCurrentYearText = r.personalization.PersonalizationCustomDateCurrentYearText;
  s.PersonalizationPostalAddressRecipient = r.personalization.PersonalizationPostalAddressRecipient;
  s.PersonalizationSkipCountry = r.personalization.PersonalizationSkipCountry;
  s.StationeryFile = editor.StationeryFile;
  s.DefaultMessageFolder = defaults.DefaultMessageFolder;
  s.ExternalHTMLEditor = ini.ReadString(QStringLiteral("Test"), QStringLiteral("ExternalHTMLEditor"), QString());
  const QString sending = QStringLiteral("Sending");
  // The last argument is the value for an absent key, so a file without these entries gives a
  // black line of size 0, width 100 and style 0.
  s.InsertLine.Size = ReadIniInteger(ini, sending, QStringLiteral("InsertLineSize"), 0);
  s.InsertLine.Width = ReadIniInteger(ini, sending, QStringLiteral("InsertLineWidth"), 100);
  s.InsertLine.Color = TColorToQColor(ReadIniColor(ini, sending, QStringLiteral("InsertLineColor"), clBlack));
  s.InsertLine.Style = ReadIniInteger(ini, sending, QStringLiteral("InsertLineStyle"), 0);
  // The texture colour already in s is passed as the fallback, so an absent key leaves the default
  // of TEditorSettings in force.
  const QColor texture = TColorToQColor(ReadIniColor(ini, QStringLiteral("Defaults"), QStringLiteral("DefaultTextureColor"),
                                                     QColorToTColor(s.DefaultTextureColor)));
  // A stored value that yields no usable colour is dropped here, and the default stays.
  if (texture.isValid()) s.DefaultTextureColor = texture;
  // The settings and the bytes they came from are replaced together; the shortcut at the top
  // relies on the two matching. Write leaves both alone, because a changed file no longer equals
  // fReadBytes and the next Read parses it again.
  fRead = std::make_unique<TEditorSettings>(s);
  fReadBytes = bytes;
  return s;
}

void TEditorSettingsFile::Write(const TEditorSettings& s) const {
  TMemIniFile ini(fFileName);
  // The current records are read before any field is set. Starting from fresh records would reset
  // each value that s does not supply.
  TRecords r(ini);
  TMessageEditorSettings& editor = r.editor;
  TUserDefaults& defaults = r.defaults;
  TDebugSettings& debug = r.debug;
  editor.UseLiveSpellChecking = s.UseLiveSpellChecking;
  editor.UseLiveAutoCorrect = s.UseLiveAutoCorrect;
  defaults.DefaultAttachmentFolder = s.DefaultAttachmentFolder;
  editor.HtmlSourceCodePreservation = s.HtmlSourceCodePreservation;
  editor.AlwaysSpecifyCharSet = s.AlwaysSpecifyCharSet;
  editor.RightToLeftMode = s.RightToLeftMode;
  editor.WebSafeFontsOnly = s.WebSafeFontsOnly;
  debug.AddDoctypeToHTMLSource = s.AddDoctypeToHTMLSource;
  debug.StripWordLineBreaks = s.StripWordLineBreaks;
  debug.StripPRETags = s.StripPRETags;
  debug.LazyResetOfDivisionByZeroFix = s.LazyResetOfDivisionByZeroFix;
  defaults.OverrideCharSet = s.OverrideCharSet;
  defaults.DefaultFontName = s.DefaultFontName;
  defaults.DefaultFontSize = s.DefaultFontSize;
  defaults.DefaultHtmlZoom = s.DefaultHtmlZoom;
  editor.StationeryFolder = s.StationeryFolder;
  editor.MessageFormatHTML = s.MessageFormatHTML;
  r.images = s.Images;
  r.clipArt = s.ClipArt;
  defaults.DefaultImageFolder = s.DefaultImageFolder;
  r.delivery.UseOutlookTextureBackgrounds = s.UseOutlookTextureBackgrounds;
  r.personalization.PersonalizationCustomDateFormat = s.PersonalizationCustomDateFormat;
  r.personalization.PersonalizationCustomDateCurrentYearText = s.PersonalizationCustomDateCurrentYearText;
  r.personalization.PersonalizationPostalAddressRecipient = s.PersonalizationPostalAddressRecipient;
  r.personalization.PersonalizationSkipCountry = s.PersonalizationSkipCountry;
  editor.StationeryFile = s.StationeryFile;
  defaults.DefaultMessageFolder = s.DefaultMessageFolder;
  ini.WriteString(QStringLiteral("Test"), QStringLiteral("ExternalHTMLEditor"), s.ExternalHTMLEditor);
  const QString sending = QStringLiteral("Sending");
  WriteIniInteger(ini, sending, QStringLiteral("InsertLineSize"), s.InsertLine.Size);
  WriteIniInteger(ini, sending, QStringLiteral("InsertLineWidth"), s.InsertLine.Width);
  WriteIniColor(ini, sending, QStringLiteral("InsertLineColor"), QColorToTColor(s.InsertLine.Color));
  WriteIniInteger(ini, sending, QStringLiteral("InsertLineStyle"), s.InsertLine.Style);
  WriteIniColor(ini, QStringLiteral("Defaults"), QStringLiteral("DefaultTextureColor"),
                QColorToTColor(s.DefaultTextureColor));
  WriteSettings(ini, r.personalization);
  WriteSettings(ini, r.images);
  WriteSettings(ini, r.clipArt);
  WriteSettings(ini, r.delivery);
  WriteSettings(ini, editor);
  WriteSettings(ini, defaults);
  WriteSettings(ini, debug);
  // TMemIniFile gathers the writes in memory; this call puts them on disk, where the next Read
  // finds them.
  ini.UpdateFile();
}

// The edit works on a copy, so the file stays untouched until Edit has returned. The write follows
// even when Edit changed nothing.
void TEditorSettingsFile::Change(const std::function<void(TEditorSettings&)>& Edit) const {
  TEditorSettings s = Read();
  Edit(s);
  Write(s);
}
