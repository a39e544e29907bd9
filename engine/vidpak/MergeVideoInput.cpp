#include "vidpak/MergeVideoInput.h"

#include "vidpak/MergeMediaInput.h"

#include "loopconv/VideoFormat.h"
#include "vidpak/MergeError.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace loopconv {

TMergeVideoInput::TMergeVideoInput(std::string fileName) : FFileName(std::move(fileName)) {
    Open();
    ScanTimes();
    // Start over for the copy; reopening is simpler and surer than seeking in every container.
    Open();
}

void TMergeVideoInput::Open() {
    FInput.reset();
    FLastDts = AV_NOPTS_VALUE;
    FPtsDelay = 0;
    FInput = OpenMergeInput(FFileName, AVMEDIA_TYPE_VIDEO, "video", "video", FStreamIndex);
    const AVStream* stream = Stream();
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0)
        FFrameDuration = std::max<int64_t>(1, av_rescale_q(1, av_inv_q(rate), stream->time_base));
}

void TMergeVideoInput::ScanTimes() {
    TAVPacketPtr packet(av_packet_alloc());
    if (!packet)
        ThrowMergeError("Cannot read video file", FFileName, AVERROR(ENOMEM));
    int64_t start = std::numeric_limits<int64_t>::max();
    int64_t end = std::numeric_limits<int64_t>::min();
    while (ReadRaw(packet.get())) {
        const int64_t time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (time != AV_NOPTS_VALUE) {
            start = std::min(start, time);
            end = std::max(end, time + PacketDuration(packet.get()));
        }
        av_packet_unref(packet.get());
    }
    if (end <= start)
        ThrowMergeError("No video frames in video file", FFileName, AVERROR_INVALIDDATA);
    FStart = start;
    FEnd = end;
}

int64_t TMergeVideoInput::DurationUs() const {
    // At least 1, as callers divide by it; a time base finer than Unit_Nano could round to 0.
    return std::max<int64_t>(
        1, av_rescale_q(FEnd - FStart, Stream()->time_base, AVRational{1, Unit_Nano}));
}

bool TMergeVideoInput::ReadRaw(AVPacket* packet) {
    while (true) {
        const int rc = av_read_frame(FInput.get(), packet);
        if (rc == AVERROR_EOF)
            return false;
        if (rc < 0)
            ThrowMergeError("Cannot read video file", FFileName, rc);
        if (packet->stream_index == FStreamIndex)
            return true;
        av_packet_unref(packet);
    }
}

int64_t TMergeVideoInput::PacketDuration(const AVPacket* packet) const {
    return packet->duration > 0 ? packet->duration : FFrameDuration;
}

bool TMergeVideoInput::Read(AVPacket* packet) {
    if (!ReadRaw(packet))
        return false;
    packet->duration = PacketDuration(packet);
    if (packet->dts == AV_NOPTS_VALUE)
        packet->dts = GuessDts(packet);
    // Muxers refuse a time stamp that does not advance; nudge it as a stream copy must.
    if (FLastDts != AV_NOPTS_VALUE && packet->dts <= FLastDts)
        packet->dts = FLastDts + 1;
    // A frame without a presentation time (MPEG program streams stamp only some) is shown one
    // reorder delay after it is decoded, like its stamped neighbours; pts = dts would move it
    // before the frame shown ahead of it.
    if (packet->pts != AV_NOPTS_VALUE && packet->pts >= packet->dts)
        FPtsDelay = packet->pts - packet->dts;
    else
        packet->pts = packet->dts + FPtsDelay;
    FLastDts = packet->dts;
    FLastDuration = packet->duration;
    packet->dts -= FStart;
    packet->pts -= FStart;
    return true;
}

int64_t TMergeVideoInput::GuessDts(const AVPacket* packet) const {
    // Demuxers leave the first packets of a stream with reordered frames (B-frames) without a
    // decoding time; those run one frame apiece ahead of the first frame shown.
    const int delay = Stream()->codecpar->video_delay;
    if (delay == 0 && packet->pts != AV_NOPTS_VALUE)
        return packet->pts;
    if (FLastDts != AV_NOPTS_VALUE)
        return FLastDts + FLastDuration;
    return FStart - delay * FFrameDuration;
}

} // namespace loopconv
