// orvel-logdump [--import] LOG: reads a Nubra global log into a fresh case,
// in the analysis loader's order or, with --import, as the "Import Global
// Log" action does, and prints the case as JSON with sorted keys.
// orvel-logdump --case FILE.orvel prints a saved case the same way. It runs
// without a display; messages are recorded, not shown.
#include "io/dataservices.h"
#include "modules/nubra/support/logdump.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installDataServices();
    QStringList arguments = application.arguments().mid(1);
    const bool importing = arguments.removeAll(QStringLiteral("--import")) > 0;
    const bool savedCase = arguments.removeAll(QStringLiteral("--case")) > 0;
    if (arguments.size() != 1 || (importing && savedCase)) {
        std::fprintf(stderr, "usage: orvel-logdump [--import] LOG | orvel-logdump --case FILE.orvel\n");
        return 2;
    }
    const QJsonObject json = savedCase ? logdump::readCase(arguments.first(), 1)
                                       : logdump::readLog(arguments.first(), importing, 1);
    const QByteArray text = QJsonDocument(json).toJson(QJsonDocument::Indented);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return json.value(QStringLiteral("result")).toBool() ? 0 : 1;
}
