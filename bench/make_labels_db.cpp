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
    bool counted = false;
    // With N missing, counted keeps its false, and toInt() sets false for text such as "10x", so
    // the one test below covers both.
    const int records = args.size() >= 3 ? args[2].toInt(&counted) : 0;
    if (!counted || records < 1) {
        std::fprintf(stderr, "usage: make_labels_db FILE N [--shared-picture]\n");
        return 2;
    }
    LabelDbGenerator generator;
    generator.records = records;
    generator.pictureForEachCode = !args.contains(QStringLiteral("--shared-picture"));
    generator.progress = [records](int made) {
        // Lets through the multiples of 100,000 and the last count: for 250,000 records that is
        // 100,000, 200,000 and 250,000.
        if (made % 100000 == 0 || made == records)
            std::fprintf(stderr, "%d of %d records\n", made, records);
    };
    try {
        generator.write(args[1]);
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
