#include "editing/pascal/sorting/pascal_sorter.h"

#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "editing/framework/string_list.h"
#include "editing/framework/text_helpers.h"
#include "editing/pascal/pascal_module_editor.h"
#include "editing/pascal/sorting/pascal_class_sorting.h"
#include "editing/pascal/sorting/sorting_messages.h"
#include "editing/pascal/sorting/sorting_options.h"
#include "engine/model/member_items.h"
#include "engine/model/module_item.h"
#include "engine/model/type_items.h"

#include <algorithm>
#include <cctype>

namespace wf {

std::string_view FieldSectionKeyword(TFieldKind kind);

namespace {

bool IsStructural(const TCodeItem& item) {
    return item.Kind() == ckVisibility || item.Kind() == ckCodeSection;
}

TFieldKind FieldKindOfSection(TCodeSectionKind kind) {
    switch (kind) {
    case cskClassVar: return fkStatic;
    case cskConst: return fkConst;
    default: return fkInstance;
    }
}

bool IsBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return c <= ' '; });
}

// The keyword a structural item stands for, as its line must read.
std::string StructuralKeyword(const TCodeItem& item) {
    if (item.Kind() == ckVisibility) return std::string(VisibilityText(item.Visibility()));
    auto& section = static_cast<const TCodeSectionItem&>(item);
    return std::string(CodeSectionKindText(section.SectionKind()));
}

// Whether the line starts with the keyword of the field section (the parser keeps a keyword
// written on the member's own line as part of the member).
bool OpensOwnSection(const std::string& line, TFieldKind kind) {
    std::string_view text = TrimView(line);
    std::string_view keyword = FieldSectionKeyword(kind);
    if (text.size() <= keyword.size() || !SameText(text.substr(0, keyword.size()), keyword))
        return false;
    unsigned char next = static_cast<unsigned char>(text[keyword.size()]);
    return !(std::isalnum(next) || next == '_');
}

// A field-section keyword on a line of its own; the sorter writes these lines anew.
bool IsFieldSectionLine(const std::string& line) {
    std::string_view text = TrimView(line);
    for (TFieldKind kind : {fkInstance, fkStatic, fkConst})
        if (SameText(text, FieldSectionKeyword(kind))) return true;
    return false;
}

// Whether the member's last line ends with a semicolon, a trailing comment aside. The last field
// of a record may go without one, and must then stay last.
bool EndsWithSemicolon(const std::string& line) {
    std::string text = line;
    bool quoted = false;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\'') quoted = !quoted;
        if (!quoted && text[i] == '/' && text[i + 1] == '/') {
            text.erase(i);
            break;
        }
    }
    std::string_view view = TrimRightView(text);
    while (!view.empty() && (view.back() == '}' || (view.back() == ')' && view.size() > 1 &&
                                                    view[view.size() - 2] == '*'))) {
        size_t open = view.back() == '}' ? view.rfind('{') : view.rfind("(*");
        if (open == std::string_view::npos) break;
        view = TrimRightView(view.substr(0, open));
    }
    return !view.empty() && view.back() == ';';
}

} // namespace

std::string_view FieldSectionKeyword(TFieldKind kind) {
    switch (kind) {
    case fkStatic: return "class var";
    case fkConst: return "const";
    default: return "var";
    }
}

TQorPascalSorter::TQorPascalSorter(const TClassItem& cls, const TStringList& lines,
                                   const TSortingOptionsBase& options, int blockIndention)
    : cls_(cls), lines_(lines), options_(options), blockIndention_(blockIndention),
      bodyFirst_(cls.HeaderEndLine() + 1), bodyLast_(cls.EndLine() - 1) {
    if (cls.LineNr() >= 0 && cls.LineNr() < lines.Count()) {
        const std::string& heading = lines[cls.LineNr()];
        classIndent_.assign(size_t(LeadingWhiteWidth(heading, blockIndention)), ' ');
    }
}

void TQorPascalSorter::CollectRegions() {
    regions_.clear();
    auto inside = [&](int line) { return line >= bodyFirst_ && line <= bodyLast_; };
    const TModuleItem* module = cls_.Module();
    if (!module) return;
    // Walk every region; a region with one end inside the body and the other outside is
    // irregular. The outermost regions inside the body become blocks.
    std::vector<std::pair<const TSourceRegion*, bool>> stack;
    const TSourceRegion& root = module->RootRegion();
    for (int i = 0; i < root.ChildCount(); ++i) stack.push_back({root.Child(i), false});
    while (!stack.empty()) {
        auto [region, parentInside] = stack.back();
        stack.pop_back();
        bool startIn = inside(region->StartLine());
        bool endIn = !region->IsOpen() && inside(region->EndLine());
        if (startIn != endIn) throw EVlmToolsException(sortmsg::kIrregularRegions);
        if (startIn && !parentInside) regions_.push_back(region);
        for (int i = 0; i < region->ChildCount(); ++i)
            stack.push_back({region->Child(i), parentInside || startIn});
    }
    std::sort(regions_.begin(), regions_.end(),
              [](auto* a, auto* b) { return a->StartLine() < b->StartLine(); });
}

