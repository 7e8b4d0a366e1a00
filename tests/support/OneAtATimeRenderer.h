#pragma once

#include "render/EncoderRunner.h"
#include "store/PictureRenderer.h"

// Renders one code after another, as the import did before it ran encoders side by side: the
// reference the parallel renderer must match, and the serial import of the benchmark.
class OneAtATimeRenderer : public PictureRenderer
{
public:
    explicit OneAtATimeRenderer(const QString &programFolder) : m_runner(programFolder) {}
    std::optional<QByteArray> render(const QString &code) override { return m_runner.renderStored(code); }

private:
    EncoderRunner m_runner;
};
