#pragma once

#include <QColor>
#include <QString>

class TdmML;

// The group cloud page: an XHTML file of the live groups, each name sized by
// its membership and coloured by its trend and by the age of its last join.

// The style of [Style] in "Settings.ini".
struct TGroupCloudStyle {
  QString Font = QStringLiteral("Tahoma");
  QColor TextColor{0x5D, 0x5D, 0x5D};
  QColor NoChangeColor{0xF2, 0x8E, 0x08};
  QColor LockedGroupColor{0x4D, 0x4D, 0x4D};
  QColor BigIncreaseColor{0x17, 0xA2, 0x00};
  QColor BigDecreaseColor{0xFF, 0x1C, 0x1C};
};

// Colour lightened by the share of Days in three years (at most 85 per cent).
QColor LightenByAge(const QColor& Color, int Days);
// The pixel size of a group of Count members when the largest has Max.
int GroupCloudFontSize(int Count, int Max);
// Max with every digit after the first made 0 (4321 gives 4000).
int GroupCloudLegendBase(int Max);
// Text for the page, in text and in attribute values: "&", "<", ">", double
// and single quotes as entities.
QString GroupCloudEscape(const QString& Text);

// Writes the page to FileName (replaced through a temporary file). With
// OnlyWhenChanged nothing is written when the stamp of [Style]
// GroupCloudLastCreatedDate (today, the list's name, its distinct members)
// is unchanged. False when nothing was written; an error is shown as
// "An error was encountered generating your Group Cloud: " and the message.
bool BuildGroupCloudHTML(TdmML& DM, const QString& FileName, bool OnlyWhenChanged);
