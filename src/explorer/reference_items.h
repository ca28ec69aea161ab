#pragma once
// Display items: the data of tree nodes that stand for no model item (an ancestor outside the
// module, a supported interface, a source region, the module search entry). They are code items
// so that a node's data is always one, and the explorer owns them for one build.
#include "engine/model/code_item.h"

#include <cstdint>

namespace wf {

class TSourceRegion;

enum TReferenceKind : uint8_t {
    rkNone = 0,
    rkAncestor = 1,
    rkInterface = 2,
    rkRegion = 3,
    rkModuleSearch = 4,
};

class TExplorerReferenceItem : public TCustomCodeItem {
public:
    explicit TExplorerReferenceItem(TReferenceKind kind) : kind_(kind) {}
    TReferenceKind ReferenceKind() const { return kind_; }

    // Regions only: the lines the region spans and the region itself.
    int32_t FirstLine() const { return firstLine_; }
    int32_t RegionLastLine() const { return lastLine_; }
    TSourceRegion* SourceRegion() const { return region_; }
    void SetRegion(TSourceRegion* region, int32_t first, int32_t last) {
        region_ = region;
        firstLine_ = first;
        lastLine_ = last;
    }

private:
    TReferenceKind kind_;
    TSourceRegion* region_ = nullptr;
    int32_t firstLine_ = -1;
    int32_t lastLine_ = -1;
};

class TAncestorRef : public TExplorerReferenceItem {
public:
    TAncestorRef() : TExplorerReferenceItem(rkAncestor) {}
    TClassKind AncestorClassKind() const { return classKind_; }
    void SetAncestorClassKind(TClassKind k) { classKind_ = k; }

private:
    TClassKind classKind_ = clClass;
};

class TInterfaceRef : public TExplorerReferenceItem {
public:
    TInterfaceRef() : TExplorerReferenceItem(rkInterface) {}
};

// The reference kind of a node's data; rkNone for model items.
TReferenceKind ReferenceKindOf(const TCodeItem* item);

} // namespace wf
