// A program that runs the OCR pipeline's page tool as the scanner does, for
// tests that kill it: pipeline_probe <page tool> <picture> <out folder>.
// Prints "running" once the pipeline starts, then the pipeline's status.
#include "scanner_ocrdoc/OcrPipeline.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    scanner::OcrToolConfig tools;
    tools.pageTool = args[1];
    scanner::OcrPipeline pipeline(tools);
    std::puts("running");
    std::fflush(stdout);
    QString cleaned;
    const auto status = pipeline.cleanPage(args[2], args[3], &cleaned);
    std::printf("status %d\n", int(status));
    return 0;
}
