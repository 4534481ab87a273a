// CGridStarCDASCII: construction and destruction; the behaviour is that of its storage base.
#include "model/gridstarcdascii.h"

CGridStarCDASCII::CGridStarCDASCII() = default;

CGridStarCDASCII::~CGridStarCDASCII() = default;
