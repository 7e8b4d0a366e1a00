#pragma once

#include "label/LabelDesign.h"

#include <QByteArray>
#include <QString>

// The label design file: XML, described in DESIGN-FORMAT.md. Every path is read the same way,
// whatever its extension: there is only this one format.
namespace DesignFile {

// Version 2 added turned objects, further label grids and the label outline; version 3 barcodes,
// images, ellipses, colours and fills. Earlier files still read.
constexpr int CurrentVersion = 3;

// Throws AppError: "Error while loading report: File not found (PATH)" for a missing file, and an
// error naming the file, line and fault for one that is not a readable design.
LabelDesign read(const QString &path);
// Reads the bytes of a design file; source names it in error messages.
LabelDesign parse(const QByteArray &xml, const QString &source);

QByteArray serialize(const LabelDesign &design);

// Objects alone, for the clipboard: a design whose page holds just them.
QByteArray serializeObjects(const QVector<DesignObject> &objects);
// Returns no objects for bytes that are not such a design.
QVector<DesignObject> parseObjects(const QByteArray &bytes);
// Throws AppError "Unable to create file" when the file cannot be written.
void write(const LabelDesign &design, const QString &path);

} // namespace DesignFile