bool TQorPascalSorter::SortsInPlace(int region) const {
    return options_.SortInRegions() && regions_[size_t(region)]->ChildCount() == 0;
}

int TQorPascalSorter::RegionOf(const TCodeItem& member) const {
    for (size_t i = 0; i < regions_.size(); ++i)
        if (member.LineNr() >= regions_[i]->StartLine() &&
            member.LineNr() <= regions_[i]->EndLine())
            return int(i);
    return -1;
}

// Every line of the body must be blank, a keyword line, a region line, or belong to exactly one
// member (its prolog or its own lines); anything else would be lost or doubled by the rewrite.
void TQorPascalSorter::CheckLines() {
    const int count = bodyLast_ - bodyFirst_ + 1;
    if (count < 0 || bodyFirst_ <= cls_.LineNr() || bodyLast_ >= lines_.Count())
        throw EVlmToolsException(Format(sortmsg::kSharedLines, cls_.Name()));
    std::vector<uint8_t> claimed(size_t(count), 0);
    auto claim = [&](int from, int to) {
        if (from < bodyFirst_ || to > bodyLast_ || from > to)
            throw EVlmToolsException(Format(sortmsg::kSharedLines, cls_.Name()));
        for (int l = from; l <= to; ++l)
            if (claimed[size_t(l - bodyFirst_)]++)
                throw EVlmToolsException(Format(sortmsg::kSharedLines, cls_.Name()));
    };
    // A region sorted in place is rewritten line by line like the loose members, so only its
    // start and end lines are its own; a region copied as it stands owns all of its lines.
    for (int i = 0; i < int(regions_.size()); ++i) {
        const TSourceRegion& region = *regions_[size_t(i)];
        if (SortsInPlace(i)) {
            claim(region.StartLine(), region.StartLine());
            claim(region.EndLine(), region.EndLine());
        } else {
            claim(region.StartLine(), region.EndLine());
        }
    }
    cls_.ForEachChild([&](TCodeItem* child) {
        if (child->LineNr() < 0 || IsStubMember(*child)) return;
        if (IsStructural(*child)) {
            if (RegionOf(*child) >= 0 && !SortsInPlace(RegionOf(*child))) return;
            claim(child->LineNr(), child->EndLine());
            std::string text = Trim(lines_[child->LineNr()]);
            if (child->EndLine() != child->LineNr() || !SameText(text, StructuralKeyword(*child)))
                throw EVlmToolsException(
                    Format(sortmsg::kOrphanLine, cls_.Name(), child->LineNr() + 1));
            return;
        }
        int region = RegionOf(*child);
        if (region >= 0) {
            // Inside a region block: the prolog must not reach out of it.
            if (child->FirstLine() <= regions_[size_t(region)]->StartLine() ||
                child->EndLine() >= regions_[size_t(region)]->EndLine())
                throw EVlmToolsException(sortmsg::kIrregularRegions);
            if (!SortsInPlace(region)) return;
        }
        // The parser reads an interface's GUID as the prolog of the first member, which then
        // takes everything up to itself along: the text would not stay with the heading.
        if (child->FirstLine() < bodyFirst_ && child->LineNr() >= bodyFirst_)
            throw EVlmToolsException(Format(sortmsg::kPrologInHeading, cls_.Name()));
        claim(child->FirstLine(), child->EndLine());
    });
    for (int l = bodyFirst_; l <= bodyLast_; ++l)
        if (!claimed[size_t(l - bodyFirst_)] && !IsBlank(lines_[l]) &&
            !IsFieldSectionLine(lines_[l]))
            throw EVlmToolsException(Format(sortmsg::kOrphanLine, cls_.Name(), l + 1));
}

TQorPascalSorter::TState TQorPascalSorter::OldStateBefore(int line) const {
    TState state;
    cls_.ForEachChild([&](TCodeItem* child) {
        if (child->LineNr() < 0 || child->LineNr() >= line) return;
        if (child->Kind() == ckVisibility) {
            state = TState{child->Visibility(), fkInstance, false, false};
        } else if (child->Kind() == ckCodeSection) {
            state.FieldKind =
                FieldKindOfSection(static_cast<TCodeSectionItem*>(child)->SectionKind());
            state.PreviousWasField = true;
        } else if (child->Kind() == ckField) {
            state.FieldKind = static_cast<TFieldItem*>(child)->FieldKind();
            state.PreviousWasField = true;
            state.MembersInSection = true;
        } else {
            state.PreviousWasField = false;
            state.MembersInSection = true;
        }
    });
    return state;
}

