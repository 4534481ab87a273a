// Feeds arbitrary bytes to the analysis-item block check that a restart
// import runs before it tears the present analysis down, and to the data
// source load behind it. Besides crashes, hangs and sanitizer reports it
// stops when the check accepts a block whose records or items cannot be
// read, or when a data source that its check refuses loads or changes.
#include "simulation/analyzeitemblock.h"
#include "simulation/datasource.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

#define check(condition) checkAt(condition, __LINE__)
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise at %s:%d\n", __FILE__, line);
        std::abort();
    }
}

void ignoreMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(ignoreMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (CAnalyzeItemBlock::checkByteArray(bytes)) {
        QVector<CAnalyzeItemBlock::SRecord> records;
        check(CAnalyzeItemBlock::readBlock(bytes, records));
        for (const CAnalyzeItemBlock::SRecord& r : records) {
            CAnalyzeItemBlock::SItemParts parts;
            check(CAnalyzeItemBlock::readItem(r.itemBytes, parts));
            check(CAnalyzeItemBlock::writeItem(parts).size() <= r.itemBytes.size());
        }
    }
    // The same bytes as one data source: a refused one leaves the source alone.
    CDataSource source(5, 6);
    source.setDataIdList({1, 2}, 0);
    const QByteArray before = source.saveToByteArray();
    const bool sound = CDataSource::checkByteArray(bytes);
    const bool loaded = source.loadFromByteArray(bytes, 1.7);
    if (!sound) {
        check(!loaded);
        check(source.m_nAnalyzeItemId == 5 && source.m_nDataFilterId == 6);
        check(source.saveToByteArray() == before);
    }
    return 0;
}
