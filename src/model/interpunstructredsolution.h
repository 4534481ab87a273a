// CInterpUnstructredSolution interpolates linearly in time between two
// unstructured solutions of one item: every value is w times the first's plus
// (1 - w) times the second's, computed on access. It owns one use of each and
// gives both back when it is deleted; its own Dispose() deletes it.
#pragma once

#include "model/unstructredsolution.h"

class CInterpUnstructredSolution : public CUnstructredSolution
{
public:
    CInterpUnstructredSolution(CUnstructredSolution* first, CUnstructredSolution* second, double weight);
    ~CInterpUnstructredSolution() override;

    void Dispose() override;
    void Initialize() override;
    bool getIsInitialized() override;
    void getVec(const long long& index, double* out) override;
    DVector3D getVec(const long long& index) override;
    double getScalar(const long long& index) override;
    double getScalarFromGrid(const long long& index, IGrid* grid) override;

    CUnstructredSolution* getFirst() const { return m_pFirst; }
    CUnstructredSolution* getSecond() const { return m_pSecond; }
    double getWeight() const { return m_weight; }

private:
    CUnstructredSolution* m_pFirst;
    CUnstructredSolution* m_pSecond;
    double m_weight;
    double m_complement;
};
