// Feeds arbitrary bytes to the id drag reader, as a drop from any Qt item view
// hands them over. Besides crashes, hangs and sanitizer reports it stops on
// broken promises: an accepted payload whose lists differ in length, that
// holds more values than the bytes could carry, or that does not write back
// exactly the bytes it was read from; a refused payload that changed its target.
#include "dialogs/iddragpayload.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    CIdDragPayload payload;
    payload.m_nSourceTag = 77;
    if (!CIdDragPayload::fromByteArray(bytes, payload)) {
        if (payload.m_nSourceTag != 77 || !payload.m_itemIdList.isEmpty())
            std::abort();
        return 0;
    }
    const int n = payload.m_itemIdList.size();
    if (qint64(n) * 8 > qint64(size))
        std::abort();
    if (payload.m_nSourceTag != CIdDragPayload::kTagAnalysisData
        && (payload.m_categoryList.size() != n
            || (payload.m_nListCount == 3 && payload.m_selectableIdList.size() != n)))
        std::abort();
    if (payload.toByteArray() != bytes)
        std::abort();
    return 0;
}
