#pragma once

class QPixmap;

// The program's splash picture, shown by the splash window and the about box.
QPixmap SplashPicture();
// Copies the splash picture into Picture.
void LoadSplashPicture(QPixmap& Picture);
