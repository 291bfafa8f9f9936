#pragma once

#include <QString>

// Sizes in bytes as texts for the user.

// Size in megabytes with up to decimals decimals and " MB".
QString FormatMB(int decimals, qint64 size);
// "1.5 MB", "5 MB", "3 GB": more decimals for smaller sizes.
QString FileSizeToStr(qint64 size);
// "999 bytes", "121 KB", "12 MB": compact sets how many digits a figure may
// have before the next unit is used.
QString FormatByteCount(qint64 size, int compact);
