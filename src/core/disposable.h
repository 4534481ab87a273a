// An object fetched for the length of one operation that owes its provider a
// release when the operation ends; every grid and solution is one.
#pragma once

class IDisposable
{
public:
    virtual void Dispose() = 0;
    virtual ~IDisposable() = default;
};
