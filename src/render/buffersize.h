// CBufferSize sizes the arrays that drawables fill and hand to OpenGL. Every
// element count is computed in 64 bits and checked here, once, against what
// one array can hold: a QVector's block (Qt 5 allocates at most 2^31 - 1
// bytes, its header included) and OpenGL's counts (GLsizei, at most 2^31 -
// 1). A count beyond that throws std::length_error naming the array, before
// anything of that size is allocated: the drawable's preparation is
// abandoned, it draws nothing, the reason is logged and the other drawables
// are drawn.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <initializer_list>

class CBufferSize
{
public:
    // The most elements of the given size and alignment one array may hold.
    static qint64 limit(size_t elementBytes, size_t elementAlignment);
    template <class T>
    static qint64 limit()
    {
        return limit(sizeof(T), alignof(T));
    }

    // The product of the factors when no factor is negative and the product
    // is at most the limit; -1 otherwise (also where 64 bits would overflow).
    static qint64 product(std::initializer_list<qint64> factors, qint64 limit);

    // The product of the factors as the size of an array of T named what
    // ("surface positions"); throws std::length_error when it cannot be one.
    template <class T>
    static int count(const char* what, std::initializer_list<qint64> factors)
    {
        const qint64 n = product(factors, limit<T>());
        if (n < 0)
            refuse(what, factors, limit<T>());
        return int(n);
    }

private:
    [[noreturn]] static void refuse(const char* what, std::initializer_list<qint64> factors, qint64 limit);
};
