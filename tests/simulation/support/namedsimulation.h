// CNamedSimulation is the test document kind found again by its name, as the
// solver documents are by their files: stored filters, variables and items
// of it can be matched to it again.
#pragma once

#include "testsimulation.h"

class CNamedSimulation : public CTestSimulation
{
public:
    QByteArray saveIdentification() const override { return getName().toUtf8(); }
    bool isMatchIdentification(QByteArray bytes) const override { return bytes == getName().toUtf8(); }
};
