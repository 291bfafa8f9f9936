/*
 * Applies effects to pictures and returns a new image, leaving the one passed in unchanged.
 * Effects that treat each pixel alone go through MapPixels, which flattens transparency onto white
 * and yields opaque pixels. Those that need neighbouring pixels use BlurImage or read a flattened
 * copy. BlurImage itself keeps transparency, and AddShadowImage depends on that for its soft edge.
 */
#include "messages/ImageFilters.h"

#include <QColor>
#include <QPainter>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The callers test for a null image before they come here.
QImage OnWhite(const QImage& Image) {
  QImage flat(Image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, Image);
  return flat;
}

int FilterChannel(double Value) { return qBound(0, static_cast<int>(std::lround(Value)), 255); }

// One horizontal and one vertical pass of a box blur over ARGB32 pixels.
void BoxBlurPass(QImage& Image, int Radius) {
  const int w = Image.width(), h = Image.height();
  std::vector<QRgb> line;
  auto blurLine = [&](int count, auto get, auto set) {
    // The row or column is copied first, since pixels already blurred would otherwise enter the
    // sums of the next ones.
    line.resize(count);
    for (int i = 0; i < count; ++i) line[i] = get(i);
    for (int i = 0; i < count; ++i) {
      int sum[4] = {0, 0, 0, 0}, n = 0;
      // The window is cut at the ends and n counts what is left, so the edges do not darken: with
      // Radius 2, pixel 0 averages 3 pixels instead of 5.
      for (int k = qMax(0, i - Radius); k <= qMin(count - 1, i + Radius); ++k, ++n) {
        sum[0] += qRed(line[k]);
        sum[1] += qGreen(line[k]);
        sum[2] += qBlue(line[k]);
        sum[3] += qAlpha(line[k]);
      }
      set(i, qRgba(sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n));
    }
  };
  for (int y = 0; y < h; ++y) {
    // Reading a row as QRgb needs a format of 32 bits a pixel, which BlurImage provides.
    QRgb* row = reinterpret_cast<QRgb*>(Image.scanLine(y));
    blurLine(w, [&](int x) { return row[x]; }, [&](int x, QRgb c) { row[x] = c; });
  }
  for (int x = 0; x < w; ++x)
    blurLine(h, [&](int y) { return Image.pixel(x, y); }, [&](int y, QRgb c) { Image.setPixel(x, y, c); });
}

template <typename F>
QImage MapPixels(const QImage& Image, F Map) {
  if (Image.isNull()) return QImage();
  QImage out = OnWhite(Image);
  for (int y = 0; y < out.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) row[x] = Map(row[x]) | 0xff000000u;
  }
  return out;
}

}  // namespace

QImage BlurImage(const QImage& Image, int Radius) {
  if (Image.isNull()) return QImage();
  QImage out = Image.convertToFormat(QImage::Format_ARGB32);
  // Three box passes come close to a Gaussian blur. A Radius of 0 or less only converts the
  // format.
  if (Radius > 0)
    for (int pass = 0; pass < 3; ++pass) BoxBlurPass(out, Radius);
  return out;
}

QImage AutoFixImage(const QImage& Image) {
  if (Image.isNull()) return QImage();
  const QImage flat = OnWhite(Image);
  std::array<std::array<qint64, 256>, 3> counts{};
  for (int y = 0; y < flat.height(); ++y)
    for (int x = 0; x < flat.width(); ++x) {
      const QRgb c = flat.pixel(x, y);
      ++counts[0][qRed(c)];
      ++counts[1][qGreen(c)];
      ++counts[2][qBlue(c)];
    }
  // Up to half a percent of the pixels is ignored at each end, so a few outliers do not set the
  // range: 200 x 100 pixels give a cut of 100.
  const qint64 cut = qint64(flat.width()) * flat.height() / 200;
  std::array<int, 3> low{}, high{};
  for (int ch = 0; ch < 3; ++ch) {
    qint64 seen = 0;
    int lo = 0, hi = 255;
    while (lo < 255 && (seen += counts[ch][lo]) <= cut) ++lo;
    seen = 0;
    while (hi > 0 && (seen += counts[ch][hi]) <= cut) --hi;
    low[ch] = lo;
    // hi stays above lo because stretch divides by their difference.
    high[ch] = hi > lo ? hi : lo + 1;
  }
  // With low 50 and high 200, level 125 becomes 75 * 255 / 150 = 127.5, rounded to 128.
  auto stretch = [&](int v, int ch) { return FilterChannel((v - low[ch]) * 255.0 / (high[ch] - low[ch])); };
  return MapPixels(flat, [&](QRgb c) { return qRgb(stretch(qRed(c), 0), stretch(qGreen(c), 1), stretch(qBlue(c), 2)); });
}

QImage GrayscaleImage(const QImage& Image) {
  return MapPixels(Image, [](QRgb c) {
    const int g = qGray(c);
    return qRgb(g, g, g);
  });
}

QImage SepiaImage(const QImage& Image, int Hue, int Saturation) {
  const int saturation = FilterChannel(Saturation * 255.0 / 100);
  // The grey value serves as the lightness, so light and dark stay where they were. Hue is passed
  // on as it is and has to be within 0 to 359.
  return MapPixels(Image, [&](QRgb c) { return QColor::fromHsl(Hue, saturation, qGray(c)).rgb(); });
}

