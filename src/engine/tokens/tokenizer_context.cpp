/*
 * Makes syntax errors reported through the default context end parsing by throwing EAbort with the
 * message.
 */
#include "engine/tokens/tokenizer_context.h"

#include "common/exceptions.h"

namespace wf {

void TDefaultTokenizerContext::Error(const std::string& msg) {
    throw EAbort(msg);
}

} // namespace wf
