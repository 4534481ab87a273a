// A formula of the field-expression language in compiled form.
#include "variables/fieldexpr.h"

#include "variables/fieldexprnames.h"
#include "variables/fieldexprparser.h"

#include <algorithm>
#include <atomic>

namespace
{

// Atomic, so expressions created or compiled on different threads still get distinct serials. The
// first one is 1.
qint64 nextSerial()
{
    static std::atomic<qint64> counter{0};
    return ++counter;
}

} // namespace

CFieldExpr::CFieldExpr()
    : m_serial(nextSerial())
{
}

bool CFieldExpr::compile(const QString& formula, const IFieldExprNames* names)
{
    m_nodes.clear();
    m_initialSlots.clear();
    m_gradientRequests.clear();
    m_gradientSlots.clear();
    m_errorPosition = -1;
    m_errorToken.clear();
    m_errorMessage.clear();
    m_resultSlot = -1;
    m_resultRank = 0;
    m_valid = false;
    // Renewed before parsing, so even a failed compile changes the serial.
    m_serial = nextSerial();
    m_nameCount = names ? names->getNameCount() : 0;
    if (m_nameCount < 0)
        m_nameCount = 0;
    // Name i owns slots 3i to 3i+2; with two names, slots 0 to 5 are taken before the parser adds
    // its own.
    m_initialSlots.fill(0.0, 3 * m_nameCount);

    CFieldExprParser parser(*this, formula, names);
    parser.run();
    if (parser.m_failed) {
        m_nodes.clear();
        m_gradientRequests.clear();
        m_gradientSlots.clear();
        m_resultSlot = -1;
        m_resultRank = 0;
        return false;
    }
    m_valid = true;
    return true;
}

qint64 CFieldExpr::getStretchPoints() const
{
    // A point's operations: its nodes, its names' values taken up and the
    // values of each gradient it reads.
    qint64 operations = 1 + m_nodes.size() + m_nameCount;
    // Five nodes, two names and one vector gradient make 1+5+2+9 = 17 operations, hence 32768/17 =
    // 1927 points. The leading 1 also prevents division by zero for an empty formula.
    for (const SFieldExprDiffRequest& request : m_gradientRequests)
        operations += request.isVector ? 9 : 3;
    return std::max<qint64>(1, kStretchOperations / operations);
}
