// SFieldExprParentContext says where the solution registry obtained one parent
// solution of a computed solution: a parent may live in another simulation,
// item or time than the computed solution, and its gradient field must then be
// taken there.
#pragma once

struct SFieldExprParentContext
{
    long long simulationId = -1;
    long long itemId = -1;
    double timeCode = -1.0;
};