void TQorPascalSorter::EnterVisibility(TVisibility visibility, const TCodeItem* member) {
    if (visibility == scDefault) {
        if (state_.Visibility == scDefault) return;
        // Nothing can label a section as the unlabelled one: the member would change visibility.
        throw EVlmToolsException(Format(sortmsg::kUnableToChangeToDefault, cls_.Name(),
                                        member ? member->Name() : std::string()));
    }
    Write(classIndent_ + std::string(VisibilityText(visibility)));
    state_ = TState{visibility, fkInstance, false, false};
}

void TQorPascalSorter::EnterFieldKind(TFieldKind kind) {
    if (kind == state_.FieldKind) return;
    Write(classIndent_ + std::string(FieldSectionKeyword(kind)));
    state_.FieldKind = kind;
}

void TQorPascalSorter::EmitMember(const TCodeItem& member) {
    const bool isField = member.Kind() == ckField;
    // Fields always open their own section after methods or properties.
    const bool newSection = member.Visibility() != state_.Visibility ||
                            (isField && !state_.PreviousWasField && state_.MembersInSection &&
                             state_.Visibility != scDefault);
    if (newSection) EnterVisibility(member.Visibility(), &member);
    if (isField) {
        auto kind = static_cast<const TFieldItem&>(member).FieldKind();
        if (kind == fkResourceString) kind = fkInstance;
        if (OpensOwnSection(lines_[member.LineNr()], kind)) {
            // "const C = 1;" on one line: the member writes its own keyword.
            state_.FieldKind = kind;
            state_.PreviousWasField = true;
        }
        // A field after methods in the unlabelled section needs its own field-section keyword.
        if (!state_.PreviousWasField && !newSection && kind == state_.FieldKind &&
            state_.MembersInSection)
            Write(classIndent_ + std::string(FieldSectionKeyword(kind)));
        EnterFieldKind(kind);
    }
    if (member.HasProlog())
        for (int l = member.PrologLine(); l < member.LineNr(); ++l) Write(lines_[l]);
    WriteMemberLines(member);
    state_.PreviousWasField = isField;
    state_.MembersInSection = true;
}

void TQorPascalSorter::WriteMemberLines(const TCodeItem& member) {
    for (int l = member.LineNr(); l <= member.EndLine(); ++l) Write(lines_[l]);
}

void TQorPascalSorter::EmitMembers(const std::vector<TCodeItem*>& order, int region) {
    for (TCodeItem* member : order)
        if (RegionOf(*member) == region) EmitMember(*member);
}

void TQorPascalSorter::EmitRegion(const std::vector<TCodeItem*>& order, int region) {
    const TSourceRegion& r = *regions_[size_t(region)];
    if (SortsInPlace(region)) {
        // The keyword of the section the region stands in stays outside it; a keyword written
        // inside the region is written there again when its members need it.
        TState before = OldStateBefore(r.StartLine());
        auto first = std::find_if(order.begin(), order.end(),
                                  [&](TCodeItem* m) { return RegionOf(*m) == region; });
        if (first != order.end() && (*first)->Visibility() == before.Visibility &&
            before.Visibility != state_.Visibility)
            EnterVisibility(before.Visibility, *first);
        Write(lines_[r.StartLine()]);
        EmitMembers(order, region);
        Write(lines_[r.EndLine()]);
    } else {
        // Copied as it stands: the section state in force where the region began must be in
        // force again where it lands.
        TState before = OldStateBefore(r.StartLine());
        if (before.Visibility != state_.Visibility) EnterVisibility(before.Visibility, nullptr);
        if (before.FieldKind != state_.FieldKind) EnterFieldKind(before.FieldKind);
        state_.PreviousWasField = before.PreviousWasField;
        state_.MembersInSection = before.MembersInSection;
        for (int l = r.StartLine(); l <= r.EndLine(); ++l) Write(lines_[l]);
        state_ = OldStateBefore(r.EndLine() + 1);
    }
    Write("");
}

std::vector<std::string> TQorPascalSorter::Build(const std::vector<TCodeItem*>& order) {
    CollectRegions();
    CheckLines();
    for (size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i]->EndLine() < lines_.Count() && !EndsWithSemicolon(lines_[order[i]->EndLine()]))
            throw EVlmToolsException(
                Format(sortmsg::kNoClosingSemicolon, cls_.Name(), order[i]->Name()));
    out_.clear();
    state_ = TState{};
    const bool top = options_.RegionPosition() == rspRegionsTop;
    if (top)
        for (size_t i = 0; i < regions_.size(); ++i) EmitRegion(order, int(i));
    EmitMembers(order, -1);
    if (!top)
        for (size_t i = 0; i < regions_.size(); ++i) EmitRegion(order, int(i));
    if (!out_.empty() && out_.back().empty()) out_.pop_back();
    return out_;
}

void TQorReformattingPascalSorter::WriteMemberLines(const TCodeItem& member) {
    Write(ClassIndent() + std::string(size_t(BlockIndention()), ' ') + member.GetDeclaration());
}

} // namespace wf
