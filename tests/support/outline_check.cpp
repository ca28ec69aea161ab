/*
 * Parses a unit's text with the Delphi module explorer, then dumps the resulting model and
 * messages in the outline's text form so that they can be compared with an expected file.
 */
#include "support/outline_check.h"

#include "support/expected_file.h"

#include "engine/parsers/pascal/delphi_module_explorer.h"
#include "item_end.h"
#include "model_dump.h"

namespace wf::test {

std::string OutlineOf(const std::string& text) {
    TDelphiModuleExplorer explorer;
    explorer.Explore(nullptr, false, text);
    return cli::DumpModelText(*explorer.Module(), explorer.Messages(), cli::TItemEndFinder(text),
                              "Unit.pas");
}

::testing::AssertionResult OutlineMatches(const std::string& text,
                                          const std::string& expectedFile) {
    return MatchesExpectedFile(OutlineOf(text), expectedFile);
}

} // namespace wf::test
