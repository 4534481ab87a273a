// CGLItem: the out-of-line destructor that anchors the item classes.
#include "render/glitem.h"

CGLItem::~CGLItem() = default;