QImage SharpenImage(const QImage& Image, int Radius, double Amount) {
  if (Image.isNull()) return QImage();
  const QImage flat = OnWhite(Image);
  // The difference from a blurred copy marks the edges, and Amount times it is added back. The
  // radius is at least 1, as a copy without blur would change nothing.
  const QImage blurred = BlurImage(flat, qMax(1, Radius / 2));
  QImage out(flat.size(), QImage::Format_RGB32);
  for (int y = 0; y < flat.height(); ++y)
    for (int x = 0; x < flat.width(); ++x) {
      const QRgb a = flat.pixel(x, y), b = blurred.pixel(x, y);
      // With 200 in the picture, 180 in the blurred copy and Amount 0.5 the result is 210.
      auto mix = [&](int o, int s) { return FilterChannel(o + (o - s) * Amount); };
      out.setPixel(x, y, qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b))));
    }
  return out;
}

QImage AddShadowImage(const QImage& Image, int Offset, int Softness, int Opacity) {
  if (Image.isNull()) return QImage();
  const QImage picture = Image.convertToFormat(QImage::Format_ARGB32);
  const int margin = Offset + 2 * Softness;
  QImage shadow(picture.width() + margin * 2, picture.height() + margin * 2, QImage::Format_ARGB32);
  shadow.fill(Qt::transparent);
  // The shadow is black with the picture's own alpha scaled by Opacity, so transparent parts cast
  // none: alpha 200 at Opacity 128 gives 100.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      shadow.setPixel(x + margin + Offset, y + margin + Offset,
                      qRgba(0, 0, 0, qAlpha(picture.pixel(x, y)) * qBound(0, Opacity, 255) / 255));
  shadow = BlurImage(shadow, Softness);
  QImage out(picture.width() + margin + Offset, picture.height() + margin + Offset, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  // The shape lies at margin + Offset in its own image and so lands at Softness + Offset, which is
  // Offset right of and below the picture. The picture is drawn last to cover it.
  painter.drawImage(-margin + Softness, -margin + Softness, shadow);
  painter.drawImage(Softness, Softness, picture);
  return out;
}

QImage AdjustImageColors(const QImage& Image, const TColorAdjustments& A) {
  const double contrast = (100.0 + qBound(-100, A.Contrast, 100)) / 100.0;
  const double brightness = qBound(-100, A.Brightness, 100) * 255.0 / 100;
  const double gamma = qBound(0.1, A.Gamma, 5.0);
  const double saturation = (100.0 + qBound(-100, A.Saturation, 100)) / 100.0;
  auto level = [&](int v) {
    // Contrast pivots on the middle level: with Contrast 50 and no brightness, 200 becomes 72.5 *
    // 1.5 + 127.5 = 236.25.
    const double c = (v - 127.5) * contrast + 127.5 + brightness;
    // The level is bounded before pow, which has no real result for a negative base and a
    // fractional exponent.
    return FilterChannel(255.0 * std::pow(qBound(0.0, c / 255.0, 1.0), 1.0 / gamma));
  };
  return MapPixels(Image, [&](QRgb c) {
    QColor color(level(qRed(c)), level(qGreen(c)), level(qBlue(c)));
    if (A.Hue != 0 || A.Saturation != 0) {
      int h, s, l;
      color.getHsl(&h, &s, &l);
      // getHsl reports -1 for a grey, which has no hue. Adding 360 keeps a negative shift in
      // range: hue 10 shifted by -30 gives 340.
      h = h < 0 ? 0 : (h + A.Hue % 360 + 360) % 360;
      color = QColor::fromHsl(h, FilterChannel(s * saturation), l);
    }
    return color.rgb();
  });
}

QImage ApplyPictureEffect(const QImage& Image, TPictureEffect Effect, int Strength) {
  if (Image.isNull()) return QImage();
  switch (Effect) {
    case TPictureEffect::Blur:
      // Flattening first keeps the hidden colours of transparent pixels out of the blur.
      return OnWhite(BlurImage(OnWhite(Image), qBound(1, Strength, 50)));
    case TPictureEffect::Posterize: {
      // Two levels are the least, as levels - 1 is a divisor. With 4 levels, 100 rounds to step 1
      // and becomes 85.
      const int levels = qBound(2, Strength, 64);
      auto post = [&](int v) { return FilterChannel(std::round(v * (levels - 1) / 255.0) * 255.0 / (levels - 1)); };
      return MapPixels(Image, [&](QRgb c) { return qRgb(post(qRed(c)), post(qGreen(c)), post(qBlue(c))); });
    }
    case TPictureEffect::Invert:
      return MapPixels(Image, [](QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); });
    case TPictureEffect::Emboss:
    case TPictureEffect::Edges: {
      const QImage grey = GrayscaleImage(Image);
      QImage out(grey.size(), QImage::Format_RGB32);
      const int w = grey.width(), h = grey.height();
      // Positions outside the picture repeat its border pixel. Red is enough, since the channels
      // of a grey are equal.
      auto at = [&](int x, int y) { return qRed(grey.pixel(qBound(0, x, w - 1), qBound(0, y, h - 1))); };
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          int v;
          if (Effect == TPictureEffect::Emboss) {
            // Equal neighbours give the middle grey 128.
            v = FilterChannel(128 + at(x + 1, y + 1) - at(x - 1, y - 1));
          } else {
            const int gx = at(x + 1, y) - at(x - 1, y), gy = at(x, y + 1) - at(x, y - 1);
            // Even areas come out white and edges dark: differences of 30 and 40 give 255 - 50 =
            // 205.
            v = 255 - FilterChannel(std::sqrt(double(gx * gx + gy * gy)));
          }
          out.setPixel(x, y, qRgb(v, v, v));
        }
      return out;
    }
  }
  return OnWhite(Image);
}
