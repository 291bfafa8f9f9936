#include "messages/ImageResampler.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kSupport = 3.0;

double Lanczos3(double X) {
  if (X == 0.0) return 1.0;
  if (X <= -kSupport || X >= kSupport) return 0.0;
  const double px = M_PI * X;
  return kSupport * std::sin(px) * std::sin(px / kSupport) / (px * px);
}

// The weights of one output position over a run of input positions.
struct TContribution {
  int First = 0;
  std::vector<double> Weights;
};

std::vector<TContribution> Contributions(int InSize, int OutSize) {
  std::vector<TContribution> result(OutSize);
  const double scale = double(OutSize) / InSize;
  // Shrinking widens the filter so that every input pixel contributes.
  const double filterScale = std::min(scale, 1.0);
  const double support = kSupport / filterScale;
  for (int i = 0; i < OutSize; ++i) {
    const double center = (i + 0.5) / scale - 0.5;
    const int first = std::max(0, int(std::floor(center - support)));
    const int last = std::min(InSize - 1, int(std::ceil(center + support)));
    TContribution& c = result[i];
    c.First = first;
    double sum = 0;
    for (int j = first; j <= last; ++j) {
      const double w = Lanczos3((j - center) * filterScale);
      c.Weights.push_back(w);
      sum += w;
    }
    if (sum != 0)
      for (double& w : c.Weights) w /= sum;
  }
  return result;
}

int Clamp255(double V) { return std::clamp(int(std::lround(V)), 0, 255); }

}  // namespace

QImage ResampleLanczos3(const QImage& Image, int Width, int Height) {
  if (Image.isNull() || Width < 1 || Height < 1) return QImage();
  const QImage source = Image.convertToFormat(QImage::Format_RGB32);
  const int inW = source.width(), inH = source.height();
  // Horizontal pass into a buffer of doubles, then the vertical pass.
  const std::vector<TContribution> cols = Contributions(inW, Width);
  std::vector<double> mid(size_t(Width) * inH * 3);
  for (int y = 0; y < inH; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int x = 0; x < Width; ++x) {
      double r = 0, g = 0, b = 0;
      const TContribution& c = cols[x];
      for (size_t k = 0; k < c.Weights.size(); ++k) {
        const QRgb p = line[c.First + int(k)];
        r += qRed(p) * c.Weights[k];
        g += qGreen(p) * c.Weights[k];
        b += qBlue(p) * c.Weights[k];
      }
      double* m = &mid[(size_t(y) * Width + x) * 3];
      m[0] = r;
      m[1] = g;
      m[2] = b;
    }
  }
  const std::vector<TContribution> rows = Contributions(inH, Height);
  QImage result(Width, Height, QImage::Format_RGB32);
  for (int y = 0; y < Height; ++y) {
    QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(y));
    const TContribution& c = rows[y];
    for (int x = 0; x < Width; ++x) {
      double r = 0, g = 0, b = 0;
      for (size_t k = 0; k < c.Weights.size(); ++k) {
        const double* m = &mid[((size_t(c.First) + k) * Width + x) * 3];
        r += m[0] * c.Weights[k];
        g += m[1] * c.Weights[k];
        b += m[2] * c.Weights[k];
      }
      out[x] = qRgb(Clamp255(r), Clamp255(g), Clamp255(b));
    }
  }
  return result;
}

bool ShouldResampleImage(int ImageWidth, int ImageHeight, int Width, int Height, bool OnlyIfLarger) {
  if (!OnlyIfLarger) return true;
  return ImageWidth > 1.5 * Width && ImageHeight > 1.5 * Height;
}
