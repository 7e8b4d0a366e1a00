#pragma once

#include <QString>

// What runs of the program that were killed leave behind: unfinished safe writes
// (".NAME.HEX.part") in the program folder, colimg/ and the user's templates folder, and the
// encoder's working folders in the temporary folder. Only names of the program's own forms are
// touched.
namespace Leftovers {

// Removed at start. While another copy runs on the same folder (a window or a job) its writes in
// progress are spared: only unfinished writes untouched for a few minutes go, and encoder folders
// whose program ended. The templates folder is shared by every program folder of the user, so
// there only writes untouched for a few minutes go.
void removeAtStart(const QString &programFolder, bool othersRunning, const QString &templatesFolder);

} // namespace Leftovers
