/*
 * Merges music into a finished video file. StartMerge wraps Merge, logs the outcome and passes the
 * text of any EMergeError to OnError. Merge opens the video, the output and the music encoder,
 * then copies the video packets while encoding the music up to each packet's time, so the two
 * streams interleave. It then finishes the music track and commits the output. Reported progress
 * only rises and stays below 100 until the commit.
 */
#include "vidpak/AudioVideoMerge.h"

#include "loopconv/Log.h"
#include "vidpak/MergeError.h"
#include "vidpak/MergeOutput.h"
#include "vidpak/MergeVideoInput.h"
#include "vidpak/MusicTrack.h"

#include <algorithm>

namespace loopconv {

namespace {

const TVideoFormatInfo& MergeFormat(uint8_t ordinal) {
    const TVideoFormatInfo& format = VideoFormatInfo(ordinal);
    // Formats without a muxer or an audio codec are rejected before any file is opened.
    if (!format.Muxer || !format.AudioCodec)
        throw EMergeError(std::string("Cannot merge music into format ") + format.Name);
    return format;
}

std::string DescribeAudio(const AVCodecContext* context) {
    return std::string("Merge: audio ") + context->codec->name + ", " +
           std::to_string(context->sample_rate) + " Hz, " +
           std::to_string(context->ch_layout.nb_channels) + " channel(s), " +
           std::to_string(context->bit_rate) + " bps";
}

} // namespace

void CopyAVMOption(const TAVMergeOption& from, TAVMergeOption& to) {
    to = from;
}

bool TAudioVideoMerge::StartMerge() {
    LogLine("Merge: \"" + FOptions.VideoFile + "\" with " +
            std::to_string(FOptions.AudioFiles.size()) + " music file(s) into \"" +
            FOptions.OutputFile + "\"");
    try {
        // Merge returns false only when stopped. Failures arrive as EMergeError and are caught
        // here; other exceptions, such as those from OnProgress, pass on.
        if (Merge()) {
            LogLine("Merge: done");
            return true;
        }
        LogLine("Merge: stopped");
        return false;
    } catch (const EMergeError& error) {
        LogLine(std::string("Merge: ") + error.what());
        if (FOptions.OnError)
            FOptions.OnError(error.what());
        return false;
    }
}

bool TAudioVideoMerge::Merge() {
    // The objects are built in dependency order. The encoder needs to know whether the muxer wants
    // global headers, the music source converts to the encoder's input format, and the track cuts
    // the music at the video's duration. An exception destroys them in reverse order.
    const TVideoFormatInfo& format = MergeFormat(FOptions.VideoConfig.VideoFormat);
    TMergeVideoInput video(FOptions.VideoFile);
    TMergeOutput output(FOptions.OutputFile, format.Muxer);
    TMusicEncoder encoder(format, FOptions.VideoConfig, output.NeedsGlobalHeader());
    TMusicSource music(FOptions.AudioFiles, encoder.InputFormat(), FOptions.MusicLoop,
                       [this](const std::string& text) { LogLine("Merge: warning: " + text); });
    TMusicTrack track(encoder, music, video.DurationUs());
    LogLine(DescribeAudio(encoder.Context()));

    AVStream* videoOut = output.AddVideoStream(video.Stream());
    AVStream* audioOut = output.AddAudioStream(encoder.Context());
    output.Open();
    const auto writeAudio = [&](AVPacket* packet) {
        // Audio packets come in the encoder's time base and are rescaled to the output stream's
        // time base before they are written.
        av_packet_rescale_ts(packet, encoder.Context()->time_base, audioOut->time_base);
        packet->stream_index = audioOut->index;
        output.Write(packet);
    };
    const auto audioUntil = [&](int64_t timeUs) { track.EncodeUntil(timeUs, writeAudio); };
    if (!CopyVideo(video, *videoOut, output, audioUntil))
        return false;
    // Encodes and writes the rest of the music up to the cut, unless the merge was stopped.
    if (!track.Finish(writeAudio, FStopped))
        return false;
    // The output file only takes its final name here, and 100 is reported only after that.
    output.Commit();
    ReportProgress(100);
    return true;
}

bool TAudioVideoMerge::CopyVideo(TMergeVideoInput& video, const AVStream& videoOut,
                                 TMergeOutput& output,
                                 const std::function<void(int64_t timeUs)>& audioUntil) {
    TAVPacketPtr packet(av_packet_alloc());
    if (!packet)
        ThrowMergeError("Cannot read video file", FOptions.VideoFile, AVERROR(ENOMEM));
    const AVRational timeBase = video.Stream()->time_base;
    const AVRational unitNano{1, Unit_Nano};
    const int64_t durationUs = video.DurationUs();
    ReportProgress(0);
    while (video.Read(packet.get())) {
        if (FStopped)
            return false;
        // endUs is the packet's end and is used only for progress. The audio is first encoded up
        // to the packet's dts, so music up to that time comes before the packet in the file.
        const int64_t endUs = av_rescale_q(packet->dts + packet->duration, timeBase, unitNano);
        audioUntil(av_rescale_q(packet->dts, timeBase, unitNano));
        av_packet_rescale_ts(packet.get(), timeBase, videoOut.time_base);
        packet->stream_index = videoOut.index;
        output.WriteVideo(packet.get());
        // 100 only once the file is in place.
        ReportProgress(static_cast<int>(std::clamp<int64_t>(endUs * 100 / durationUs, 0, 99)));
    }
    return true;
}

void TAudioVideoMerge::ReportProgress(int percent) {
    // Repeated or lower values are dropped, so OnProgress sees each percentage at most once and in
    // rising order. FLastPercent starts at -1 so that 0 is reported.
    if (percent <= FLastPercent)
        return;
    FLastPercent = percent;
    if (FOptions.OnProgress)
        FOptions.OnProgress(static_cast<uint8_t>(percent));
}

void TAudioVideoMerge::LogLine(const std::string& text) const {
    if (FOptions.Log)
        FOptions.Log->LogTimeMsg(text);
}

} // namespace loopconv
