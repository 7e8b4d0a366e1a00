#pragma once

#include "label/LabelArt.h"
#include "render/EncoderPool.h"

// Barcode objects' symbols from the program's encoder, several runs at once.
class EncoderSymbols final : public SymbolRenderer
{
public:
    explicit EncoderSymbols(const QString &programFolder, int concurrentRuns = EncoderPool::defaultConcurrentRuns());

    // The encoder's options for a symbology; a run passes them and then the value.
    static QStringList options(Symbology symbology);
    void renderEach(const QVector<Request> &requests, const Deliver &deliver) override;

private:
    EncoderPool m_pool;
};
