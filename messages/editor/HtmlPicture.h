#pragma once

#include <QString>

// The attributes of a picture of the HTML document.
struct THtmlPicture {
  QString Source;   // the src attribute as written
  int Width = 0;    // shown size in pixels; 0 when unknown (read) or natural (set)
  int Height = 0;
  QString Align;    // the align attribute, '' for none
  int Border = 0;   // the border width in pixels, 0 for none
  QString Alt;      // the alternate text, '' for none
};
