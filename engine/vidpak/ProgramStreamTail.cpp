/*
 * Holds back the last two video packets of a program stream so Flush can pad the second-last one;
 * with holding disabled, packets pass straight to the writer.
 */
#include "vidpak/ProgramStreamTail.h"

#include "loopconv/EngineError.h"

#include <cstring>

namespace loopconv {

bool IsProgramStream(const AVOutputFormat* muxer) {
    for (const char* name : {"mpeg", "vob", "dvd", "svcd", "vcd"})
        if (std::strcmp(muxer->name, name) == 0)
            return true;
    return false;
}

TProgramStreamTail::TProgramStreamTail(bool enabled, int packetSize, TWriter write)
    : FEnabled(enabled), FPadding(packetSize > 0 ? packetSize : 2048), FWrite(std::move(write)) {
    for (auto& held : FHeld) {
        held.reset(av_packet_alloc());
        if (!held)
            throw EConvertError("Out of memory for the video packets");
    }
}

void TProgramStreamTail::Store(AVPacket* packet) {
    if (!FEnabled) {
        FWrite(packet);
        return;
    }
    // Once two are held, the oldest goes out first, so at most two are held and order is kept.
    if (FHeldCount == 2) {
        FWrite(FHeld[0].get());
        std::swap(FHeld[0], FHeld[1]);
        FHeldCount = 1;
    }
    av_packet_move_ref(FHeld[FHeldCount++].get(), packet);
}

void TProgramStreamTail::Flush() {
    if (FHeldCount == 2) {
        AVPacket* previous = FHeld[0].get();
        const int oldSize = previous->size;
        // av_grow_packet does not initialise the added bytes, hence the memset.
        const int result = av_grow_packet(previous, FPadding);
        if (result < 0)
            throw EConvertError("Cannot write the video: " + AVErrorText(result));
        std::memset(previous->data + oldSize, 0, FPadding);
    }
    for (int i = 0; i < FHeldCount; ++i)
        FWrite(FHeld[i].get());
    FHeldCount = 0;
}

} // namespace loopconv
