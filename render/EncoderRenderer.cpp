/*
 * Turns codes into stored picture values, singly through its own runner or in bulk through a pool,
 * both built for the same program folder. In a bulk job the pool hands back results one by one,
 * and a result with a code is checked and converted here before it reaches the caller's deliver
 * function.
 */
#include "render/EncoderRenderer.h"

#include "core/AppError.h"
#include "core/Messages.h"
#include "render/PictureFiles.h"

EncoderRenderer::EncoderRenderer(const QString &programFolder, int concurrentRuns)
    : m_runner(programFolder), m_pool(programFolder, concurrentRuns)
{}

std::optional<QByteArray> EncoderRenderer::render(const QString &code)
{
    return m_runner.renderStored(code);
}

bool EncoderRenderer::renderEach(const QStringList &codes, const Deliver &deliver, const Progress &progress)
{
    return m_pool.run(
        codes,
        [&](const EncodedCode &result) {
            // An empty code has no picture to fail: its index is still delivered, with no value,
            // before the missing picture below could count as an error.
            if (result.code.isEmpty()) {
                deliver(result.index, std::nullopt, QString());
                return;
            }
            // What a single run reports when the encoder wrote nothing or not a picture, with
            // the encoder's own words after it, each line naming the record first.
            const QString output = m_runner.outputPath();
            if (!result.png) {
                QStringList said;
                for (const QString &line : result.encoderLines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                    said << Msg::encoderSaid(Msg::recordWithCode(result.code), line.trimmed());
                throw AppError(said.isEmpty() ? Msg::unableToOpenFile(output)
                                              : Msg::withEngineText(Msg::unableToOpenFile(output), said.join(QLatin1Char('\n'))));
            }
            // The path only names the picture if the bytes prove unsound; the picture itself comes
            // from the result.
            deliver(result.index, PictureFiles::storedFromFileBytes(*result.png, output), result.encoderLines);
        },
        progress);
}
