#pragma once
// Builds the new body of a class (the lines between its heading and its "end") from a new member
// order: visibility sections and field sections are written where the order needs them, each
// member keeps its prolog and its lines, and region blocks go before or after the loose members.
//
// The sorter refuses, rather than guesses, whenever the old body holds text that would not
// survive the move: members that share a line with each other or with the heading, lines that
// belong to no member, regions that cross the class's bounds, and members of the unlabelled
// first section that would end up under a label.
#include "editing/pascal/sorting/sorting_options.h"
#include "engine/model/model_types.h"

#include <string>
#include <vector>

namespace wf {

class TClassItem;
class TCodeItem;
class TSourceRegion;
class TStringList;

class TQorPascalSorter {
public:
    TQorPascalSorter(const TClassItem& cls, const TStringList& lines,
                     const TSortingOptionsBase& options, int blockIndention);
    virtual ~TQorPascalSorter() = default;

    // The new body lines for the members in `order` (every member of the class, once). Raises
    // EVlmToolsException when the class cannot be rewritten safely.
    std::vector<std::string> Build(const std::vector<TCodeItem*>& order);

    int BodyFirstLine() const { return bodyFirst_; }
    int BodyLastLine() const { return bodyLast_; }

protected:
    // Writes the member's own lines (not its prolog).
    virtual void WriteMemberLines(const TCodeItem& member);
    void Write(std::string line) { out_.push_back(std::move(line)); }
    const TStringList& Lines() const { return lines_; }
    const std::string& ClassIndent() const { return classIndent_; }
    int BlockIndention() const { return blockIndention_; }

private:
    struct TState {
        TVisibility Visibility = scDefault;
        TFieldKind FieldKind = fkInstance;
        bool PreviousWasField = false;
        bool MembersInSection = false;
    };
    struct TRegionBlock {
        const TSourceRegion* Region;
        std::vector<const TSourceRegion*> Nested;
    };

    void CollectRegions();
    void CheckLines();
    int RegionOf(const TCodeItem& member) const;
    // Whether the region's members are sorted inside it rather than copied as they stand.
    bool SortsInPlace(int region) const;
    TState OldStateBefore(int line) const;
    void EmitMembers(const std::vector<TCodeItem*>& order, int region);
    void EmitMember(const TCodeItem& member);
    void EmitRegion(const std::vector<TCodeItem*>& order, int region);
    void EnterVisibility(TVisibility visibility, const TCodeItem* member);
    void EnterFieldKind(TFieldKind kind);

    const TClassItem& cls_;
    const TStringList& lines_;
    const TSortingOptionsBase& options_;
    int blockIndention_;
    int bodyFirst_, bodyLast_;
    std::string classIndent_;
    std::vector<const TSourceRegion*> regions_; // the outermost regions inside the body
    std::vector<std::string> out_;
    TState state_;
};

// Regenerates each member's declaration text from its code item instead of copying its lines.
class TQorReformattingPascalSorter : public TQorPascalSorter {
public:
    using TQorPascalSorter::TQorPascalSorter;

protected:
    void WriteMemberLines(const TCodeItem& member) override;
};

// The keyword line that opens a field section of the kind ("var", "class var", "const").
std::string_view FieldSectionKeyword(TFieldKind kind);

} // namespace wf
