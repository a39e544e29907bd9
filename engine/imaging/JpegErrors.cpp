#include "imaging/JpegErrors.h"

#include <jerror.h>

namespace loopconv {

namespace {

[[noreturn]] void StoreErrorAndJump(j_common_ptr cinfo) {
    auto* state = reinterpret_cast<TJpegErrorState*>(cinfo->err);
    cinfo->err->format_message(cinfo, state->Message);
    std::longjmp(state->Jump, 1);
}

// Data that ends early is only a warning to libjpeg, which would fill the rest of the picture
// with grey; a cut-off or broken file must fail instead. Other warnings (stray bytes before a
// marker) leave a usable picture.
void EmitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return;
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF)
        reinterpret_cast<TJpegErrorState*>(cinfo->err)->Truncated = true;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
        StoreErrorAndJump(cinfo);
    cinfo->err->num_warnings++;
}

void OutputNothing(j_common_ptr) {}

} // namespace

jpeg_error_mgr* InitJpegErrors(TJpegErrorState& state) {
    jpeg_std_error(&state.Manager);
    state.Manager.error_exit = StoreErrorAndJump;
    state.Manager.emit_message = EmitMessage;
    state.Manager.output_message = OutputNothing;
    return &state.Manager;
}

} // namespace loopconv
