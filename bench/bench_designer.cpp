// The stock chooser and the designer canvas, timed as the user meets them.
//   QT_QPA_PLATFORM=offscreen bench_designer [PAIRS]
// Each figure runs A and B alternately for PAIRS pairs (default 9) and prints the medians and
// the median of the pairwise ratios B/A with their range:
//   open:   A the first opening of the chooser in a new designer (the catalogue read and the
//           window shown), B a later opening (catalogue already read);
//   search: A one keystroke of "70 x 37" typed into the search field with every product listed,
//           B the same keystroke with the field cleared first (the longest answer);
//   canvas: A a zoom step at 400% (to 500% and back), B one drag step of an object at 400%,
//           each painted at once.
#include "designer/DesignCanvas.h"
#include "designer/LabelDesigner.h"
#include "designer/StockChooser.h"
#include "label/DesignEditor.h"
#include "label/PrintListDataSet.h"
#include "output/LabelReport.h"
#include "store/Database.h"
#include "store/PrintList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double timeMs(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char *name, const char *a, const char *b, const std::vector<double> &as, const std::vector<double> &bs)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < as.size(); ++i)
        ratios.push_back(bs[i] / as[i]);
    std::printf("%-7s A %-28s median %8.2f ms (%.2f .. %.2f)\n", name, a, median(as), *std::min_element(as.begin(), as.end()),
                *std::max_element(as.begin(), as.end()));
    std::printf("%-7s B %-28s median %8.2f ms (%.2f .. %.2f)\n", name, b, median(bs), *std::min_element(bs.begin(), bs.end()),
                *std::max_element(bs.begin(), bs.end()));
    std::printf("%-7s B/A median %.2f (%.2f .. %.2f) over %zu pairs\n", name, median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()), ratios.size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(7, atoi(argv[1])) : 9;
    Database noDatabase;
    PrintList printList(noDatabase);
    PrintListDataSet data(printList);
    if (LabelStock::systemFolder().isEmpty()) {
        std::fprintf(stderr, "the label catalogue (glabels-data) is not installed\n");
        return 1;
    }

    // Opening the chooser.
    std::vector<double> firstOpen, laterOpen;
    int products = 0;
    for (int i = 0; i < pairs; ++i) {
        LabelReport report(data);
        LabelDesigner designer(report);
        const auto open = [&] {
            StockChooser chooser(designer.stock());
            chooser.show();
            QCoreApplication::processEvents();
            products = int(designer.stock().products().size());
        };
        firstOpen.push_back(timeMs(open));
        laterOpen.push_back(timeMs(open));
    }
    std::printf("%d products\n", products);
    report("open", "first, catalogue read", "later, catalogue kept", firstOpen, laterOpen);

    // Typing a search.
    const LabelStock stock = LabelStock::load(LabelStock::systemFolder());
    StockChooser chooser(stock);
    chooser.show();
    QCoreApplication::processEvents();
    const QString typed = QStringLiteral("70 x 37");
    std::vector<double> keystroke, fromEmpty;
    for (int i = 0; i < pairs; ++i) {
        chooser.searchField().clear();
        QCoreApplication::processEvents();
        std::vector<double> keys;
        for (const QChar c : typed)
            keys.push_back(timeMs([&] {
                QTest::keyClick(&chooser.searchField(), c.toLatin1());
                QCoreApplication::processEvents();
            }));
        keystroke.push_back(median(keys));
        chooser.searchField().setText(QStringLiteral("7"));
        QCoreApplication::processEvents();
        fromEmpty.push_back(timeMs([&] {
            chooser.searchField().clear(); // every product listed again
            QCoreApplication::processEvents();
        }));
    }
    std::printf("search \"%s\" finds %d products\n", qPrintable(typed), int(stock.search(typed).size()));
    report("search", "keystroke (median of 7)", "clearing the field", keystroke, fromEmpty);

    // The canvas at 400%.
    LabelPage page = starterDesignFor(stock.products()[stock.search(QStringLiteral("zweckform3474")).first()].sheet).page.value();
    DesignEditor editor(page);
    DesignCanvas canvas(editor);
    canvas.setZoom(4);
    canvas.show();
    QCoreApplication::processEvents();
    editor.select(0);
    std::vector<double> zoomStep, dragStep;
    for (int i = 0; i < pairs; ++i) {
        zoomStep.push_back(timeMs([&] {
                               canvas.setZoom(5);
                               canvas.repaint();
                               canvas.setZoom(4);
                               canvas.repaint();
                           })
                           / 2);
        dragStep.push_back(timeMs([&] {
            editor.moveSelection({i % 2 ? -0.5 : 0.5, 0.5}, 7);
            canvas.repaint();
        }));
    }
    std::printf("canvas %d x %d px at 400%%\n", canvas.width(), canvas.height());
    report("canvas", "zoom step at 400%", "drag step at 400%", zoomStep, dragStep);
    return 0;
}
