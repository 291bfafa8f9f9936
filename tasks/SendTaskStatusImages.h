#pragma once

#include <QPixmap>

// The status images of the sending-tasks grid: an envelope (e-mail) or a
// phone (SMS) with a mark for the status.

// The image of a status and medium, -1 for a status without one: 0 and 13
// share one, then 1, 5, 7, 9 and 11; the SMS images follow the e-mail ones.
int SendTaskStatusImageIndex(int Status, bool Sms);
inline constexpr int kSendTaskStatusImageCount = 12;
// The 16-pixel picture of an image index; a null pixmap outside the list.
QPixmap SendTaskStatusImage(int ImageIndex);
