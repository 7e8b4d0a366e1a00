#pragma once

#include "label/LabelDesign.h"

#include <QString>

// Label stock the user made and named, kept for later designs in a file of label templates in
// the catalogue's own XML format, so that it can be shared and read by other label programs.
namespace UserTemplates {

// The folder of the user's template files: sigilora/templates in the user's data folder
// ($XDG_DATA_HOME, ~/.local/share on Linux).
QString folder();
// The file new templates are written to.
QString filePath(const QString &folder);
// The brand under which the user's templates are listed.
QString brand();

// Adds a template of that name to the file, replacing one of the same name; the file is written
// whole or not at all. Throws AppError when the name is empty, or the file cannot be read whole
// (it is left as it is) or written.
void save(const QString &path, const QString &name, const SheetLayout &sheet);

} // namespace UserTemplates
