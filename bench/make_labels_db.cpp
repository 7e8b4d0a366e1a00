// usage: make_labels_db FILE N [--shared-picture]
#include "bench/LabelDbGenerator.h"
#include "core/AppError.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: make_labels_db FILE N [--shared-picture]\n");
        return 2;
    }
    LabelDbGenerator generator;
    generator.records = args[2].toInt();
    generator.pictureForEachCode = !args.contains(QStringLiteral("--shared-picture"));
    try {
        generator.write(args[1]);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
