#include "gui/messages/PreviewBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

TPreviewBox MakePreviewBox(QWidget* Parent, QSize MinimumSize) {
  auto* box = new QGroupBox(QStringLiteral("Preview"), Parent);
  auto* layout = new QVBoxLayout(box);
  auto* image = new QLabel(box);
  image->setObjectName(QStringLiteral("imgPreview"));
  image->setAlignment(Qt::AlignCenter);
  image->setMinimumSize(MinimumSize);
  layout->addWidget(image);
  return {box, image};
}
