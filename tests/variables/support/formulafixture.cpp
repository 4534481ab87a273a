// Names and gradients for formula tests.
#include "support/formulafixture.h"

// Finds a name by linear scan, where the first exact match wins and a miss leaves rank untouched,
// and serves stored gradients padded with zeros to 3 or 9 components.
int CTestNames::findName(const QString& text, int& rank) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).text == text) {
            rank = m_names.at(i).rank;
            return i;
        }
    return -1;
}

void CTestGradientSource::getGradients(int request, qint64, double* out) const
{
    ++calls;
    const SFieldExprDiffRequest& r = m_expr.getGradientRequests().at(request);
    const QVector<double> g = m_gradients.value(r.nameIndex);
    const int n = r.isVector ? 9 : 3;
    for (int i = 0; i < n; ++i)
        out[i] = i < g.size() ? g.at(i) : 0.0;
}
