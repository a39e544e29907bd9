#pragma once

#include <cstdint>
#include <functional>

namespace testing_support {

// Runs body in a forked child whose files may not grow past maxFileBytes. SIGXFSZ is ignored
// there, so a write past the limit fails with EFBIG, a failure that root cannot bypass (unlike
// a read-only folder). Returns body's result, or -1 when the child did not exit normally.
int RunWithFileSizeLimit(uint64_t maxFileBytes, const std::function<int()>& body);

} // namespace testing_support
