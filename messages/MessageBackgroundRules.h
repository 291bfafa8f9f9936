#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>

// The state rules of the message background window.

enum class TBackgroundPage { Background = 0, Texture = 1, Image = 2 };

struct TBackgroundChoice {
  TBackgroundPage Page = TBackgroundPage::Background;
  int Pattern = 0;    // the selected pattern (0 the plain colour)
  QString Texture;    // the selected texture file ('' none)
  QString ImageFile;  // the picture file of the "Image" page
};

// The plain colour: the "Background" page with pattern 0.
bool IsPlainColour(const TBackgroundChoice& Choice);
// The file the choice stands for: '' for the plain colour, the picture or
// texture chosen, or EffectFile for a pattern.
QString BackgroundFileOf(const TBackgroundChoice& Choice, const QString& EffectFile);

// Which controls of the "Background" page are enabled.
struct TBackgroundControls {
  bool MainColour;  // lblColor1, pnlColor1
  bool Advanced;    // grpAdvanced, chkCustomizeBackground
  bool Boxes;       // the size, spacing and thickness boxes
};
TBackgroundControls BackgroundControlsOf(bool PlainColour, bool Customize);

// The message of a background file that could not be written.
inline const QString kBackgroundNotSaved = QStringLiteral("The background could not be saved: ");
inline const QString kNoBackgroundSelected = QStringLiteral("You have not selected a background.");
inline const QString kTextureFolderMissing =
    QStringLiteral("The texture folder could not be found. Please reinstall Quorvant.");

// Writes Tile to File by its extension (JPEG at JpegQuality) through a
// temporary file; false with Error the reason.
bool WriteBackgroundFile(const QImage& Tile, const QString& File, int JpegQuality, QString* Error);
// Whether the window's end deletes EffectFile: only a file it wrote in this
// call, and not when it is the returned background (the same file, by its
// exact canonical path).
bool DeleteEffectFileAtEnd(bool WroteEffect, bool Accepted, const QString& Background, const QString& EffectFile);

// A delay restarted by each change: due DelayMs after the last restart,
// on the program's clock.
class TDelayedTrigger {
public:
  explicit TDelayedTrigger(int DelayMs) : fDelay(DelayMs) {}
  void Restart();
  void Stop() { fPending = false; }
  bool Pending() const { return fPending; }
  // The milliseconds still to wait (0 when due).
  int RemainingMs() const;
  // True once when due: the pending change is taken.
  bool TakeIfDue();

private:
  int fDelay;
  bool fPending = false;
  std::uint64_t fDue = 0;
};
