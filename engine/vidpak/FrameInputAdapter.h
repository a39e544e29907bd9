#pragma once

#include <cstdint>
#include <functional>

namespace loopconv {

struct TInputFrameInfo {
    int64_t FrameNumber = 0; // 1-based
};

// One YUV 4:2:0 picture at the output size, filled by the frame source.
class TYUVFrameBuffer {
public:
    virtual ~TYUVFrameBuffer() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Converts B,G,R,A rows of any size into this picture in one libswscale pass (stretched
    // to fill, aspect not kept). Throws EConvertError for a picture it cannot take.
    virtual void FillFromBGRA(const uint8_t* bits, int width, int height, int stride) = 0;
};

// The source of the "frameinput" input format. An adapter registers itself while it lives;
// the input name of a task carries its Id(), which the encoder resolves only through that
// registry. Threads: OnReadHeader and OnReadClose run on the thread that called Start,
// OnReadFrame on the encoder's producer thread, concurrently with the encoder's OnProgress.
class TFrameInputAdapter {
public:
    TFrameInputAdapter();
    ~TFrameInputAdapter();
    TFrameInputAdapter(const TFrameInputAdapter&) = delete;
    TFrameInputAdapter& operator=(const TFrameInputAdapter&) = delete;

    // The number an input name carries: the adapter's address as a decimal integer.
    uint64_t Id() const;

    std::function<void(TFrameInputAdapter&)> OnReadHeader;
    std::function<void(TFrameInputAdapter&)> OnReadClose;
    // 0 = the buffer holds frame FrameNumber; -1 = end of input. An exception ends the task
    // and leaves Start after the output has been closed.
    std::function<int(TFrameInputAdapter&, TYUVFrameBuffer&, const TInputFrameInfo&)> OnReadFrame;
};

// The living adapter with that id, or null. An unknown number is never taken for an address.
TFrameInputAdapter* FindFrameInputAdapter(uint64_t id);

// Makes the input format "frameinput" known to TFFEncoder; calling it again does nothing.
void register_frameinput();
bool IsFrameInputRegistered();

inline constexpr const char* kFrameInputFormat = "frameinput";

} // namespace loopconv
