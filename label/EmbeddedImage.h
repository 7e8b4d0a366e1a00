#pragma once

#include <QByteArray>
#include <QImage>

// The picture an image object carries inside the design. It reads nothing outside the design:
// a design prints the same on every computer and cannot show a local file.
namespace EmbeddedImage {

// The picture as a raster image (PNG, JPEG, ...); null for a drawing (SVG) or what is no image.
QImage raster(const QByteArray &data);

// An SVG drawing with every picture it would fetch from outside itself (a file path, relative or
// absolute, or an embedded SVG of its own) left out; empty when it is no readable SVG.
QByteArray selfContainedSvg(const QByteArray &data);

} // namespace EmbeddedImage
