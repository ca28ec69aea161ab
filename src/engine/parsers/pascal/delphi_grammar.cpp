// The main loop of the Pascal parser: the module heading, blocks and the nesting stack, module
// sections, uses clauses, visibility sections and routines.
#include "common/exceptions.h"
#include "common/format.h"
#include "common/text.h"
#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "engine/model/source_language.h"

namespace wf {

namespace {

// Reads a Pascal module token by token and builds its item tree. ParseHeading reads the optional
// program, unit, library or package heading, then ParseModule runs one Step per token, catches
// token errors and skips the rest of a broken declaration. Step and StepKeyword hand each token to
// the section, class, visibility, uses and routine readers, which add items under container_, the
// item that receives new children. stack_ holds the open blocks and bodies above a base entry: an
// entry with an item gets that item's end when its end is read, and a marker entry is only popped.
// Setting reuse_ makes the next step start at the current token instead of reading a new one,
// which is how a reader hands back a token it read ahead.
TMethodKind MethodKindOf(TPascalKeyword kw) {
    switch (kw) {
    case kwConstructor: return mkConstructor;
    case kwDestructor: return mkDestructor;
    case kwFunction: return mkFunction;
    case kwOperator: return mkOperator;
    default: return mkProcedure;
    }
}

} // namespace

// Puts the header end at the current token, usually the closing ";". It subtracts one from
// LineNr() because items store 0-based lines, as Line0() does.
void TDelphiModuleExplorer::SetHeaderEndHere(TCodeItem* item) {
    item->SetHeaderEnd(tok_->LineNr() - 1, tok_->Col());
}

// Same as SetHeaderEndHere but for the item's end, so an item that has no body of its own ends at
// the token that closes it.
void TDelphiModuleExplorer::SetEndHere(TCodeItem* item) {
    item->SetEnd(tok_->LineNr() - 1, tok_->Col());
}

namespace {

// Compares case-insensitively. Any other word gives mtNone, which callers treat as "no heading
// here".
TModuleType HeadingType(std::string_view word) {
    if (SameText(word, "program")) return mtProgram;
    if (SameText(word, "unit")) return mtUnit;
    if (SameText(word, "library")) return mtLibrary;
    if (SameText(word, "package")) return mtPackage;
    return mtNone;
}

} // namespace

// mtUnknown is set first so that LateHeading and the section readers can tell that no heading has
// been seen yet.
void TDelphiModuleExplorer::ParseHeading() {
    Module()->SetModuleType(mtUnknown);
    ReadToken();
    // A first token that is not an identifier, such as a symbol or the end of the text, counts as
    // no heading.
    const TModuleType type =
        tok_->TokenKind() == ttIdent ? HeadingType(tok_->Token()) : TModuleType(mtNone);
    if (type == mtNone) {
        reuse_ = true; // a program without heading, or text in front of the heading
        return;
    }
    ParseHeadingAt(type);
}

bool TDelphiModuleExplorer::LateHeading() {
    // "unit X;" after text that declared nothing: the text in front is an error, but the
    // heading still names the module, so that nothing after it is read as a headless program.
    TModuleItem* module = Module();
    // A late heading is accepted only while no heading has been seen, nothing has been added to
    // the module and no block is open (stack_ holds only its base entry).
    if (module->ModuleType() != mtUnknown || module->ChildCount() > 0 || stack_.size() > 1 ||
        tok_->TokenKind() != ttIdent)
        return false;
    const TModuleType type = HeadingType(tok_->Token());
    if (type == mtNone) return false;
    // The message is placed at the start of the heading keyword, in the tokenizer's own line
    // numbering.
    Messages().AddMessage(Format("Unexpected text in front of the %s heading", Tok()),
                          tok_->TokenStartLine(), 0, TokCol());
    ParseHeadingAt(type);
    return true;
}

void TDelphiModuleExplorer::ParseHeadingAt(TModuleType type) {
    TModuleItem* module = Module();
    module->SetModuleType(type);
    module->SetLineNr(Line0());
    module->SetItemStartPos(TokCol());
    module->SetPrologLine(PendingProlog());
    // Only a unit has an implementation part. Setting 0 instead of leaving it negative means the
    // "ImplLineNr() < 0" checks in StartSection and ParseRoutine never overwrite it later.
    if (type != mtUnit) module->SetImplLineNr(0);
    ReadToken();
    ExpectIdent();
    std::string name;
    // The name may be dotted, so it is read as a qualified name, not as a single identifier.
    helper_->ReadQualifiedName(name);
    module->SetName(std::move(name));
    // program Foo(Input, Output);
    if (tok_->TokenIs("(")) {
        std::string ignored;
        int count = 0;
        // The program's parameter list is read with its brackets balanced and then thrown away;
        // nothing in the model keeps it.
        helper_->ReadBalanced('(', ')', ignored, true, count);
        ReadToken();
    }
    ParseHintDirectives(module);
    if (tok_->TokenIs(";")) {
        SetHeaderEndHere(module);
    } else {
        // The header end is stored before the error so the module keeps a header range even when
        // its ";" is missing.
        module->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
        Error("");
    }
}

void TDelphiModuleExplorer::ParseModule(bool& stop) {
    for (;;) {
        if (!reuse_) {
            // The flag is set only while the first token of a new step is read; any other read
            // inside a step sees it false.
            atStepBoundary_ = true;
            ReadToken();
            atStepBoundary_ = false;
        }
        reuse_ = false;
        // ttNone is the end of the text and the only normal way this loop ends besides "end.", a
        // stop request or a fatal error.
        if (tok_->TokenKind() == ttNone) break;
        // When this returns true, no step runs for the current token and the loop starts over.
        if (ResolveDeferredAlternative()) continue;
        // Conditionals opened while the previous step read ahead take their nesting here.
        for (auto it = conditionals_.rbegin(); it != conditionals_.rend() && it->Pending; ++it) {
            it->Pending = false;
            it->Take(*this);
        }
        // Bracket depth is reset at each step, so an unbalanced bracket left by a broken step does
        // not carry into the next one.
        bracketDepth_ = 0;
        // The start position is kept so that recovery can tell whether the failed step moved past
        // its first token.
        const int startLine = tok_->TokenStartLine();
        const size_t startPos = tok_->TokenStartBytePos();
        try {
            Step();
        } catch (const ETokenError&) {
            // At the end of the text there is nothing left to recover, and once nesting is too
            // deep reading stops, keeping what has been read so far.
            if (tok_->TokenKind() == ttNone || nestingTooDeep_) break;
            // A structure keyword that ended a broken declaration starts the next step, unless
            // it is where this step began.
            reuse_ = IsStructureKeyword(CurKeyword()) &&
                     (tok_->TokenStartLine() != startLine || tok_->TokenStartBytePos() != startPos);
            // A failed step may leave a mode switched on (uses clause, asm body, double-quoted
            // strings, an attribute); all of them are switched off before reading goes on.
            inUses_ = false;
            inAsm_ = false;
            tok_->DoubleQuoteStrings = false;
            attributeDepth_ = 0;
            // When the keyword is not reused, the rest of the broken declaration is skipped.
            // recovering_ is set while this runs, and an error thrown during the skip is ignored.
            if (!reuse_) {
                recovering_ = true;
                try {
                    SkipBrokenDeclaration();
                } catch (const ETokenError&) {
                }
                recovering_ = false;
            }
        }
        // stopped_ comes from StopAfterInterface or a cancel request; moduleEnded_ is set by the
        // final "end.".
        if (stopped_ || moduleEnded_) break;
        // The callback gets the current tokenizer line after every step and ends reading by
        // setting stop to true.
        if (OnCancel) {
            OnCancel(tok_->LineNr(), stop);
            if (stop) {
                stopped_ = true;
                break;
            }
        }
    }
}

// Counts container_ and each of its owners up to the module, so an item directly under the module
// is depth 1. For example, a routine in a class in a routine gives depth 3 before the new item is
// added. The message uses line + 1 because messages use 1-based lines.
void TDelphiModuleExplorer::CheckNesting(int line, int col) {
    // Called before a class or routine that starts at `line` (0-based) is added to container_;
    // reading ends there, and what was read so far is kept.
    int depth = 0;
    for (const TCodeItem* item = container_; item && item != Module(); item = item->Owner())
        if (++depth >= kMaxNesting) {
            nestingTooDeep_ = true;
            Messages().AddMessage("Nesting too deep", line + 1, 0, col);
            throw EBadFormat("Nesting too deep");
        }
}

void TDelphiModuleExplorer::SkipBrokenDeclaration() {
    // The rest of a broken declaration is no declaration of its own: reading goes on after its
    // ";", or at the next word that starts a declaration or a section.
    if (InStatements() || tok_->TokenKind() == ttNone) return;
    int depth = 0;
    // The first token is where the failed step ended. It is not taken as a restart point, so that
    // recovery cannot restart at the same token again and again.
    for (bool first = true;; first = false) {
        const TTokenKind k = tok_->TokenKind();
        if (k == ttNone) return;
        // A compiler directive such as {$IFDEF} ends the skip and is handed to the next step.
        if (k == ttDirective && !first) {
            reuse_ = true;
            return;
        }
        if (k == ttSymbol) {
            const std::string_view s = tok_->Token();
            // ";" inside brackets does not end the declaration. For example, in "(A: Integer; B:
            // string)" depth is 1 at the inner ";". A closing bracket never makes depth negative.
            if (s == "(" || s == "[") ++depth;
            if ((s == ")" || s == "]") && depth > 0) --depth;
            if (s == ";" && depth == 0) return;
        } else if (k == ttIdent && !first) {
            const TPascalKeyword kw = CurKeyword();
            // A visibility word starts a new section only inside a class-like body; elsewhere such
            // words are ordinary identifiers.
            if (IsStructureKeyword(kw) || (containerMode_ && IsVisibilityKeyword(CurDirective()))) {
                reuse_ = true;
                return;
            }
        }
        ReadToken();
    }
}

void TDelphiModuleExplorer::ParseExports() {
    // "exports A, B name 'b';" ends a var, const or type section; the clause declares nothing.
    if (!containerMode_) section_ = cskUndefined;
    int depth = 0;
    for (;;) {
        // ReadToken returns the kind of the token it read, and the clause ends with nothing reused
        // when the text ends.
        if (ReadToken() == ttNone) return;
        if (tok_->TokenKind() == ttSymbol) {
            const std::string_view s = tok_->Token();
            if (s == "(" || s == "[") ++depth;
            if ((s == ")" || s == "]") && depth > 0) --depth;
            if (s == ";" && depth == 0) return;
        } else if (IsStructureKeyword(CurStructureKeyword())) {
            reuse_ = true; // an unfinished clause
            return;
        }
    }
}

void TDelphiModuleExplorer::Step() {
    const TTokenKind k = tok_->TokenKind();
    if (k == ttIdent) {
        // A heading after stray text is checked before keywords, because "unit" and "program" are
        // not structure keywords.
        if (LateHeading()) return;
        const TPascalKeyword kw = CurKeyword();
        if (IsStructureKeyword(kw)) {
            StepKeyword(kw);
            return;
        }
        // Inside statements only structure keywords matter; any other identifier is ignored.
        if (InStatements()) return;
        if (IsIdentText("exports")) {
            ParseExports();
            return;
        }
        // In a class body, an identifier is a visibility heading, a nested type after "type", or
        // else a field, method-less member or constant read as a field.
        if (containerMode_) {
            const TPascalKeyword d = CurDirective();
            if (IsVisibilityKeyword(d)) {
                VisibilitySection(d);
                return;
            }
            if (section_ == cskType)
                ParseTypeDeclaration();
            else
                ParseField();
            return;
        }
        switch (section_) {
        case cskType: ParseTypeDeclaration(); return;
        case cskVar:
        case cskClassVar:
        case cskConst:
        case cskResourceString:
        case cskThreadVar: ParseField(); return;
        // In a label section, or outside any section, an identifier declares nothing.
        default: return;
        }
    }
    // An attribute "[...]" in declarations is skipped. A class-like owner is marked with an
    // attribute warning first.
    if (k == ttSymbol && trackAttributes_ && tok_->Token() == "[" && !InStatements()) {
        if (containerMode_ && IsClassLikeItem(container_))
            static_cast<TClassItem*>(container_)->AddWarning(cwAttribute);
        helper_->SkipBrackets(1);
    }
}

void TDelphiModuleExplorer::StepKeyword(TPascalKeyword kw) {
    switch (kw) {
    case kwBegin:
    case kwAsm:
    case kwCase:
    // These four open blocks that each close with their own "end".
    case kwTry: EnterBlock(kw); return;
    case kwEnd: CloseEntry(); return;
    case kwImplementation:
    case kwInitialization:
    case kwFinalization: StartSection(kw); return;
    case kwVar:
    case kwConst:
    case kwResourcestring:
    case kwType:
    case kwThreadvar: SectionKeyword(kw); return;
    case kwPacked:
    case kwClass:
    case kwInterface:
    case kwRecord:
    case kwObject:
    case kwDispinterface: ClassKeyword(kw); return;
    case kwConstructor:
    case kwDestructor:
    case kwProcedure:
    case kwFunction:
    case kwOperator:
        // After ":" a routine keyword is part of a type expression.
        if (prevKind_ == ttSymbol && prevText_ == ":") return;
        ParseRoutine(kw, false, Line0(), TokCol(), PendingProlog());
        return;
    case kwProperty:
        // Properties are read only in class bodies; anywhere else the keyword is ignored.
        if (containerMode_ && !InStatements())
            ParseProperty(false, Line0(), TokCol(), PendingProlog());
        return;
    case kwUses:
        // A uses clause stands at section level, so every open block and body is closed before it
        // is read.
        CloseAll(true);
        ParseUses();
        return;
    case kwLabel:
        if (InStatements()) return;
        // Labels never belong to a class body, so class mode ends here.
        containerMode_ = false;
        section_ = cskLabel;
        return;
    default:
        // Any other structure keyword in declarations ends class mode.
        if (!InStatements()) containerMode_ = false;
        return;
    }
}

void TDelphiModuleExplorer::EnterBlock(TPascalKeyword kw) {
    if (kw == kwCase) {
        // No block is pushed while the top entry is a record variant part: a variant part's case
        // has no "end" of its own.
        if (stack_.back().Marker == kwRecord) return;
        // A case in a record body outside statements starts the variant part.
        if (containerMode_ && container_ && container_->Kind() == ckRecord && !InStatements()) {
            ParseRecordVariant(static_cast<TClassItem*>(container_));
            return;
        }
        // A case statement ends with "end", so it gets a marker entry that CloseEntry pops.
        stack_.push_back({nullptr, kwCase});
        return;
    }
    if (kw == kwTry) {
        stack_.push_back({nullptr, kwTry});
        return;
    }
    CloseClassesOpenAtBody();
    // A body entry is opened only at top level, outside initialization and finalization, and only
    // for the module (a program's main block) or a routine. CloseEntry then sets that item's end.
    if (stack_.size() == 1 && !inInitialization_ &&
        (container_ == Module() || IsRoutineItem(container_))) {
        stack_.push_back({container_, kwNone});
        if (IsRoutineItem(container_)) {
            auto* routine = static_cast<TProcItem*>(container_);
            // A begin line of 0 or more marks the routine as having a body.
            // ReleaseBodilessRoutines relies on this.
            routine->SetBeginLineValue(Line0());
            routine->SetBeginPos(TokCol());
            if (kw == kwAsm) routine->SetIsPureAsmProc(true);
            inBody_ = true;
            bodyRoutine_ = routine;
        }
    } else {
        // Nested begin and asm blocks, and any block at a deeper level, are plain markers.
        stack_.push_back({nullptr, kw});
    }
    // The asm body is skipped here instead of being read as Pascal.
    if (kw == kwAsm) SkipAsmBody();
}

void TDelphiModuleExplorer::SkipAsmBody() {
    inAsm_ = true;
    // Double-quoted strings are turned on for the asm body and turned off again when the skip
    // ends.
    tok_->DoubleQuoteStrings = true;
    bool afterAt = false;
    for (;;) {
        ReadToken();
        const TTokenKind k = tok_->TokenKind();
        if (k == ttNone) break;
        // An identifier just after "@" is a label name, so a label such as "@end" does not stop
        // the skip.
        if (k == ttIdent && !afterAt) {
            TPascalKeyword kw = IdentKeyword();
            // The skip stops at "end" or at a structure keyword other than "type" and "packed".
            if (kw == kwEnd || (IsStructureKeyword(kw) && kw != kwType && kw != kwPacked)) break;
        }
        afterAt = k == ttSymbol && tok_->Token() == "@";
    }
    inAsm_ = false;
    tok_->DoubleQuoteStrings = false;
    // The stopping token is reused, so the block's "end" reaches CloseEntry through the next step.
    reuse_ = true;
}

void TDelphiModuleExplorer::ReleaseBodilessRoutines() {
    // A routine that never got its body ("procedure Foo;" while typing, or an external method)
    // has no local routines: whatever followed it belongs to its owner.
    for (TCodeItem* item = container_; item && item != Module(); item = item->Owner()) {
        // A routine whose begin line is still negative never got a body, so its children are moved
        // to its owner. Items with bodies are left as they are.
        if (!IsRoutineItem(item) || static_cast<TProcItem*>(item)->BeginLineValue() >= 0) continue;
        TCodeItem* owner = item->Owner();
        while (item->ChildCount() > 0) item->FirstChild()->SetOwner(owner);
    }
}

void TDelphiModuleExplorer::CloseOpenItems(int line, int col) {
    // Text that ends inside a class or a routine: it runs to the end of the text, so that its
    // members lie within its lines.
    for (const TNestEntry& entry : stack_) {
        // Marker entries have no item, and the module is left for its own "end".
        TCodeItem* item = entry.Item;
        if (!item || item == Module()) continue;
        item->SetEnd(line, col);
        if (IsRoutineItem(item)) {
            auto* routine = static_cast<TProcItem*>(item);
            routine->SetBodyEndLineValue(line);
            routine->SetBodyEndPos(col);
        }
    }
}

void TDelphiModuleExplorer::CloseEntry() {
    TModuleItem* module = Module();
    // Only the base entry is open, so this "end" belongs to the module. Bodiless routines are
    // released first so their members end up in the right place.
    if (stack_.size() <= 1) {
        ReleaseBodilessRoutines();
        // The module's own end: "end." ends the text that the compiler reads.
        module->SetEnd(Line0(), ColAfter());
        containerMode_ = false;
        section_ = cskUndefined;
        inInitialization_ = false;
        // The token after "end" is read ahead: "." ends the module, and anything else is reused by
        // the next step.
        ReadToken();
        if (tok_->TokenIs("."))
            moduleEnded_ = true;
        else
            reuse_ = true;
        return;
    }
    const TNestEntry entry = stack_.back();
    stack_.pop_back();
    // Markers for case, try and nested blocks are only popped.
    if (entry.Marker != kwNone) return;
    TCodeItem* item = entry.Item;
    const int line = Line0();
    item->SetEnd(line, ColAfter());
    // A program's main block: its end is also the module's end.
    if (item == module) {
        ReadToken();
        if (tok_->TokenIs("."))
            moduleEnded_ = true;
        else
            reuse_ = true;
        container_ = module;
        return;
    }
    // Closing a routine body returns control to the routine's owner, or to the module when it has
    // none, and clears the section, so what follows is read at that level.
    if (IsRoutineItem(item)) {
        auto* routine = static_cast<TProcItem*>(item);
        routine->SetBodyEndLineValue(line);
        routine->SetBodyEndPos(TokCol());
        inBody_ = false;
        bodyRoutine_ = nullptr;
        container_ = item->Owner() ? item->Owner() : module;
        section_ = cskUndefined;
        return;
    }
    // A class, record or interface body.
    if (PendingProlog() >= 0) IrregularMetaData(PendingProlog());
    auto* cls = static_cast<TClassItem*>(item);
    container_ = item->Owner() ? item->Owner() : module;
    // After a type's "end", reading goes on in the type section that declared it.
    section_ = cskType;
    // The visibility in force before the type's body is restored from the type item.
    visibility_ = cls->Visibility();
    // Class mode continues only when the owner is itself class-like, that is when a nested type
    // has just closed. delphi7_ never keeps class mode.
    containerMode_ = !delphi7_ && IsClassLikeItem(container_);
    ReadToken();
    ParseHintDirectives(cls);
    // Example: "end align 16;" on a record. The value must be a number or an identifier.
    if (cls->ClassKind() == clRecord && IsIdentText("align")) {
        // end align 16;
        ReadToken();
        if (tok_->TokenKind() != ttNumber && tok_->TokenKind() != ttIdent) Error("");
        ReadToken();
    }
    // Without ";" the type's end stays as it was and the current token is reused.
    if (tok_->TokenIs(";"))
        SetEndHere(cls);
    else
        reuse_ = true;
}

void TDelphiModuleExplorer::CloseAll(bool recovery) {
    ReleaseBodilessRoutines();
    // Ends are set to the line before the current token with the largest int column, so each item
    // closed during recovery covers all of that line.
    const int line = Line0() - 1;
    while (stack_.size() > 1) {
        TNestEntry entry = stack_.back();
        stack_.pop_back();
        // Marker entries and the module entry are popped but have no end to set.
        if (!entry.Item || entry.Item == Module()) continue;
        if (recovery) {
            // Without recovery, popped items keep the ends they already have.
            entry.Item->SetEnd(line, 2147483647);
            if (IsRoutineItem(entry.Item)) {
                auto* routine = static_cast<TProcItem*>(entry.Item);
                routine->SetBodyEndLineValue(line);
                routine->SetBodyEndPos(2147483647);
            }
        }
    }
    container_ = Module();
    containerMode_ = false;
    inBody_ = false;
    bodyRoutine_ = nullptr;
}

void TDelphiModuleExplorer::StartSection(TPascalKeyword kw) {
    // A new section closes every open body, so items left open by unfinished code end before the
    // section keyword.
    CloseAll(true);
    TModuleItem* module = Module();
    // The section item is zero-width: its start, header end and end all lie at the keyword.
    auto* sec = module->AddNew<TModuleSectionItem>(kw == kwImplementation   ? msImplementation
                                                   : kw == kwInitialization ? msInitialization
                                                                            : msFinalization);
    sec->SetLineNr(Line0());
    sec->SetItemStartPos(TokCol());
    // The implementation section is private; initialization and finalization are public.
    sec->SetVisibility(kw == kwImplementation ? scPrivate : scPublic);
    SetHeaderEndHere(sec);
    SetEndHere(sec);
    sections_.push_back(sec);
    // Any section keyword marks a module without a heading as a unit.
    if (module->ModuleType() == mtUnknown) module->SetModuleType(mtUnit);
    section_ = cskUndefined;
    // In initialization and finalization, EnterBlock opens no routine or module body for "begin".
    inInitialization_ = kw != kwImplementation;
    if (kw == kwImplementation) {
        // Only the first implementation line is kept. ParseRoutine may already have set it from a
        // method implementation.
        if (module->ImplLineNr() < 0) module->SetImplLineNr(Line0());
        implementationSeen_ = true;
        visibility_ = scPrivate;
        // StopAfterInterface makes ParseModule end after this step.
        if (StopAfterInterface) stopped_ = true;
    }
}

void TDelphiModuleExplorer::SectionKeyword(TPascalKeyword kw) {
    // Inline var and const declarations inside statements leave the current section unchanged.
    if (InStatements()) return; // inline declarations inside statements
    // Indexed by the keyword's enum value, so kwVar through kwThreadvar must have the values 6 to
    // 11 in this order, and only keywords up to 11 may be passed in.
    const TCodeSectionKind kinds[] = {cskUndefined,      cskUndefined, cskUndefined, cskUndefined,
                                      cskUndefined,      cskUndefined, cskVar,       cskConst,
                                      cskResourceString, cskType,      cskLabel,     cskThreadVar};
    const TCodeSectionKind kind = kinds[kw];
    if (containerMode_) {
        // In a class-like body a section keyword switches the member section and keeps class mode.
        if (!delphi7_ && IsClassLikeItem(container_)) {
            section_ = kind;
            if (AddSectionItems) AddSectionItem(kind, Line0(), TokCol());
            return;
        }
        containerMode_ = false;
    }
    // Example: "array of const" in a parameter type, where "const" does not start a section.
    if (kw == kwConst && prevKind_ == ttIdent && SameText(prevText_, "of")) return;
    // Example: "TName = type string", where "type" makes a distinct type and does not start a
    // section.
    if (kw == kwType && prevKind_ == ttSymbol && prevText_ == "=") return;
    section_ = kind;
    if (AddSectionItems) AddSectionItem(kind, Line0(), TokCol());
}

void TDelphiModuleExplorer::AddSectionItem(TCodeSectionKind kind, int line, int col) {
    // The section item is added under container_, named after its kind, with the visibility
    // currently in force.
    auto* item = container_->AddNew<TCodeSectionItem>();
    item->SetSectionKind(kind);
    item->SetName(std::string(CodeSectionKindText(kind)));
    item->SetLineNr(line);
    item->SetItemStartPos(col);
    item->SetVisibility(visibility_);
    SetHeaderEndHere(item);
    SetEndHere(item);
}

void TDelphiModuleExplorer::ClassKeyword(TPascalKeyword kw) {
    if (InStatements()) return;
    if (kw == kwInterface) {
        // Inside a class body "interface" does not start the interface section.
        if (containerMode_) return;
        CloseAll(true);
        TModuleItem* module = Module();
        auto* sec = module->AddNew<TModuleSectionItem>(msInterface);
        sec->SetLineNr(Line0());
        sec->SetItemStartPos(TokCol());
        sec->SetVisibility(scPublic);
        SetHeaderEndHere(sec);
        SetEndHere(sec);
        sections_.push_back(sec);
        // Only the first interface line is kept.
        if (module->IntfLineNr() < 0) module->SetIntfLineNr(Line0());
        if (module->ModuleType() == mtUnknown) module->SetModuleType(mtUnit);
        interfaceSeen_ = true;
        visibility_ = scPublic;
        section_ = cskUndefined;
        return;
    }
    // "packed", "record", "object" and "dispinterface" at this point change nothing.
    if (kw != kwClass) return;
    // The position of "class" is kept, so that a class method, property or class var starts at
    // "class" and not at the word after it.
    const int line = Line0(), col = TokCol(), prolog = PendingProlog();
    ReadToken();
    const TPascalKeyword next = CurKeyword();
    switch (next) {
    case kwProcedure:
    case kwFunction:
    case kwConstructor:
    case kwDestructor:
    case kwOperator: ParseRoutine(next, true, line, col, prolog); return;
    case kwProperty:
        if (containerMode_) ParseProperty(true, line, col, prolog);
        return;
    case kwVar:
    case kwThreadvar:
        if (containerMode_) {
            section_ = cskClassVar;
            if (AddSectionItems) AddSectionItem(cskClassVar, line, col);
        }
        return;
    // The word after "class" is handed back to the next step.
    default: reuse_ = true; return;
    }
}

void TDelphiModuleExplorer::VisibilitySection(TPascalKeyword kw) {
    if (PendingProlog() >= 0) IrregularMetaData(PendingProlog());
    auto* item = container_->AddNew<TVisibilityItem>();
    item->SetLineNr(Line0());
    item->SetItemStartPos(TokCol());
    // Any keyword not listed stays public.
    TVisibility v = scPublic;
    switch (kw) {
    case kwPrivate: v = scPrivate; break;
    case kwProtected: v = scProtected; break;
    case kwPublic: v = scPublic; break;
    case kwPublished: v = scPublished; break;
    case kwAutomated: v = scAutomated; break;
    // "strict" must be followed by private or protected; any other word is an error.
    case kwStrict: {
        ReadToken();
        TPascalKeyword next = CurDirective();
        if (next == kwPrivate)
            v = scStrictPrivate;
        else if (next == kwProtected)
            v = scStrictProtected;
        else
            Error("");
        break;
    }
    default: break;
    }
    item->SetVisibility(v);
    item->SetName(std::string(VisibilityText(v)));
    // The heading keeps what was written; members store what it means in this kind of type
    // (a record's "protected" is private, an object's "public" is its default).
    visibility_ = IsClassLikeItem(container_)
                      ? static_cast<TClassItem*>(container_)->Classifier().MapVisibility(v)
                      : v;
    SetHeaderEndHere(item);
    SetEndHere(item);
    // Members after a visibility heading are read as fields until another section keyword appears.
    section_ = cskVar;
}

void TDelphiModuleExplorer::ParseUses() {
    // The clause goes directly under the module; StepKeyword has already closed every open block
    // before calling this.
    auto* uses = Module()->AddNew<TUsesClause>();
    uses->SetLineNr(Line0());
    uses->SetItemStartPos(TokCol());
    uses->SetPrologLine(PendingProlog());
    uses->SetVisibility(visibility_);
    inUses_ = true;
    usesHadDirective_ = false;
    // The guard clears inUses_ on every exit, including a thrown error.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{inUses_};
    bool haveName = false;
    for (;;) {
        // When a name followed another without a comma, that name is already the current token.
        if (!haveName) ReadToken();
        haveName = false;
        ExpectIdent();
        // Counted before the name is read: reading it reads the directive that follows it.
        const int directivesAtName = directivesInUses_;
        std::string name;
        helper_->ReadQualifiedName(name);
        std::string path;
        if (IsIdentText("in")) {
            ReadToken();
            if (tok_->TokenKind() == ttString) {
                // A string that cannot be unquoted leaves the path empty.
                if (!UnquotePascal(tok_->Token(), path)) path.clear();
            } else if (tok_->TokenKind() == ttInvalid) {
                // An unterminated string is reported, but the unit is still added.
                Messages().AddMessage("Error in uses clause (unterminated string)",
                                      tok_->TokenStartLine(), 0, TokCol());
            } else {
                Error("");
            }
            ReadToken();
        }
        // An "as" alias is read and thrown away.
        if (IsIdentText("as")) {
            ReadToken();
            ExpectIdent();
            ReadToken();
        }
        uses->AddUnit(std::move(name), std::move(path));
        if (tok_->TokenIs(",")) continue;
        if (tok_->TokenIs(";")) break;
        // Alternatives under conditional directives ({$IFDEF A} X {$ELSE} Y {$ENDIF}) leave two
        // names without a comma between them; the directive seen between them accepts it.
        if (tok_->TokenKind() == ttIdent && directivesInUses_ != directivesAtName) {
            haveName = true;
            continue;
        }
        // The clause's range is stored before the error, so the clause keeps its lines.
        uses->SetHasDirective(usesHadDirective_);
        SetHeaderEndHere(uses);
        SetEndHere(uses);
        Error("");
    }
    uses->SetHasDirective(usesHadDirective_);
    SetHeaderEndHere(uses);
    SetEndHere(uses);
}

void TDelphiModuleExplorer::ParseRoutine(TPascalKeyword kw, bool isClassMethod, int startLine,
                                         int startCol, int prolog) {
    // One vector for the headings of a whole module; a nested routine borrows an empty one.
    TNameParts parts = std::move(spareNameParts_);
    // The destructor hands the vector back on every exit, including a thrown error.
    struct THandBack {
        TNameParts& spare;
        TNameParts& parts;
        ~THandBack() { spare = std::move(parts); }
    } handBack{spareNameParts_, parts};
    if (InStatements()) {
        // Names inside statements stop at keywords, so "procedure begin" gives no name parts.
        nameStopAtKeywords_ = true;
        try {
            helper_->ReadNameParts(parts, false, true);
        } catch (...) {
            nameStopAtKeywords_ = false;
            throw;
        }
        nameStopAtKeywords_ = false;
        if (parts.empty()) {
            // An anonymous method: its body is read as statements.
            Module()->AnonymousMethodLines().push_back(startLine + 1);
            reuse_ = true;
            return;
        }
        // A named routine inside statements: the body before it was never closed.
        CloseAll(true);
    } else {
        // A routine ends whatever var, const or type section came before it.
        section_ = cskUndefined;
        helper_->ReadNameParts(parts, false, false);
    }
    const TMethodKind kind = MethodKindOf(kw);
    const size_t n = parts.size();
    TModuleItem* module = Module();
    // Without "=" a dotted name in a class body is a method implementation: the class's "end"
    // is missing (still being typed).
    if (n >= 2 && containerMode_ && tok_->TokenIs("=")) {
        // A method resolution clause: procedure IFoo.Bar = DoBar;
        auto* clause = container_->AddNew<TResClauseItem>();
        std::string name;
        TPascalTokenizerHelper::JoinNameParts(parts, static_cast<int>(n), name);
        clause->SetName(std::move(name));
        clause->SetMethodKind(kind);
        clause->SetLineNr(startLine);
        clause->SetItemStartPos(startCol);
        clause->SetPrologLine(prolog);
        clause->SetVisibility(visibility_);
        Expect("=");
        std::string impl;
        helper_->ReadIdent(impl);
        clause->SetImplMethod(std::move(impl));
        ReadToken();
        Expect(";");
        SetHeaderEndHere(clause);
        SetEndHere(clause);
        return;
    }
    TProcItem* item = nullptr;
    // Example: for "TOuter.TInner.Run", n is 3; the first two parts name the class and "Run" names
    // the method. A method implementation always goes under the module, after every open body is
    // closed.
    if (n >= 2) {
        CloseAll(true);
        auto* impl = module->AddNew<TMethodImplItem>();
        std::string text;
        TPascalTokenizerHelper::JoinNameParts(parts, static_cast<int>(n - 1), text);
        impl->SetBaseClass(text);
        TPascalTokenizerHelper::JoinNamePartsArity(parts, static_cast<int>(n - 1), text);
        impl->SetRefBaseClass(text);
        // Without an implementation keyword, the first method implementation marks where the
        // implementation starts.
        if (module->ImplLineNr() < 0) module->SetImplLineNr(startLine);
        item = impl;
    } else if (containerMode_) {
        CheckNesting(startLine, startCol);
        item = container_->AddNew<TMethodItem>();
    } else {
        // A plain routine cannot have generic parameters.
        if (parts[0].Arity > 0) Error("");
        CheckNesting(startLine, startCol);
        item = container_->AddNew<TProcData>();
    }
    item->SetLineNr(startLine);
    item->SetItemStartPos(startCol);
    item->SetPrologLine(prolog);
    // Method implementations take scDefault; declarations take the visibility in force.
    item->SetVisibility(item->Kind() == ckMethodImpl ? scDefault : visibility_);
    if (isClassMethod) item->SetClassMethod(true);
    const TNamePart& last = parts.back();
    item->SetName(last.Name + last.GenericText);
    if (last.Arity > 0) {
        // Example: "Foo" with an arity of 2 gives the key "Foo<,>", and an arity of 1 gives
        // "Foo<>".
        std::string key =
            last.Name + "<" + std::string(static_cast<size_t>(last.Arity - 1), ',') + ">";
        item->SetQualifiedKey(std::move(key));
    }
    // With delphi7_ a name of three or more parts, that is a method of a nested type, is an error.
    if (n >= 3 && delphi7_) Error("");
    ParseRoutineHeading(item, kind);
    CheckRoutine(item);
    // A method implementation always has a body. A plain procedure has one unless it is forward or
    // external, and only in an implementation section or in a module that is not a unit and has no
    // interface section. A method declared in a class body never has one.
    const bool bodyFollows =
        item->Kind() == ckMethodImpl ||
        (item->Kind() == ckProcedure && !item->HasDirective(pdForward) &&
         !item->HasDirective(pdExternal) &&
         (implementationSeen_ || (module->ModuleType() != mtUnit && !interfaceSeen_)));
    // Making the routine the container lets its "begin" open its body and its local declarations
    // nest under it.
    if (bodyFollows) container_ = item;
}

void TDelphiModuleExplorer::BalancedIdent(char openChar) {
    // While a parameter list is read, a keyword that ends a parameter list raises an error, which
    // ParseRoutineHeading catches.
    if (openChar == '(' && paramsStopAtKeywords_ && EndsParameterList(CurStructureKeyword()))
        Error("");
    // Generic arguments of an ancestor cut while typing ("class(TBase<T,").
    if (ancestorsStopAtKeywords_ && IsStructureKeyword(CurStructureKeyword())) Error("");
}

void TDelphiModuleExplorer::IdentRead() {
    // The check runs after each identifier, so an ancestor list cut off at a keyword fails there
    // and does not swallow the code that follows.
    if (ancestorsStopAtKeywords_ && IsStructureKeyword(CurStructureKeyword())) Error("");
}

void TDelphiModuleExplorer::ParseRoutineHeading(TProcItem* item, TMethodKind kind) {
    // The name parts have been read; the token after the name is current.
    item->SetMethodKind(kind);
    if (tok_->TokenIs("(")) {
        std::string params;
        int count = 0;
        paramsStopAtKeywords_ = true;
        try {
            const TPlainRunScope plain(*this, kListRun);
            // The compressed form comes from the balanced read itself. Otherwise the raw text is
            // marked, and the mark includes the closing parenthesis, which is then removed.
            if (CompressParams()) {
                helper_->ReadBalanced('(', ')', params, false, count);
            } else {
                tok_->Mark();
                helper_->ReadBalanced('(', ')', params, true, count);
                tok_->EndMark(params);
                if (!params.empty()) params.pop_back(); // the closing parenthesis
            }
        } catch (const ETokenError&) {
            paramsStopAtKeywords_ = false;
            // Only an error raised at an identifier, that is a keyword ending an unclosed list, is
            // recovered here; any other error is passed on.
            if (tok_->TokenKind() != ttIdent) throw;
            // An unclosed list (still being typed) ends before the keyword, which is read next:
            // the rest of the unit is not swallowed.
            item->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
            item->SetEnd(prevEnd_.Line, prevEnd_.Col());
            reuse_ = true;
            return;
        }
        paramsStopAtKeywords_ = false;
        item->SetParameters(std::move(params));
        ReadToken();
    }
    if (tok_->TokenIs(":")) {
        // Only functions, operators and mkMethod may have a result type.
        if (kind != mkFunction && kind != mkOperator && kind != mkMethod) Error("");
        std::string type;
        helper_->ReadTypeName(type);
        item->SetDataName(std::move(type));
    }
    if (!tok_->TokenIs(";")) {
        // The compiler accepts a directive without the ";" before it: Create(A: Integer) overload;
        if (IsRoutineDirective(tok_->Token())) {
            ParseRoutineDirectives(item, true);
            return;
        }
        // Without ";" the heading ends at the previous token.
        item->SetHeaderEnd(prevEnd_.Line, prevEnd_.Col());
        item->SetEnd(prevEnd_.Line, prevEnd_.Col());
        // A stray symbol or the end of the text is an error; an identifier is handed to the next
        // step.
        if (tok_->TokenKind() == ttSymbol || tok_->TokenKind() == ttNone) Error("");
        reuse_ = true;
        return;
    }
    ParseRoutineDirectives(item, false);
}

void TDelphiModuleExplorer::ParseRoutineDirectives(TProcItem* item, bool atDirective) {
    // The current token is the ";" that ends the heading, or the first directive.
    int endLine = atDirective ? prevEnd_.Line : tok_->LineNr() - 1;
    int endCol = atDirective ? prevEnd_.Col() : tok_->Col();
    bool haveToken = atDirective;
    for (;;) {
        if (!haveToken) ReadToken();
        haveToken = false;
        if (tok_->TokenKind() != ttIdent) break;
        const TPascalKeyword kw = IdentKeyword();
        bool readNext = true;
        switch (kw) {
        case kwForward: item->SetDirective(pdForward, true); break;
        case kwOverload: item->SetDirective(pdOverload, true); break;
        case kwUnsafe: item->SetDirective(pdUnsafe, true); break;
        case kwInline: item->SetDirective(pdInline, true); break;
        case kwDelayed: item->SetDirective(pdDelayed, true); break;
        case kwVirtual: item->SetDirective(pdVirtual, true); break;
        case kwDynamic: item->SetDirective(pdDynamic, true); break;
        case kwAbstract: item->SetDirective(pdAbstract, true); break;
        case kwOverride: item->SetDirective(pdOverride, true); break;
        case kwStatic: item->SetDirective(pdStatic, true); break;
        case kwReintroduce: item->SetDirective(pdReintroduce, true); break;
        case kwFinal: item->SetDirective(pdSealed, true); break;
        case kwExternal: {
            item->SetDirective(pdExternal, true);
            tok_->Mark();
            // All text up to the next ";", such as the library and an optional name, is stored as
            // the external spec.
            while (ReadToken() != ttNone && !tok_->TokenIs(";")) {
            }
            item->SetExternalSpec(tok_->GetMarkedText(false));
            readNext = false;
            break;
        }
        case kwRegister:
        case kwPascal:
        case kwCdecl:
        case kwStdcall:
        case kwExport:
        case kwSafecall:
        case kwFar: {
            // The calling convention is found by its offset from kwRegister, so the keywords from
            // kwRegister to kwFar and the values from ccRegister to ccFar must be in the same
            // order.
            const TCallConvention cc = static_cast<TCallConvention>(ccRegister + (kw - kwRegister));
            // "export" or "far" does not replace another convention already set. For example,
            // "stdcall; export;" keeps stdcall.
            if (!((cc == ccExport || cc == ccFar) && item->CallConvention() != ccDefault &&
                  item->CallConvention() != cc))
                item->SetCallConvention(cc);
            break;
        }
        case kwMessage:
        case kwDispid: {
            if (kw == kwMessage) item->SetDirective(pdMessage, true);
            tok_->Mark();
            while (ReadToken() != ttNone && !tok_->TokenIs(";")) {
            }
            std::string arg = tok_->GetMarkedText(false);
            // The message argument is stored as the data name, and the dispid argument as the
            // DispID.
            if (kw == kwMessage)
                item->SetDataName(std::move(arg));
            else
                item->SetDispID(std::move(arg));
            readNext = false;
            break;
        }
        case kwDeprecated:
        case kwPlatform:
        case kwLibrary:
        case kwExperimental:
            ParseHintDirectives(item);
            // ParseHintDirectives has already moved past the hints, so no token is read here.
            readNext = false;
            break;
        default:
            // The directives of other compilers are no keywords of the table.
            if (kw != kwNone || !IsExtraRoutineDirective(tok_->Token())) {
                item->SetHeaderEnd(endLine, endCol);
                item->SetEnd(endLine, endCol);
                reuse_ = true;
                return;
            }
            break;
        }
        if (readNext) ReadToken();
        // Each ";" after a directive moves the heading end forward to that ";".
        if (tok_->TokenIs(";")) {
            endLine = tok_->LineNr() - 1;
            endCol = tok_->Col();
            continue;
        }
        // A directive not followed by ";" (cdecl external ...) runs into the next one.
        haveToken = true;
        if (tok_->TokenKind() != ttIdent) break;
    }
    item->SetHeaderEnd(endLine, endCol);
    item->SetEnd(endLine, endCol);
    // The token after the last directive is always handed to the next step.
    reuse_ = true;
}

void TDelphiModuleExplorer::CheckRoutine(TProcItem* item) {
    // Messages use 1-based lines. The routine is kept either way; a bad directive only adds a
    // message.
    const int line = item->LineNr() + 1, col = item->ItemStartPos();
    if (item->Kind() == ckProcedure) {
        TMethodDirectives allowed = 0;
        for (auto d :
             {pdForward, pdExternal, pdOverload, pdUnsafe, pdInline, pdDelayed, pdAsync, pdLocked})
            Include(allowed, d);
        // A plain procedure may only carry directives from this list; any other bit set in
        // Directives() is reported.
        if (item->Directives() & ~allowed)
            Messages().AddMessage("Illegal procedure directives", line, 0, col);
    } else if (item->Kind() == ckMethod) {
        if (item->HasDirective(pdForward))
            Messages().AddMessage("Unexpected directive", line, 0, col);
    } else if (item->Kind() == ckMethodImpl) {
        if (item->HasDirective(pdForward) || item->HasDirective(pdExternal))
            Messages().AddMessage("Unexpected directive", line, 0, col);
    }
}

void TDelphiModuleExplorer::ParseHintDirectives(TCodeItem* item) {
    for (;;) {
        if (tok_->TokenKind() != ttIdent) return;
        const TPascalKeyword kw = IdentKeyword();
        if (!IsHintDirective(kw)) return;
        THintDirectives hints = item->HintDirectives();
        // The hint bit is the keyword's offset from kwDeprecated, so the hint keywords must be in
        // the same order as THintDirective.
        Include(hints, static_cast<THintDirective>(kw - kwDeprecated));
        item->SetHintDirectives(hints);
        ReadToken();
        if (tok_->TokenKind() == ttString) {
            // Only "deprecated" may take a message string, as in "deprecated 'Use Y'".
            if (kw != kwDeprecated) Error("");
            item->SetDeprecationMsg(std::string(tok_->Token()));
            ReadToken();
        }
        if (tok_->TokenIs(";")) {
            // "deprecated; platform;" on a routine: the caller sees the last ";".
            return;
        }
    }
}

} // namespace wf
