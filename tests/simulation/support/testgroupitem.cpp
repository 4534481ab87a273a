// CTestGroupItem is the container item of the test document kind.
#include "testgroupitem.h"

CTestGroupItem::CTestGroupItem()
{
    setItemType(kType);
    setItemKind(0);
    setItemMask(2);
    setIsContainer(true);
}
