/*
 * Reads the report fonts and colours from the settings file through one table, kKeys, which pairs
 * each key with a pointer to a member of the style record. LoadReportStyle walks the table once to
 * read and, when the stored stamp differs from the caller's, a second time to write.
 * ReportStyleStamp builds that stamp from the date, the database name and the record count, so a
 * change in one of them brings a write-back.
 */
#include "importexport/reports/ReportStyle.h"

#include <exception>

#include "foundation/DebugLogHook.h"
#include "foundation/IniFile.h"
#include "foundation/NumberRoutines.h"

namespace {

const QString kStyle = QStringLiteral("Style");
const QString kStamp = QStringLiteral("ReportLastCreatedDate");

// One value of the style: its key and where it lives in the record.
struct TStyleKey {
  const char* Key;
  // Each table entry sets one of the three pointers. The loops test Name, then Size, and take
  // Color untested, so an entry with none set would dereference a null pointer.
  QString TPDFReportStyle::*Name = nullptr;
  int TPDFReportStyle::*Size = nullptr;
  TColor TPDFReportStyle::*Color = nullptr;
};

const TStyleKey kKeys[] = {
    {"ReportHeadingFontName", &TPDFReportStyle::ReportHeadingFontName},
    {"ReportHeadingFontSize", nullptr, &TPDFReportStyle::ReportHeadingFontSize},
    {"ReportHeadingFontColor", nullptr, nullptr, &TPDFReportStyle::ReportHeadingFontColor},
    {"ReportSubHeadingFontName", &TPDFReportStyle::ReportSubHeadingFontName},
    {"ReportSubHeadingFontSize", nullptr, &TPDFReportStyle::ReportSubHeadingFontSize},
    {"ReportSubHeadingFontColor", nullptr, nullptr, &TPDFReportStyle::ReportSubHeadingFontColor},
    {"ReportTextFontName", &TPDFReportStyle::ReportTextFontName},
    {"ReportTextFontSizeBig", nullptr, &TPDFReportStyle::ReportTextFontSizeBig},
    {"ReportTextFontSizeSmall", nullptr, &TPDFReportStyle::ReportTextFontSizeSmall},
    {"ReportTextFontColor", nullptr, nullptr, &TPDFReportStyle::ReportTextFontColor},
    {"ReportFieldTextFontColor", nullptr, nullptr, &TPDFReportStyle::ReportFieldTextFontColor},
    {"ReportLineColor", nullptr, nullptr, &TPDFReportStyle::ReportLineColor},
};

// Font sizes beyond this are read as the default: they would only make
// unreadable pages.
constexpr int kMaxFontSize = 200;

}  // namespace

QColor ReportColor(TColor Color) {
  // Red is the low byte: 14583092 is 0xDE8534, which gives red 52, green 133 and blue 222.
  return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

QString ReportStyleStamp(TDateTime Today, const QString& DatabaseName, qint64 UniqueRecords) {
  return QStringLiteral("%1 (%2, %3)").arg(DateToShortText(Today), DatabaseName).arg(UniqueRecords);
}

TPDFReportStyle LoadReportStyle(TCustomIniFile& Ini, const QString& Stamp) {
  TPDFReportStyle style;
  try {
    for (const TStyleKey& k : kKeys) {
      const QString key = QString::fromLatin1(k.Key);
      if (k.Name) {
        const QString v = Ini.ReadString(kStyle, key, style.*k.Name).trimmed();
        if (!v.isEmpty()) style.*k.Name = v;
      } else if (k.Size) {
        // A stored size of 0, -5 or 201 leaves the field's default in place.
        const int v = StrToIntDefault(Ini.ReadString(kStyle, key, QString()), style.*k.Size);
        if (v > 0 && v <= kMaxFontSize) style.*k.Size = v;
      } else {
        style.*k.Color = StringToColorDef(Ini.ReadString(kStyle, key, QString()), style.*k.Color) & 0xFFFFFF;
      }
    }
    // Comes after the reading, so the values written are those in force: a colour that could not
    // be read is replaced in the file by its default.
    if (Ini.ReadString(kStyle, kStamp, QString()) != Stamp) {
      Ini.WriteString(kStyle, kStamp, Stamp);
      for (const TStyleKey& k : kKeys) {
        const QString key = QString::fromLatin1(k.Key);
        if (k.Name) Ini.WriteString(kStyle, key, style.*k.Name);
        else if (k.Size) Ini.WriteString(kStyle, key, QString::number(style.*k.Size));
        else Ini.WriteString(kStyle, key, ColorToText(style.*k.Color));
      }
      Ini.UpdateFile();
    }
  } catch (const std::exception& e) {
    // Values read before the error stay in style; the others keep their defaults.
    AddToDebugLog(QStringLiteral("LoadReportStyle"), QString::fromUtf8(e.what()));
  }
  return style;
}
