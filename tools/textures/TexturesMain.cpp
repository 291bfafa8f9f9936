// Writes the program's texture tiles into FOLDER/Textures, drawn by the
// background pattern generator in colours of the project's own choosing.
//
// usage: qvt_textures FOLDER
#include <QDir>
#include <QImage>

#include <cstdio>

#include "messages/BackgroundPatterns.h"
#include "messages/MessageBackgroundRules.h"

namespace {

struct TTexture {
  // Also the file name without its extension, so two entries with the same name would overwrite
  // each other.
  const char* Name;
  int Pattern;
  // Written as 0xRRGGBB without alpha; QColor ignores the alpha of a QRgb, so the colours come out
  // opaque.
  QRgb Main, Back;
  TPatternParameters Parameters;
};

const TTexture kTextures[] = {
    {"Linen", 5, 0xE4DCC8, 0xF4EFE2, {1, 3, -1}},        {"Graph Paper", 6, 0xA8C8E8, 0xFFFFFF, {1, 11, -1}},
    {"Denim", 29, 0x4A6A94, 0x5B7BA6, {2, 4, -1}},      {"Sand", 30, 0xD9C7A0, 0xE8DABA, {-1, 2, 2}},
    {"Ocean Waves", 21, 0x6FA8DC, 0xDDEBF7, {3, 6, 14}}, {"Brick Wall", 35, 0xE8E2DA, 0xB5533C, {3, -1, 24}},
    {"Basket", 24, 0xC49A6C, 0xE9D5B9, {-1, 2, 10}},     {"Polka", 11, 0xF2A7B8, 0xFFF5F7, {-1, 12, 10}},
    {"Check Cloth", 16, 0xE06666, 0xFFFFFF, {-1, -1, 12}}, {"Pinstripe", 3, 0xB0B0B0, 0xF7F7F7, {1, 9, -1}},
    {"Diamonds", 17, 0xCFE2F3, 0xFFFFFF, {-1, 6, 12}},   {"Meadow", 22, 0x93C47D, 0xEAF4E4, {2, 10, 10}},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qvt_textures FOLDER\n");
    // Wrong usage exits with 2, a failure to make the folder or write a file with 1.
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/Textures");
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot make %s\n", qPrintable(folder));
    return 1;
  }
  for (const TTexture& t : kTextures) {
    // This first drawing only serves to learn the pattern's period.
    QImage tile = TBackgroundPatterns::Tile(t.Pattern, QColor(t.Main), QColor(t.Back), t.Parameters);
    // Tiles smaller than a thumbnail are repeated up to at least 64 pixels.
    const QSize period = tile.size();
    // Rounds 64 up to whole periods so that the image still repeats without a seam: a period of 12
    // gives 75 / 12 = 6 periods, or 72 pixels, and one of 100 stays 100.
    const QSize size((64 + period.width() - 1) / period.width() * period.width(),
                     (64 + period.height() - 1) / period.height() * period.height());
    tile = TBackgroundPatterns::Render(t.Pattern, QColor(t.Main), QColor(t.Back), t.Parameters, size);
    QString error;
    const QString file = folder + u'/' + QLatin1String(t.Name) + QStringLiteral(".png");
    // The first failed write ends the run, leaving the textures already written in place.
    if (!WriteBackgroundFile(tile, file, 90, &error)) {
      std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(error));
      return 1;
    }
  }
  return 0;
}
