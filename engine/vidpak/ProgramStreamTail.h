#pragma once

#include "vidpak/FFHandles.h"

#include <array>
#include <functional>

namespace loopconv {

bool IsProgramStream(const AVOutputFormat* muxer);

// MPEG program streams stamp a PES packet with the time of the first frame that starts in
// it. Small frames share packets, so the last frame often gets no time stamp and readers take
// the video for shorter than it is, or see two frames at one time. Holding back the last two
// video packets lets Flush stuff the second-last one with zero bytes (MPEG video allows them
// before a start code) until the last frame starts a PES packet of its own.
class TProgramStreamTail {
public:
    using TWriter = std::function<void(AVPacket*)>;

    // enabled false: every packet goes straight to write.
    TProgramStreamTail(bool enabled, int packetSize, TWriter write);
    // Takes the packet's reference.
    void Store(AVPacket* packet);
    // Writes the held packets; call once after the last video packet.
    void Flush();

private:
    bool FEnabled;
    int FPadding;
    TWriter FWrite;
    std::array<TAVPacketPtr, 2> FHeld;
    int FHeldCount = 0;
};

} // namespace loopconv
