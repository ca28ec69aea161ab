/*
 * Gives the reference kind of a node's data, rkNone for null and model items.
 */
#include "explorer/reference_items.h"

namespace wf {

TReferenceKind ReferenceKindOf(const TCodeItem* item) {
    if (!item || item->Kind() != ckCustom) return rkNone;
    auto* ref = dynamic_cast<const TExplorerReferenceItem*>(item);
    return ref ? ref->ReferenceKind() : rkNone;
}

} // namespace wf
