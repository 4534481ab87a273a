// CUnstructuredGradientField computes the gradient field of an unstructured
// grid by a weighted least-squares fit over each node's edge neighbours, with
// a minimum-norm solution where the neighbours span fewer than three
// dimensions (flat and two-dimensional grids).
#pragma once

#include "variables/gradientfieldbase.h"

class CUnstructuredGradientField : public CGradientFieldBase
{
public:
    // The neighbours of node i are neighbours[offsets[i]] .. neighbours[offsets[i+1] - 1];
    // neighbours outside 0..n-1 are ignored. A null component array gives that
    // component zero gradients. False (the field empty) on missing inputs or
    // when memory runs out.
    bool compute(qint64 nodeCount, const double* x, const double* y, const double* z,
                 const double* const* components, int componentCount, const qint64* offsets,
                 const qint64* neighbours);

    // The tensors of every node (inputs as for compute(), at most three
    // components) handed to the consumer run by run without keeping any,
    // each node's values those compute() keeps. False, with nothing handed
    // over, where compute() fails.
    static bool computeTensors(qint64 nodeCount, const double* x, const double* y, const double* z,
                               const double* const* components, int componentCount, const qint64* offsets,
                               const qint64* neighbours, const SThreads& threads, const TensorConsumer& consume);
};
