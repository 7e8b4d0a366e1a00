#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

class CsvGrid;
class LabelStore;
class QString;

// Merges the data rows of an import grid into the label table: field 1 is the code, 2 the
// quantity, 3 to 6 INFO1 to INFO4; INFO5 becomes empty. A code stored anywhere in the table,
// also outside a filter, is updated; any other is added. Each row is written with a fresh
// picture. Rows are committed together at most CommitIntervalMs apart (a commit per row would
// cost a disk flush each, more than the row's encoder run), and a failing row commits the rows
// before it, so they stay stored whatever happens to that row.
class CsvImport
{
public:
    using RenderPicture = std::function<std::optional<QByteArray>(const QString &code)>;
    using Progress = std::function<void(int done, int total)>;
    static constexpr int CommitIntervalMs = 250;

    CsvImport(LabelStore &store, RenderPicture renderPicture) : m_store(store), m_render(std::move(renderPicture)) {}

    void run(const CsvGrid &grid, const Progress &progress = {});

private:
    void writeRow(const CsvGrid &grid, int row);

    LabelStore &m_store;
    RenderPicture m_render;
};
