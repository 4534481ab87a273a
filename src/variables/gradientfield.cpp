// The velocity-gradient tensor read of a gradient field.
#include "variables/gradientfield.h"

void IGradientField::getVelocityTensor(qint64 point, double* out) const
{
    const int count = getComponentCount();
    for (int c = 0; c < 3; ++c) {
        if (c < count) {
            getGradient(point, c, out + 3 * c);
        } else {
            out[3 * c] = out[3 * c + 1] = out[3 * c + 2] = 0.0;
        }
    }
}
