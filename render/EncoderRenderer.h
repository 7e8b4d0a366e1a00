#pragma once

#include "render/EncoderPool.h"
#include "render/EncoderRunner.h"
#include "store/PictureRenderer.h"

// The program's picture renderer: one record at a time through the encoder in the program
// folder, and many at once (the CSV import) through a pool of encoder runs, one per core, that
// hands the encoder batches of codes.
class EncoderRenderer : public PictureRenderer
{
public:
    explicit EncoderRenderer(const QString &programFolder, int concurrentRuns = EncoderPool::defaultConcurrentRuns());

    std::optional<QByteArray> render(const QString &code) override;
    bool renderEach(const QStringList &codes, const Deliver &deliver, const Progress &progress = {}) override;

    // Off: every code of a bulk job gets a run of its own (what the benchmarks compare with).
    void setBatches(bool on) { m_pool.setBatches(on); }

    const EncoderRunner &runner() const { return m_runner; }
    const EncoderPool &pool() const { return m_pool; }

private:
    EncoderRunner m_runner;
    EncoderPool m_pool;
};
